/*
 * Checks which format a file name and a frame count lead to, then writes compressed files and
 * reads them back through libsndfile. The tone is judged by its pitch, since Vorbis does not keep
 * samples exactly.
 */
#include "hosts/capture/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace spin {
namespace {

std::string tempPath(const char* name) {
  return ::testing::TempDir() + name;
}

TEST(SoundFile, FormatByExtensionAndRf64OnceAWavOutgrowsItsSizes) {
  // 36 header bytes and 2 bytes a frame must fit the 32-bit RIFF size.
  constexpr std::int64_t kLargestWavFrames = (0xFFFFFFFFLL - 36) / 2;
  // The limit is 2147483629 frames: 36 + 2 * 2147483629 is 4294967294, which fits 32 bits, while
  // one frame more gives 4294967296, which does not.
  EXPECT_EQ(soundFileFormatFor("a.wav", kLargestWavFrames), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(soundFileFormatFor("a.wav", kLargestWavFrames + 1), SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
  // 44800 s at 48 kHz: the run whose header used to claim 5.8 MB.
  EXPECT_EQ(soundFileFormatFor("a.wav", 44800LL * 48000), SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
  EXPECT_EQ(soundFileFormatFor("a.flac", 1), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  EXPECT_EQ(soundFileFormatFor("a.ogg", 1), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  for (const std::string_view extension : kSoundFileExtensions) {
    EXPECT_TRUE(soundFileFormatFor("a" + std::string(extension), 1).has_value()) << extension;
  }
  // The extension must come last, in lower case and with a name before it.
  for (const char* other : {"a.mp3", "a.wav.txt", ".wav", "wav", "a.WAV"}) {
    EXPECT_FALSE(soundFileFormatFor(other, 1).has_value()) << other;
    EXPECT_FALSE(isSoundFileName(other)) << other;
  }
}

TEST(SoundFile, FlacAndOggHoldTheRunsFramesAndItsTone) {
  for (const char* name : {"run.flac", "run.ogg"}) {
    const std::string path = tempPath(name);
    ASSERT_TRUE(writeSoundFile(path, {{{1000, 0}, 0.0, 1.0}}, 1.0, 8000)) << name;
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(info.channels, 1) << name;
    EXPECT_EQ(info.samplerate, 8000) << name;
    EXPECT_EQ(info.frames, 8000) << name;
    std::vector<short> samples(8000);
    EXPECT_EQ(sf_read_short(file, samples.data(), 8000), 8000) << name;
    sf_close(file);
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      // Each cycle has one step from negative to not negative, so 1000 Hz over one second gives
      // about 1000. The tolerance covers a cycle lost at either end.
      crossings += samples[i - 1] < 0 && samples[i] >= 0;
    }
    EXPECT_NEAR(crossings, 1000, 2) << name;
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace spin
