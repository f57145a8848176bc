// The Windows build's WAV writer (src/hosts/capture/windows/sound_file.cpp),
// built here in place of the native one: it refuses what a WAV header
// cannot hold, knows no other format, and what it writes reads back through
// the sound file library as the tone samples.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/capture/sound_file.h"
#include "hosts/capture/tone_samples.h"

namespace spin {
namespace {

std::string tempPath(const char* name) {
  return ::testing::TempDir() + name;
}

TEST(WavWriter, RefusesWhatTheHeaderCannotHoldAndOtherFormats) {
  // 36 header bytes and 2 bytes a frame must fit the 32-bit RIFF size.
  constexpr std::int64_t kLargestWavFrames = (0xFFFFFFFFLL - 36) / 2;
  EXPECT_TRUE(soundFileFormatFor("a.wav", kLargestWavFrames).has_value());
  EXPECT_FALSE(soundFileFormatFor("a.wav", kLargestWavFrames + 1).has_value());
  for (const char* other : {"a.flac", "a.ogg", "a.mp3", "a.WAV", "a.wav.txt"}) {
    EXPECT_FALSE(soundFileFormatFor(other, 1).has_value()) << other;
  }
}

TEST(WavWriter, ARunTooLongForTheHeaderWritesNoFile) {
  // 44 740 s at 48 kHz is 2 147 520 000 frames, past the largest WAV.
  const std::string path = tempPath("too-long.wav");
  std::remove(path.c_str());
  EXPECT_FALSE(writeSoundFile(path, {{{440, 0}, 0.0, 44740.0}}, 44740.0));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WavWriter, ReadsBackAsTheToneSamples) {
  // Past several of the writer's 4096-frame pieces, tones and rests.
  const std::string path = tempPath("tones-back.wav");
  const std::vector<PlayedTone> tones = {
      {{1000, 0}, 0.1, 0.9}, {{0, 0}, 0.9, 1.2}, {{300, 0}, 1.2, 2.3}};
  constexpr int kRate = 8000;
  constexpr int kFrames = 2 * kRate + 123;
  ASSERT_TRUE(writeSoundFile(path, tones, static_cast<double>(kFrames) / kRate, kRate));
  SF_INFO info = {};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.samplerate, kRate);
  ASSERT_EQ(info.frames, kFrames);
  std::vector<short> read(kFrames);
  EXPECT_EQ(sf_read_short(file, read.data(), kFrames), kFrames);
  sf_close(file);
  std::vector<std::int16_t> expected(kFrames);
  ToneSamples(kRate).read(tones, expected.data(), kFrames);
  EXPECT_EQ(std::vector<std::int16_t>(read.begin(), read.end()), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace spin
