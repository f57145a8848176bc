/*
 * Renders a list of played tones to a 16-bit mono PCM WAV file in one pass. The frame count is
 * fixed from the end time first, because the header, which carries the sizes, is written before
 * any sample. After that ToneSamples fills a buffer chunk by chunk and LittleEndianWriter packs
 * each chunk into bytes. The writer remembers the first failed write, so the steps need no checks
 * of their own and the result is read once at the end.
 */
#include "hosts/capture/wav_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "hosts/capture/tone_samples.h"

namespace spin {

namespace {

constexpr int kChunk = 4096;  // frames rendered and written at a time

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// RIFF is little-endian whatever the machine is.
class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::FILE* file) : file_(file) {}
  void text(const char (&four)[5]) { ok_ = ok_ && std::fwrite(four, 1, 4, file_) == 4; }
  void u16(std::uint32_t value) { bytes(value, 2); }
  void u32(std::uint32_t value) { bytes(value, 4); }
  // count must not exceed kChunk, the capacity of packed. The low byte goes first: -2 is 0xFFFE
  // and is stored as FE FF.
  void samples(const std::int16_t* data, int count) {
    std::array<unsigned char, 2 * kChunk> packed;
    for (int i = 0; i < count; ++i) {
      const auto value = static_cast<std::uint16_t>(data[i]);
      packed[static_cast<std::size_t>(2 * i)] = static_cast<unsigned char>(value);
      packed[static_cast<std::size_t>(2 * i + 1)] = static_cast<unsigned char>(value >> 8);
    }
    const auto size = static_cast<std::size_t>(2 * count);
    ok_ = ok_ && std::fwrite(packed.data(), 1, size, file_) == size;
  }
  bool ok() const { return ok_; }

 private:
  void bytes(std::uint32_t value, int count) {
    unsigned char buffer[4];
    for (int i = 0; i < count; ++i) buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    ok_ = ok_ && std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_) ==
                     static_cast<std::size_t>(count);
  }
  std::FILE* file_;
  bool ok_ = true;
};

// The header is 44 bytes and the RIFF size leaves out the first 8, hence 36 plus the data. For
// 48000 frames dataBytes is 96000 and the RIFF size 96036.
void writeHeader(LittleEndianWriter& out, std::uint32_t frames, int sampleRate) {
  const std::uint32_t dataBytes = frames * 2;
  out.text("RIFF");
  out.u32(36 + dataBytes);
  out.text("WAVE");
  out.text("fmt ");
  out.u32(16);  // size of the format block
  out.u16(1);   // PCM
  out.u16(1);   // mono
  out.u32(static_cast<std::uint32_t>(sampleRate));
  out.u32(static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
  out.u16(2);                                           // bytes per frame
  out.u16(16);                                          // bits per sample
  out.text("data");
  out.u32(dataBytes);
}

// Rounds to the nearest frame; a negative time counts as 0. At 48000 Hz, 0.5 seconds is frame
// 24000.
std::int64_t frameAt(double seconds, int sampleRate) {
  return std::llround(std::max(0.0, seconds) * sampleRate);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<PlayedTone>& tones, double endTime,
              int sampleRate) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const std::int64_t total = frameAt(endTime, sampleRate);
  LittleEndianWriter out(file.get());
  writeHeader(out, static_cast<std::uint32_t>(total), sampleRate);

  ToneSamples samples(sampleRate);
  std::array<std::int16_t, kChunk> buffer{};
  for (std::int64_t written = 0; written < total && out.ok();) {
    // The last chunk may be short: 10000 frames go out as 4096, 4096 and 1808.
    const int count = static_cast<int>(std::min<std::int64_t>(total - written, buffer.size()));
    samples.read(tones, buffer.data(), count);
    out.samples(buffer.data(), count);
    written += count;
  }
  // release() gives up ownership before the close, so the deleter cannot close the file a second
  // time. When an earlier test fails, the deleter still closes it.
  return out.ok() && std::fflush(file.get()) == 0 && std::fclose(file.release()) == 0;
}

}  // namespace spin
