#include "hosts/capture/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace spin {
namespace {

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

std::string tag(const std::vector<unsigned char>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

std::string tempPath(const char* name) {
  return ::testing::TempDir() + name;
}

TEST(SoundFile, HeaderAndLength) {
  const std::string path = tempPath("header.wav");
  ASSERT_TRUE(writeSoundFile(path, {{{440, 100}, 0.0, 0.5}}, 1.25));
  const std::vector<unsigned char> b = readFile(path);
  const std::uint32_t dataBytes = 60000 * 2;  // 1.25 s at 48000
  ASSERT_EQ(b.size(), 44 + dataBytes);
  EXPECT_EQ(tag(b, 0), "RIFF");
  EXPECT_EQ(le(b, 4, 4), 36 + dataBytes);
  EXPECT_EQ(tag(b, 8), "WAVE");
  EXPECT_EQ(tag(b, 12), "fmt ");
  EXPECT_EQ(le(b, 16, 4), 16u);
  EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
  EXPECT_EQ(le(b, 22, 2), 1u);  // mono
  EXPECT_EQ(le(b, 24, 4), 48000u);
  EXPECT_EQ(le(b, 28, 4), 96000u);
  EXPECT_EQ(le(b, 32, 2), 2u);
  EXPECT_EQ(le(b, 34, 2), 16u);
  EXPECT_EQ(tag(b, 36), "data");
  EXPECT_EQ(le(b, 40, 4), dataBytes);
  std::remove(path.c_str());
}

TEST(SoundFile, TonesSoundAtTheirTimesAndEverythingElseIsSilent) {
  const std::string path = tempPath("tones.wav");
  const std::vector<PlayedTone> tones = {
      {{1000, 0}, 0.25, 0.5}, {{0, 0}, 0.5, 0.75}, {{2000, 0}, 0.75, 1.0}, {{500, 0}, 1.5, 3.0}};
  ASSERT_TRUE(writeSoundFile(path, tones, 2.0, 8000));
  const std::vector<unsigned char> b = readFile(path);
  ASSERT_EQ(b.size(), 44u + 16000 * 2);
  std::vector<std::int16_t> samples;
  for (std::size_t at = 44; at < b.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(le(b, at, 2)));
  }
  // Per 0.25 s stretch of 2000 samples: the expected rising zero crossings.
  const int expected[] = {0, 250, 0, 500, 0, 0, 125, 125};
  for (int part = 0; part < 8; ++part) {
    int crossings = 0;
    bool anySound = false;
    for (int i = part * 2000; i < (part + 1) * 2000; ++i) {
      const auto u = static_cast<std::size_t>(i);
      anySound = anySound || samples[u] != 0;
      crossings += i > part * 2000 && samples[u - 1] < 0 && samples[u] >= 0;
    }
    EXPECT_EQ(anySound, expected[part] != 0) << part;
    EXPECT_NEAR(crossings, expected[part], 1) << part;
  }
  std::remove(path.c_str());
}

TEST(SoundFile, UnwritablePathFails) {
  EXPECT_FALSE(writeSoundFile(tempPath("no/such/folder/x.wav"), {}, 1.0));
}

TEST(SoundFile, FormatByExtensionAndRf64OnceAWavOutgrowsItsSizes) {
  // 36 header bytes and 2 bytes a frame must fit the 32-bit RIFF size.
  constexpr std::int64_t kLargestWavFrames = (0xFFFFFFFFLL - 36) / 2;
  EXPECT_EQ(soundFileFormatFor("a.wav", kLargestWavFrames), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(soundFileFormatFor("a.wav", kLargestWavFrames + 1), SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
  // 44800 s at 48 kHz: the run whose header used to claim 5.8 MB.
  EXPECT_EQ(soundFileFormatFor("a.wav", 44800LL * 48000), SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
  EXPECT_EQ(soundFileFormatFor("a.flac", 1), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  EXPECT_EQ(soundFileFormatFor("a.ogg", 1), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  for (const std::string_view extension : kSoundFileExtensions) {
    EXPECT_TRUE(soundFileFormatFor("a" + std::string(extension), 1).has_value()) << extension;
  }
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
      crossings += samples[i - 1] < 0 && samples[i] >= 0;
    }
    EXPECT_NEAR(crossings, 1000, 2) << name;
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace spin
