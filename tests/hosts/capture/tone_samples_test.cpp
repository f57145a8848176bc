#include "hosts/capture/tone_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hosts/capture/video_recorder.h"

namespace spin {
namespace {

constexpr int kRate = 48000;

std::vector<std::int16_t> readInPieces(const std::vector<PlayedTone>& tones, int total,
                                       const std::vector<int>& pieces) {
  ToneSamples samples(kRate);
  std::vector<std::int16_t> out(static_cast<std::size_t>(total));
  int at = 0;
  for (std::size_t i = 0; at < total; ++i) {
    const int count = std::min(pieces[i % pieces.size()], total - at);
    samples.read(tones, out.data() + at, count);
    at += count;
  }
  EXPECT_EQ(samples.position(), total);
  return out;
}

// Two tones back to back, one of the same pitch after a gap, a rest, and a
// tone longer than one rendering piece.
const std::vector<PlayedTone> kTones = {{{440, 0}, 0.01, 0.05},
                                        {{660, 0}, 0.05, 0.07},
                                        {{440, 0}, 0.1, 0.13},
                                        {{0, 0}, 0.13, 0.2},
                                        {{175, 0}, 0.2, 0.4}};

TEST(ToneSamples, TheSameSamplesWhateverThePiecesRead) {
  const int total = 24000;  // 0.5 s: the tones and silence after them
  const auto whole = readInPieces(kTones, total, {total});
  for (const std::vector<int>& pieces :
       std::vector<std::vector<int>>{{1}, {1600}, {64, 7, 4096}, {4097}, {333, 1, 5000}}) {
    EXPECT_EQ(readInPieces(kTones, total, pieces), whole) << pieces.size() << " " << pieces[0];
  }
}

TEST(ToneSamples, TonesSoundWhereTheyAreAndNowhereElse) {
  const auto samples = readInPieces(kTones, 24000, {1000});
  const auto silent = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      if (samples[static_cast<std::size_t>(i)] != 0) return false;
    }
    return true;
  };
  EXPECT_TRUE(silent(0, 480));        // before the first tone
  EXPECT_FALSE(silent(480, 2400));    // 440 Hz
  EXPECT_TRUE(silent(3360, 4800));    // the gap
  EXPECT_TRUE(silent(6240, 9600));    // the rest
  EXPECT_FALSE(silent(9600, 19200));  // 175 Hz
  EXPECT_TRUE(silent(19200, 24000));
}

TEST(ToneSamples, ATimeLineThatGrowsAndIsCutWhileReadGivesTheFinalSamples) {
  // The reader is only ever ahead of the time line's changes: tones are
  // queued from the read position on, the last one cut there.
  std::vector<PlayedTone> growing;
  std::vector<PlayedTone> final = {{{523, 0}, 0.02, 0.1}, {{262, 0}, 0.1, 0.25}};
  final.back().end = 0.17;  // silenced at 0.17 s
  ToneSamples samples(kRate);
  std::vector<std::int16_t> out(14400);  // 0.3 s
  const auto readTo = [&](int end) {
    const auto at = static_cast<int>(samples.position());
    samples.read(growing, out.data() + at, end - at);
  };
  readTo(960);  // 0.02 s: nothing queued yet
  growing.push_back({{523, 0}, 0.02, 0.1});
  growing.push_back({{262, 0}, 0.1, 0.25});
  readTo(8000);               // into the second tone, rendered ahead past 0.17 s
  growing.back().end = 0.17;  // then cut at 0.17 s, the next read's start
  readTo(8160);
  readTo(14400);
  EXPECT_EQ(out, readInPieces(final, 14400, {14400}));
}

}  // namespace
}  // namespace spin

namespace spin {
namespace {

// Keeps what it is handed.
struct SoundKeeper final : VideoEncoder {
  bool addPicture(const ScreenPicture&, std::int64_t) override { return true; }
  bool addSound(const std::int16_t* samples, int count) override {
    kept.insert(kept.end(), samples, samples + count);
    return true;
  }
  bool finish(std::string&) override { return true; }
  std::vector<std::int16_t> kept;
};

TEST(VideoSoundFeed, GivesTheRunsSamplesFromTheFirstFramesMomentOn) {
  VideoSettings settings;
  settings.format = VideoFormat::kMp4;
  settings.startSeconds = 0.15;
  VideoSoundFeed feed(settings);
  SoundKeeper encoder;
  for (const double until : {0.1, 0.1, 0.2, 0.33, 0.5}) {
    ASSERT_TRUE(feed.feedUntil(until, kTones, encoder));
  }
  const auto whole = readInPieces(kTones, 24000, {24000});
  EXPECT_EQ(encoder.kept, std::vector<std::int16_t>(whole.begin() + 7200, whole.end()));

  settings.format = VideoFormat::kGif;  // no sound at all
  VideoSoundFeed silent(settings);
  SoundKeeper none;
  ASSERT_TRUE(silent.feedUntil(0.5, kTones, none));
  EXPECT_TRUE(none.kept.empty());
}

}  // namespace
}  // namespace spin

namespace spin {
namespace {

TEST(ToneSamples, TonesDroppedOnceReadLeaveTheSamplesAsTheyWere) {
  // Tones of 103 ms (60 ticks) queued now and then, back to back or apart.
  ToneTimeline timeline;
  for (const auto& [frequency, at] :
       {std::pair{440, 0.01}, {660, 0.02}, {0, 0.1}, {175, 0.12}, {175, 0.3}, {880, 0.31}}) {
    timeline.enqueue({frequency, 60}, at);
  }
  const std::vector<PlayedTone> queued = timeline.played();
  const auto whole = readInPieces(queued, 36000, {36000});
  EXPECT_NE(std::count(whole.begin(), whole.end(), 0), 36000);
  ToneSamples samples(kRate);
  std::vector<std::int16_t> out(36000);  // 0.75 s: all of them and silence
  for (int at = 0; at < 36000; at += 700) {
    const int count = std::min(700, 36000 - at);
    samples.read(timeline.played(), out.data() + at, count);
    const std::size_t done = samples.finishedTones();
    timeline.forget(done);
    samples.forgetTones(done);
  }
  EXPECT_EQ(out, whole);
  EXPECT_TRUE(timeline.played().empty());
}

}  // namespace
}  // namespace spin
