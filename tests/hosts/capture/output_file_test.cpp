/*
 * Checks, on a real folder, how output files come into being: a target replaced only by a finished
 * file, the clean-up on a sudden end, links and devices as targets, and the check of all outputs
 * before a run. The fixture gives each test an empty folder of its own and removes it afterwards.
 * Listing that folder is how the tests notice a stray temporary file. They rely on POSIX calls and
 * on devices such as /dev/full.
 */
#include "hosts/capture/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/sound_file.h"
#include "hosts/host/last_resorts.h"

namespace spin {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    folder_ = fs::path(::testing::TempDir()) /
              ("outputs-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder under the same name, since process ids are
    // reused.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string at(const std::string& name) const { return (folder_ / name).string(); }
  // Lists the top level only: a subfolder counts as one name and its contents do not appear.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      found.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so the names are sorted to compare with fixed
    // lists.
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty text.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
  }

  fs::path folder_;
};

TEST_F(OutputFileTest, AFinishedFileReplacesTheTargetAndAFailedOneLeavesItAlone) {
  ASSERT_TRUE(writeText(at("a.txt"), "old"));
  std::string seen;
  EXPECT_FALSE(writeOutputFile(at("a.txt"), [&](const std::string& path) {
    seen = path;
    // The text is written first and failure reported after it, so there is a half-made file to
    // clear away.
    return writeText(path, "half") && false;
  }));
  EXPECT_EQ(contents(at("a.txt")), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});  // the temporary file is gone
  // Written beside the target, keeping its extension for writers that go by it.
  EXPECT_EQ(fs::path(seen).parent_path(), folder_);
  EXPECT_EQ(fs::path(seen).extension(), ".txt");

  EXPECT_TRUE(
      writeOutputFile(at("a.txt"), [](const std::string& path) { return writeText(path, "new"); }));
  EXPECT_EQ(contents(at("a.txt")), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});

  // A new file gets the permissions of any new file, a replaced one keeps its own.
  const mode_t mask = umask(022);
  EXPECT_TRUE(
      writeOutputFile(at("b.txt"), [](const std::string& path) { return writeText(path, "b"); }));
  // This makes a.txt 0600, unlike the 0644 that a new file gets here (0666 without the 022 of the
  // umask), so a replacement that took the mode of a new file would show.
  fs::permissions(at("a.txt"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(writeOutputFile(at("a.txt"),
                              [](const std::string& path) { return writeText(path, "again"); }));
  // The umask belongs to the whole process, so the earlier one is put back for the tests that
  // follow.
  umask(mask);
  EXPECT_EQ(fs::status(at("b.txt")).permissions(), fs::perms(0644));
  EXPECT_EQ(fs::status(at("a.txt")).permissions(), fs::perms(0600));
}

// Counts the restorer's calls; it is file-wide because countRestore takes no arguments.
int restored = 0;
void countRestore() {
  ++restored;
}

// What a signal that ends the process at once removes: only the files not
// finished, however many were finished or abandoned before; the screen is
// put back once.
TEST_F(OutputFileTest, ASuddenEndRemovesOnlyTheUnfinishedFiles) {
  // Each round commits one file and lets the other go out of scope without a commit. Many rounds
  // expose bookkeeping that grows with each file or still holds on to finished ones.
  for (int i = 0; i < 100; ++i) {
    OutputFile finished(at("done.txt"));
    ASSERT_TRUE(finished.isOpen());
    ASSERT_TRUE(writeText(finished.writePath(), "done " + std::to_string(i)));
    ASSERT_TRUE(finished.commit());
    OutputFile abandoned(at("dropped.txt"));
    ASSERT_TRUE(abandoned.isOpen());
  }
  OutputFile unfinished(at("half.txt"));
  ASSERT_TRUE(unfinished.isOpen());
  ASSERT_TRUE(writeText(unfinished.writePath(), "half"));
  ASSERT_EQ(names().size(), 2u);  // done.txt and the temporary file
  restored = 0;
  noteScreenRestorer(countRestore);
  runLastResorts();
  // The second call must find nothing left to do, which is why the counter is expected to stay at
  // 1.
  runLastResorts();
  EXPECT_EQ(names(), std::vector<std::string>{"done.txt"});
  // The last round has i = 99, and its file must have outlived the clean-up.
  EXPECT_EQ(contents(at("done.txt")), "done 99");
  EXPECT_EQ(restored, 1);
}

TEST_F(OutputFileTest, ALinkIsFollowedAndADeviceWrittenInPlace) {
  ASSERT_TRUE(writeText(at("real.txt"), "old"));
  fs::create_symlink(at("real.txt"), at("link.txt"));
  EXPECT_TRUE(writeOutputFile(at("link.txt"),
                              [](const std::string& path) { return writeText(path, "new"); }));
  // Replacing the link itself would leave a plain file here and "old" in real.txt.
  EXPECT_TRUE(fs::is_symlink(at("link.txt")));
  EXPECT_EQ(contents(at("real.txt")), "new");

  // A full disk: the write fails, and the device is not replaced by a file.
  fs::create_symlink("/dev/full", at("full.wav"));
  EXPECT_FALSE(writeOutputFile(at("full.wav"), [](const std::string& path) {
    return writeSoundFile(path, {{{440, 0}, 0.0, 1.0}}, 1.0);
  }));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(writeOutputFile("/dev/null",
                              [](const std::string& path) { return writeText(path, "gone"); }));
  // Renaming a finished file over the target would, given enough rights, turn the device into a
  // regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A link to a file not there yet names the file to create.
  fs::create_symlink("made.txt", at("dangling.txt"));
  EXPECT_TRUE(writeOutputFile(at("dangling.txt"),
                              [](const std::string& path) { return writeText(path, "made"); }));
  EXPECT_TRUE(fs::is_symlink(at("dangling.txt")));
  // The link's text is relative, so it counts from the folder of the link and not from the working
  // directory.
  EXPECT_EQ(contents(at("made.txt")), "made");
}

TEST_F(OutputFileTest, OutputsAreCheckedBeforeTheRunAndLeaveNothingBehind) {
  fs::create_directories(at("sub"));
  // Links and pipes in the folder, which must be as they were at the end.
  fs::create_symlink("made.wav", at("sub/dangling.wav"));
  fs::create_symlink("/nonexistent/x.wav", at("sub/nowhere.wav"));
  // This link points to itself, so following it never reaches a file.
  fs::create_symlink("loop.wav", at("sub/loop.wav"));
  ASSERT_TRUE(writeText(at("sub/one.wav"), ""));
  // Two names of one file: comparing resolved paths cannot show that they are the same, only the
  // file's identity can.
  fs::create_hard_link(at("sub/one.wav"), at("sub/two.wav"));
  // Opening a pipe for writing normally blocks until a reader comes, so a check that simply opened
  // it would hang here.
  ASSERT_EQ(mkfifo(at("sub/pipe.wav").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(at("sub/pipe.ogg").c_str(), 0600), 0);
  // The outputs of one case are checked together in a single call, since clashes arise between
  // them.
  struct Case {
    std::vector<NamedOutput> outputs;
    const char* errorStart;  // nullptr: accepted
  };
  // Sharing a name is refused for files, whether it is spelled alike, through "..", through a link
  // or by a hard link, but /dev/null may be named twice. Of the two pipes, the one whose third
  // value is false is refused and the one with true is accepted.
  const std::vector<Case> cases{
      {{{"SPIN_TRACE", at("t.txt")}, {"SPIN_SHOTS", at("a.png")}, {"SPIN_WAV", at("s.wav")}},
       nullptr},
      {{{"SPIN_TRACE", "/dev/null"}, {"SPIN_WAV", "/dev/null"}}, nullptr},
      {{{"SPIN_WAV", at("no/such/s.wav")}}, "SPIN_WAV: cannot create"},
      {{{"SPIN_SHOTS", at("sub")}}, "SPIN_SHOTS: cannot create"},
      {{{"SPIN_TRACE", at("same.png")}, {"SPIN_SHOTS", at("same.png")}},
       "SPIN_TRACE and SPIN_SHOTS: two outputs name the same file"},
      {{{"SPIN_SHOTS", at("a.png")}, {"SPIN_SHOTS", at("sub/../a.png")}},
       "SPIN_SHOTS: two outputs name the same file"},
      {{{"SPIN_WAV", at("sub/dangling.wav")}, {"SPIN_TRACE", at("sub/made.wav")}},
       "SPIN_WAV and SPIN_TRACE: two outputs name the same file"},
      {{{"SPIN_WAV", at("sub/one.wav")}, {"SPIN_TRACE", at("sub/two.wav")}},
       "SPIN_WAV and SPIN_TRACE: two outputs name the same file"},
      {{{"SPIN_WAV", at("sub/nowhere.wav")}},
       "SPIN_WAV: cannot create \"/nonexistent/x.wav\" (where the link"},
      {{{"SPIN_WAV", at("sub/loop.wav")}}, "SPIN_WAV: cannot create"},
      {{{"SPIN_WAV", at("sub/pipe.wav"), false}}, "SPIN_WAV: \""},
      {{{"SPIN_WAV", at("sub/pipe.ogg"), true}}, nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool ok = checkOutputs(c.outputs, error);
    EXPECT_EQ(ok, c.errorStart == nullptr) << c.outputs.front().path << ": " << error;
    if (c.errorStart != nullptr) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
  // Not even the accepted outputs, such as t.txt and a.png, may exist after the check.
  EXPECT_EQ(names(), std::vector<std::string>{"sub"});
  // The status is that of the entry itself, without following links; made.wav is what dangling.wav
  // points to, and checking that link must not create it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(at("sub/made.wav"))));
  EXPECT_TRUE(fs::is_fifo(at("sub/pipe.wav")));
}

}  // namespace
}  // namespace spin
