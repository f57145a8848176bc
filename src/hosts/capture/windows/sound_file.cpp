// The sound file writer of the Windows build, which has no sound file
// library: WAV only, 16-bit mono, the header and samples written byte by
// byte as RIFF wants them (the same bytes as the native build's WAV). A
// sound too long for the header's 32-bit sizes is refused, not written
// with sizes that lie.
#include "hosts/capture/sound_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/tone_samples.h"

namespace spin {

namespace {

constexpr int kChunk = 4096;  // frames rendered and written at a time
constexpr int kBytesPerFrame = 2;
constexpr std::uint32_t kHeaderBytesAfterSize = 36;  // "WAVE", the format block, "data" and size

// A RIFF size field is 32 bits; it counts the 36 header bytes after it.
constexpr std::int64_t kLargestWavData = 0xFFFFFFFFLL - kHeaderBytesAfterSize;
constexpr int kWavFormat = 1;  // the only format this writer knows

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// RIFF is little-endian whatever the machine is.
class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::FILE* file) : file_(file) {}
  void text(const char (&four)[5]) { put(four, 4); }
  void u16(std::uint32_t value) { number(value, 2); }
  void u32(std::uint32_t value) { number(value, 4); }
  void samples(const std::int16_t* data, int count) {
    std::array<char, kBytesPerFrame * kChunk> packed;
    for (int i = 0; i < count; ++i) {
      const auto value = static_cast<std::uint16_t>(data[i]);
      packed[static_cast<std::size_t>(2 * i)] = static_cast<char>(value & 0xFF);
      packed[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>(value >> 8);
    }
    put(packed.data(), static_cast<std::size_t>(kBytesPerFrame * count));
  }
  bool ok() const { return ok_; }

 private:
  void number(std::uint32_t value, int count) {
    char bytes[4];
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    put(bytes, static_cast<std::size_t>(count));
  }
  void put(const char* bytes, std::size_t count) {
    ok_ = ok_ && std::fwrite(bytes, 1, count, file_) == count;
  }
  std::FILE* file_;
  bool ok_ = true;
};

void writeHeader(LittleEndianWriter& out, std::uint32_t frames, int sampleRate) {
  const std::uint32_t dataBytes = frames * kBytesPerFrame;
  out.text("RIFF");
  out.u32(kHeaderBytesAfterSize + dataBytes);
  out.text("WAVE");
  out.text("fmt ");
  out.u32(16);  // size of the format block
  out.u16(1);   // PCM
  out.u16(1);   // mono
  out.u32(static_cast<std::uint32_t>(sampleRate));
  out.u32(static_cast<std::uint32_t>(sampleRate) * kBytesPerFrame);  // bytes per second
  out.u16(kBytesPerFrame);
  out.u16(16);  // bits per sample
  out.text("data");
  out.u32(dataBytes);
}

std::int64_t frameAt(double seconds, int sampleRate) {
  return std::llround(std::max(0.0, seconds) * sampleRate);
}

}  // namespace

std::optional<int> soundFileFormatFor(std::string_view path, std::int64_t frames) {
  if (!setting_text::endsWith(path, ".wav") || frames * kBytesPerFrame > kLargestWavData) {
    return std::nullopt;
  }
  return kWavFormat;
}

bool writeSoundFile(const std::string& path, const std::vector<PlayedTone>& tones, double endTime,
                    int sampleRate) {
  const std::int64_t total = frameAt(endTime, sampleRate);
  if (!soundFileFormatFor(path, total)) return false;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  LittleEndianWriter out(file.get());
  writeHeader(out, static_cast<std::uint32_t>(total), sampleRate);

  // The same samples as the native build's sound file, whatever the pieces.
  ToneSamples samples(sampleRate);
  std::array<std::int16_t, kChunk> buffer{};
  for (std::int64_t written = 0; written < total && out.ok();) {
    const int count = static_cast<int>(std::min<std::int64_t>(total - written, buffer.size()));
    samples.read(tones, buffer.data(), count);
    out.samples(buffer.data(), count);
    written += count;
  }
  return out.ok() && std::fclose(file.release()) == 0;
}

}  // namespace spin
