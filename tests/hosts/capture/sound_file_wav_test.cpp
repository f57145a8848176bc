// What every WAV writer of ours must write (the native build's through the
// sound file library and the Windows build's own, which is also built into
// hosts_capture_windows_tests): the 44-byte header and the tones at their
// times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/capture/sound_file.h"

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

// Named after the process too: two test programs run these at once.
std::string tempPath(const char* name) {
  return ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
}

TEST(WavFile, HeaderAndLength) {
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

TEST(WavFile, TonesSoundAtTheirTimesAndEverythingElseIsSilent) {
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

TEST(WavFile, UnwritablePathFails) {
  EXPECT_FALSE(writeSoundFile(tempPath("no/such/folder/x.wav"), {}, 1.0));
}

}  // namespace
}  // namespace spin
