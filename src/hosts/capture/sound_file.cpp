#include "hosts/capture/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/tone_samples.h"

namespace spin {

namespace {

constexpr int kChunk = 4096;  // frames rendered and written at a time

// A RIFF size field is 32 bits; it counts the 36 header bytes after it.
constexpr std::int64_t kLargestWavData = 0xFFFFFFFFLL - 36;

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

std::int64_t frameAt(double seconds, int sampleRate) {
  return std::llround(std::max(0.0, seconds) * sampleRate);
}

}  // namespace

std::optional<int> soundFileFormatFor(std::string_view path, std::int64_t frames) {
  using setting_text::endsWith;
  if (endsWith(path, ".wav")) {
    return (frames * 2 > kLargestWavData ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
  }
  if (endsWith(path, ".flac")) return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  if (endsWith(path, ".ogg")) return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  return std::nullopt;
}

bool writeSoundFile(const std::string& path, const std::vector<PlayedTone>& tones, double endTime,
                    int sampleRate) {
  const std::int64_t total = frameAt(endTime, sampleRate);
  const auto format = soundFileFormatFor(path, total);
  if (!format) return false;
  SF_INFO info = {};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = *format;
  SoundFile file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) return false;

  // The same samples as a video's sound track, whatever the pieces.
  ToneSamples samples(sampleRate);
  std::array<std::int16_t, kChunk> buffer{};
  bool ok = true;
  for (std::int64_t written = 0; written < total && ok;) {
    const int count = static_cast<int>(std::min<std::int64_t>(total - written, buffer.size()));
    samples.read(tones, buffer.data(), count);
    ok = sf_write_short(file.get(), buffer.data(), count) == count;
    written += count;
  }
  // Sizes go into the header at the close; a failed close is a failed file.
  return sf_close(file.release()) == 0 && ok;
}

}  // namespace spin
