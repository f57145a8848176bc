/*
 * Checks what a headless run leaves behind: the final text screen, PNG shots, the trace file and
 * the WAV file. Each test points the settings at paths in a folder of its own, runs a short
 * program through runOnHost, then reads the files back or looks at stderr, the status and
 * outputFailed(). Shots and sound that cannot be written are reported by the run, whereas a trace
 * path that cannot be opened already stops the host's construction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace spin {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after it, so that tests of this fixture do not meet each
// other's files, and removes it afterwards.
class HeadlessOutputs : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("spin_headless_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short may have left its folder; old files would upset the checks for
    // absent files and the count of entries.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Width and height from the IHDR chunk.
  static std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& file) {
    const std::string bytes = contents(file);
    // The 24 bytes are the 8-byte signature, the chunk's length and type of 4 bytes each, then
    // width at 16 and height at 20. A file that is absent, short or not a PNG gives {0, 0}, which
    // matches no expected size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto word = [&](std::size_t at) {
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        // PNG numbers have their high byte first. Without the cast, a byte of 0x80 or more could
        // be sign-extended where char is signed and spoil the bits above it.
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
      }
      return value;
    };
    return {word(16), word(20)};
  }

  fs::path folder_;
};

void printsAndEnds(Platform& platform) {
  Display& display = platform.display;
  display.setMode(0, 0, 0);
  display.printLine("hello   ");
  display.moveCursor(4, 3);
  display.printLine("x");
  platform.system.endProgram();
}

void drawsAndIdles(Platform& platform) {
  platform.display.setMode(12, 0, 0);
  while (true) platform.presenter.idle();
}

void playsAndEnds(Platform& platform) {
  platform.music.playMusic("ml t120 l4 cdeg");
  platform.system.endProgram();
}

TEST_F(HeadlessOutputs, TextScreenLeftBehindWithoutTrailingBlanks) {
  HeadlessSettings settings;
  settings.printFinalText = false;
  HeadlessHost host(settings);
  EXPECT_EQ(runOnHost(host, &printsAndEnds), 0);
  // The blanks after "hello" are gone, rows 2 and 3 are empty lines, and the cursor's row 4,
  // column 3 puts two blanks before the "x".
  EXPECT_EQ(host.finalText(), "hello\n\n\n  x\n");
}

TEST_F(HeadlessOutputs, GraphicsModeLeavesNoText) {
  HeadlessSettings settings;
  settings.printFinalText = false;
  settings.until = 0.01;
  HeadlessHost host(settings);
  EXPECT_EQ(runOnHost(host, &drawsAndIdles), 0);
  EXPECT_EQ(host.finalText(), "");
}

TEST_F(HeadlessOutputs, ShotsAtTheirTimesAndAtTheEndInTheScreensResolution) {
  HeadlessSettings settings;
  settings.printFinalText = false;
  // The run lasts 0.05 s, so the shot at 0.02 s and the one at the end are taken, while the one at
  // 9 s never comes due.
  settings.until = 0.05;
  settings.shots = {
      {0.02, false, path("during.png")}, {0, true, path("end.png")}, {9, false, path("never.png")}};
  HeadlessHost host(settings);
  testing::internal::CaptureStderr();
  // A shot the run ended before is said and fails the run.
  EXPECT_EQ(runOnHost(host, &drawsAndIdles), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "spin: SPIN_SHOTS: the run ended at 0.05 s, before the shot at 9 s"),
            std::string::npos);
  EXPECT_EQ(pngSize(path("during.png")), std::make_pair(640u, 480u));
  EXPECT_EQ(pngSize(path("end.png")), std::make_pair(640u, 480u));
  EXPECT_FALSE(fs::exists(path("never.png")));

  // The same settings with a single shot at the end, for a program that ends in text mode: 400
  // rows instead of the 480 of mode 12.
  HeadlessSettings text = settings;
  text.shots = {{0, true, path("text.png")}};
  HeadlessHost textHost(text);
  runOnHost(textHost, &printsAndEnds);
  EXPECT_EQ(pngSize(path("text.png")), std::make_pair(640u, 400u));
}

TEST_F(HeadlessOutputs, UnwritableShotIsReported) {
  HeadlessSettings settings;
  settings.printFinalText = false;
  // The folder does not exist, so the PNG cannot be created; the failure shows on stderr and in
  // outputFailed().
  settings.shots = {{0, true, path("missing/folder/end.png")}};
  HeadlessHost host(settings);
  testing::internal::CaptureStderr();
  runOnHost(host, &printsAndEnds);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("SPIN_SHOTS"), std::string::npos);
  EXPECT_TRUE(host.outputFailed());
}

TEST_F(HeadlessOutputs, AFailedWriteLeavesNoHalfFile) {
  // Every output of this run goes to a full disk.
  for (const char* name : {"run.trace", "end.png", "run.wav"}) {
    // /dev/full can be opened, but writing to it fails for lack of space. The trace therefore gets
    // past the host's construction and fails later, unlike a path whose folder is absent.
    fs::create_symlink("/dev/full", path(name));
  }
  HeadlessSettings settings;
  settings.printFinalText = false;
  settings.tracePath = path("run.trace");
  settings.wavPath = path("run.wav");
  settings.shots = {{0, true, path("end.png")}};
  HeadlessHost host(settings);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runOnHost(host, &playsAndEnds), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  for (const char* setting : {"SPIN_TRACE", "SPIN_SHOTS", "SPIN_WAV"}) {
    EXPECT_NE(said.find(std::string("spin: ") + setting + ": cannot write"), std::string::npos)
        << said;
  }
  // The three links must be all that is left: a regular file here would be a partial or temporary
  // output, and a count below 3 would mean that a link was removed.
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 3u);
}

TEST_F(HeadlessOutputs, SameSettingsGiveTheSameFilesByteForByte) {
  // Each run builds a new host and differs only in its file names, so a difference between the
  // files would come from something outside the settings, such as the real time.
  const auto run = [&](const std::string& tag) {
    HeadlessSettings settings;
    settings.printFinalText = false;
    settings.tracePath = path(tag + ".trace");
    settings.wavPath = path(tag + ".wav");
    settings.shots = {{0, true, path(tag + ".png")}};
    HeadlessHost host(settings);
    runOnHost(host, &playsAndEnds);
    EXPECT_FALSE(host.outputFailed());
  };
  run("first");
  run("second");
  for (const char* extension : {".trace", ".wav", ".png"}) {
    const std::string first = contents(path(std::string("first") + extension));
    EXPECT_FALSE(first.empty()) << extension;
    EXPECT_EQ(first, contents(path(std::string("second") + extension))) << extension;
  }
  EXPECT_EQ(contents(path("first.trace")), "play-music(\"ml t120 l4 cdeg\")\nend-program()\n");
  EXPECT_EQ(contents(path("first.wav")).compare(0, 4, "RIFF"), 0);
}

TEST_F(HeadlessOutputs, UnwritableTraceFailsAtStart) {
  HeadlessSettings settings;
  settings.tracePath = path("missing/folder/run.trace");
  // The constructor itself throws, before any program could run without its trace.
  EXPECT_THROW(HeadlessHost host(settings), std::runtime_error);
}

}  // namespace
}  // namespace spin
