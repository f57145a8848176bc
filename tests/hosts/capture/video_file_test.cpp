/*
 * Records a short emulated show into real files and checks what is left on disk, in success and in
 * failure. The recorder is opened first, then told of the time reached between drawing calls, and
 * finished last; record() plays that sequence for most of the file tests. The moments at which
 * frames are due are tested apart from any file, down to neighbouring floating-point values.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/capture/video_recorder.h"
#include "machine/display/emulated_display.h"

namespace spin {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, so that files() shows everything a recorder left behind,
// under whatever name.
class VideoFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("spin_video_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off may have left its folder here, and old files would spoil the
    // listings.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  static VideoSettings settingsFor(const std::string& file, VideoFormat format) {
    VideoSettings settings;
    settings.path = file;
    settings.format = format;
    settings.framesPerSecond = 10;
    return settings;
  }

  // Half a second: a ring at 0.2 s, the text screen at the end.
  static bool record(EmulatedDisplay& display, VideoRecorder& recorder, std::string& error) {
    display.setMode(12, 0, 0);
    // Time is reported before the next drawing call, so the frames up to 0.1 s show the screen
    // without the ring. At 10 frames a second, the one at 0.2 s is the first to have it.
    recorder.timeReached(0.1, {});
    display.drawArc(320, 240, 0, 6.28f, 100, 4);
    recorder.timeReached(0.5, {});
    // This comes after 0.5 s was reported, so the frame due then is already settled, and finish()
    // has to add another for the text screen.
    display.setMode(0, 0, 0);
    display.printLine("bye");
    return recorder.finish(0.5, {}, error);
  }

  fs::path folder_;
};

TEST_F(VideoFile, IsWrittenUnderItsNameWithNothingLeftBeside) {
  EmulatedDisplay display;
  VideoRecorder recorder(display, settingsFor(path("show.gif"), VideoFormat::kGif));
  std::string error;
  ASSERT_TRUE(recorder.open(error)) << error;
  ASSERT_TRUE(record(display, recorder, error)) << error;
  EXPECT_EQ(files(), std::vector<std::string>{"show.gif"});
  EXPECT_GT(fs::file_size(path("show.gif")), 0u);
  // Frames at 0, 0.1, ..., 0.5 s and one more for the text screen.
  EXPECT_EQ(recorder.frames(), 7);
}

TEST(VideoMoments, FrameKIsAtStartPlusKOverTheRate) {
  VideoSettings settings;
  settings.framesPerSecond = 30;
  settings.startSeconds = 2;
  const VideoMoments moments(settings);
  // Before the start no frame is due, which is told as -1.
  EXPECT_EQ(moments.lastBy(1.99), -1);
  EXPECT_EQ(moments.lastBy(2), 0);
  EXPECT_EQ(moments.lastBy(2 + 1.0 / 30), 1);
  EXPECT_EQ(moments.lastBy(std::nextafter(2 + 1.0 / 30, 0.0)), 0);
  // 0.1 is no sum of thirtieths in binary: the moments are the sums as
  // computed, whichever side of the decimal value they fall.
  settings.startSeconds = 0;
  const VideoMoments fromZero(settings);
  for (int frame = 0; frame < 3000; ++frame) {
    const double moment = static_cast<double>(frame) / 30;
    // A moment computed by the same division must count as reached exactly, and the next double
    // below it must not. For frame 0 that neighbour is negative, so the answer is -1.
    ASSERT_EQ(fromZero.lastBy(moment), frame);
    ASSERT_EQ(fromZero.lastBy(std::nextafter(moment, -1.0)), frame - 1);
  }
}

TEST_F(VideoFile, ThatCannotBeCreatedIsRefusedBeforeAnythingIsRecorded) {
  fs::create_directory(path("folder"));
  // One target has no parent folder, the other is itself a folder.
  for (const std::string& target : {path("missing/show.mp4"), path("folder")}) {
    EmulatedDisplay display;
    VideoRecorder recorder(display, settingsFor(target, VideoFormat::kMp4));
    std::string error;
    EXPECT_FALSE(recorder.open(error));
    EXPECT_EQ(error.rfind("SPIN_VIDEO: cannot write \"" + target + "\"", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  // Neither refused recorder may leave a file of its own; the folder made above is all there is.
  EXPECT_EQ(files(), std::vector<std::string>{"folder"});
}

TEST_F(VideoFile, ThatCannotBePutInPlaceLeavesNoPartialFile) {
  EmulatedDisplay display;
  VideoRecorder recorder(display, settingsFor(path("show.webm"), VideoFormat::kWebm));
  std::string error;
  ASSERT_TRUE(recorder.open(error)) << error;
  // Something else takes the name while the show runs.
  fs::create_directories(path("show.webm/inside"));
  EXPECT_FALSE(record(display, recorder, error));
  EXPECT_EQ(error.rfind("SPIN_VIDEO: cannot write \"" + path("show.webm") + "\"", 0), 0u) << error;
  EXPECT_EQ(files(), std::vector<std::string>{"show.webm"});
  EXPECT_TRUE(fs::is_directory(path("show.webm")));
}

TEST_F(VideoFile, TheLibrarysComplaintIsPartOfTheOneLine) {
  // An MP4 into a pipe (the check before the show would refuse it): the
  // muxer's own complaint comes back in the message, none on standard error.
  ASSERT_EQ(mkfifo(path("show.mp4").c_str(), 0600), 0);
  // Opening without blocking returns at once although nobody writes yet, and with a reader present
  // the writer's open does not wait either.
  const int reader = ::open(path("show.mp4").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EmulatedDisplay display;
  VideoRecorder recorder(display, settingsFor(path("show.mp4"), VideoFormat::kMp4));
  std::string error;
  testing::internal::CaptureStderr();
  // The refusal may come from either step; when open() fails, nothing is recorded and its message
  // is the one examined.
  const bool recorded = recorder.open(error) && record(display, recorder, error);
  // The capture ends before the expectations, so that their own output is not taken for the
  // library's.
  const std::string printed = testing::internal::GetCapturedStderr();
  ::close(reader);
  EXPECT_FALSE(recorded);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(error.rfind("SPIN_VIDEO: cannot write", 0), 0u) << error;
  EXPECT_NE(error.find("non seekable"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST_F(VideoFile, AnUnfinishedRecordingIsRemoved) {
  {
    EmulatedDisplay display;
    VideoRecorder recorder(display, settingsFor(path("show.mkv"), VideoFormat::kMkv));
    std::string error;
    ASSERT_TRUE(recorder.open(error)) << error;
    display.setMode(12, 0, 0);
    // The recorder goes out of scope without finish(), and its destructor has to clear the file
    // away.
    recorder.timeReached(0.3, {});
  }
  EXPECT_TRUE(files().empty());
}

TEST_F(VideoFile, TheSameRecordingTwiceGivesTheSameBytes) {
  const auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const auto& [name, format] : {std::pair{"a.gif", VideoFormat::kGif},
                                     {"a.mp4", VideoFormat::kMp4},
                                     {"a.webm", VideoFormat::kWebm}}) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
      EmulatedDisplay display;
      // The runs differ in file name, 0a.gif and 1a.gif, so a name written into the file would
      // show up as a difference.
      const std::string file = path(std::to_string(run) + name);
      VideoRecorder recorder(display, settingsFor(file, format));
      std::string error;
      ASSERT_TRUE(recorder.open(error)) << error;
      ASSERT_TRUE(record(display, recorder, error)) << error;
      if (run == 0)
        first = bytes(file);
      else
        EXPECT_EQ(bytes(file), first) << name;
    }
  }
}

}  // namespace
}  // namespace spin
