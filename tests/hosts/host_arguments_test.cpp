/*
 * Checks that splitHostArguments takes the host's own options out of the command line and leaves
 * the rest, in order, for the program. The result carries both halves: a new argc and argv, from
 * which commandTailOf builds what the program sees, and the list of options taken, each with its
 * value. An option that lacks its value is reported in error, which is otherwise empty.
 */
#include "hosts/host_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/text.h"

namespace spin {
namespace {

// The flag tells whether the option takes the next argument as its value. Both spellings are
// listed because names are compared exactly.
constexpr HostOption kOptions[] = {
    {"-root", false}, {"--root", false}, {"-window-id", true}, {"--window-id", true}};

struct SplitCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program's name
  const char* programTail;             // the command tail the program then sees
  std::vector<std::pair<std::string, std::string>> host;
};

// The daemon's and the settings dialog's arguments vanish whole; anything
// else, even what merely contains them, reaches the program untouched.
const SplitCase kCases[] = {
    {"nothing", {}, "", {}},
    {"the daemon's start", {"--root", "-i"}, "-I", {{"--root", ""}}},
    {"the old spelling", {"-m", "-root"}, "-M", {{"-root", ""}}},
    {"the preview pane",
     {"-s", "--window-id", "0x2a00007", "-m"},
     "-S -M",
     {{"--window-id", "0x2a00007"}}},
    {"an id that looks like an option", {"-window-id", "-i"}, "", {{"-window-id", "-i"}}},
    {"only whole arguments",
     {"--rooted", "x--root", "--window-idx", "5"},
     "--ROOTED X--ROOT --WINDOW-IDX 5",
     {}},
    {"case counts", {"--ROOT", "-Window-Id"}, "--ROOT -WINDOW-ID", {}},
    {"both, in order",
     {"--window-id", "7", "--root", "?"},
     "?",
     {{"--window-id", "7"}, {"--root", ""}}},
};

TEST(HostArguments, AreTakenOutBeforeTheProgramReadsItsCommandLine) {
  for (const SplitCase& c : kCases) {
    // argv points into these strings, so storage must be complete before the pointers are
    // collected and must not grow afterwards.
    std::vector<std::string> storage{"spinsong"};
    storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    SplitArguments split =
        splitHostArguments(static_cast<int>(storage.size()), argv.data(), kOptions);
    EXPECT_EQ(split.error, "") << c.name;
    ASSERT_GE(split.argc(), 1) << c.name;
    EXPECT_STREQ(split.argv()[0], "spinsong") << c.name;
    // The shortened list must end in a null pointer just as main's argv does.
    EXPECT_EQ(split.argv()[split.argc()], nullptr) << c.name;
    EXPECT_EQ(commandTailOf(split.argc(), split.argv()), c.programTail) << c.name;
    ASSERT_EQ(split.host.size(), c.host.size()) << c.name;
    for (std::size_t i = 0; i < c.host.size(); ++i) {
      EXPECT_EQ(split.host[i].name, c.host[i].first) << c.name;
      EXPECT_EQ(split.host[i].value, c.host[i].second) << c.name;
    }
  }
}

TEST(HostArguments, AValueOptionAtTheEndIsAnError) {
  std::string name = "spinsong", option = "--window-id";
  // The null that ends argv follows the option directly and must not be taken for its value.
  char* argv[] = {name.data(), option.data(), nullptr};
  const SplitArguments split = splitHostArguments(2, argv, kOptions);
  EXPECT_EQ(split.error, "--window-id needs a value");
}

TEST(HostArguments, TheLastOfSeveralSpellingsWins) {
  std::string name = "s", a = "-window-id", one = "1", b = "--window-id", two = "2";
  char* argv[] = {name.data(), a.data(), one.data(), b.data(), two.data(), nullptr};
  const SplitArguments split = splitHostArguments(5, argv, kOptions);
  // last() looks for all the given spellings together: "2" came later, though under another
  // spelling than "1". If none was taken, it returns null.
  const TakenHostArgument* last = split.last({"-window-id", "--window-id"});
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->value, "2");
  EXPECT_EQ(split.last({"--root", "-root"}), nullptr);
}

}  // namespace
}  // namespace spin
