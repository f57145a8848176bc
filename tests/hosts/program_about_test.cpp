/*
 * Checks the help text made from a program's name and its ProgramAbout record by comparing two
 * pieces of it: the head, which must open the text, and the key list, which may stand anywhere
 * after or within it.
 */
#include "hosts/program_about.h"

#include <gtest/gtest.h>

namespace spin {
namespace {

constexpr HelpItem kShared[] = {{"-i", "skip the intro"}};
constexpr HelpItem kOwn[] = {{"-m", "play the melody"}};
// The name column is 20 characters wide after a two-space indent; a 19-character name would leave
// only one space, so its description is expected on the next line.
constexpr HelpItem kKeys[] = {
    {"a / s", "fewer / more"},
    {"a name of nineteen.", "wider than the column"},
    {"x c v b n m w e r t y u i o p", "colour 1 to 15"},
};

TEST(UsageText, ListsTheProgramsItemsInColumnsAndTheHostsOwn) {
  const ProgramAbout about{.version = "9.9",
                           .summary = "rings in a test",
                           .sharedOptions = kShared,
                           .options = kOwn,
                           .keys = kKeys};
  const std::string text = usageText("spintest", about);
  // The summary gains a capital and a full stop, and shared options precede the program's own.
  const std::string head =
      "Usage: spintest [OPTIONS]\n"
      "Rings in a test.\n"
      "\nOptions (found anywhere in the arguments, in either case, even inside words):\n"
      "  -i                  skip the intro\n"
      "  -m                  play the melody\n"
      "  --help, -help       show this text and exit (a whole argument)\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string keys =
      "\nKeys:\n"
      "  a / s               fewer / more\n"
      "  a name of nineteen.\n"
      "                      wider than the column\n"
      "  x c v b n m w e r t y u i o p\n"
      "                      colour 1 to 15\n"
      "  Alt+Enter           switch between the window and the full screen\n";
  EXPECT_NE(text.find(keys), std::string::npos) << text;
}

}  // namespace
}  // namespace spin
