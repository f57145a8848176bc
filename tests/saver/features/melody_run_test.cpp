// spinsong on the headless host: the notes each frame queues, read from the
// trace between the frame-done marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "programs/programs.h"

namespace spin::test {
namespace {

struct FrameEnds {
  // Per frame from 1: the music texts and the random numbers taken after
  // the frame was drawn.
  std::vector<std::vector<std::string>> notes;
  std::vector<int> draws;
  std::vector<std::string> setUp;  // music played before the first frame
};

FrameEnds frameEnds(ProgramMain program, std::vector<std::string> arguments) {
  HeadlessSettings settings;
  settings.recordTrace = true;
  settings.printFinalText = false;
  settings.arguments = std::move(arguments);
  settings.keys = {{1.0, "\x1b"}};
  settings.until = 10.0;
  HeadlessHost host(settings);
  EXPECT_EQ(runOnHost(host, program), 0);
  FrameEnds ends;
  bool afterFrame = false;
  for (const std::string& line : host.trace()) {
    if (line == "frame-done()") {
      ends.notes.emplace_back();
      ends.draws.push_back(0);
      afterFrame = true;
    } else if (line.rfind("clock(", 0) == 0) {
      afterFrame = false;
    } else if (line.rfind("play-music(", 0) == 0) {
      (ends.notes.empty() ? ends.setUp : ends.notes.back()).push_back(line);
    } else if (afterFrame && line.rfind("next-random(", 0) == 0) {
      ++ends.draws.back();
    }
  }
  return ends;
}

TEST(MelodyRun, SilentFor32FramesThenEachNoteTwice) {
  for (const char* option : {"-m", "-M", "/-m"}) {
    const FrameEnds ends = frameEnds(&spinsong, {"-i", option});
    ASSERT_GT(ends.notes.size(), 64u) << option;
    ASSERT_EQ(ends.setUp.size(), 1u) << option;
    EXPECT_EQ(ends.setUp[0], "play-music(\"mbmnt250l64\")") << option;
    for (std::size_t frame = 1; frame <= 32; ++frame) {
      EXPECT_TRUE(ends.notes[frame - 1].empty()) << option << " frame " << frame;
      // Frame 31 draws the first tune, the only number a melody step takes.
      EXPECT_EQ(ends.draws[frame - 1], frame == 31 ? 1 : 0) << option << " frame " << frame;
    }
    for (std::size_t frame = 33; frame <= 64; ++frame) {
      ASSERT_EQ(ends.notes[frame - 1].size(), 1u) << option << " frame " << frame;
    }
    // Column k at frames 31 + 2k and 32 + 2k; column 15 also at 62 and 63.
    for (std::size_t frame = 33; frame <= 61; frame += 2) {
      EXPECT_EQ(ends.notes[frame - 1], ends.notes[frame]) << option << " frame " << frame;
    }
    EXPECT_EQ(ends.notes[61], ends.notes[60]) << option;
    EXPECT_EQ(ends.notes[62], ends.notes[60]) << option;
    EXPECT_EQ(ends.draws[61], 1) << option;  // frame 62 draws the next tune
    const std::string first = ends.notes[32][0];
    EXPECT_TRUE(first == "play-music(\"o1f\")" || first == "play-music(\"o4c\")" ||
                first == "play-music(\"o0f\")")
        << first;
  }
}

TEST(MelodyRun, NoMusicWithoutTheOptionOrInTheOtherPrograms) {
  struct Case {
    const char* name;
    ProgramMain program;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"spinsong", &spinsong, {"-i"}},
      {"spinsong -s", &spinsong, {"-i", "-s"}},
      {"spinkeys -m", &spinkeys, {"-i", "-m"}},
  };
  for (const Case& c : cases) {
    const FrameEnds ends = frameEnds(c.program, c.arguments);
    ASSERT_GT(ends.notes.size(), 40u) << c.name;
    EXPECT_TRUE(ends.setUp.empty()) << c.name;
    for (std::size_t frame = 0; frame < ends.notes.size(); ++frame) {
      EXPECT_TRUE(ends.notes[frame].empty()) << c.name << " frame " << frame + 1;
      if (c.program == &spinsong) {
        EXPECT_EQ(ends.draws[frame], 0) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace spin::test
