// The sound of a run as a 16-bit mono sound file: WAV (RF64 once a WAV
// would outgrow its 4 GiB sizes), FLAC or Ogg Vorbis, by the extension.
// The Windows build writes WAV alone, up to those 4 GiB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/sound/tone_timeline.h"

namespace spin {

inline constexpr int kWavSampleRate = 48000;

// The extensions the sound file writer knows (the Windows build, which has
// no sound file library, writes WAV only).
#ifdef _WIN32
inline constexpr std::string_view kSoundFileExtensions[] = {".wav"};
#else
inline constexpr std::string_view kSoundFileExtensions[] = {".wav", ".flac", ".ogg"};
#endif

// Whether path ends in one of them after a name (kept here in full, so
// that setting readers need not link the writer).
inline bool isSoundFileName(std::string_view path) {
  for (const std::string_view extension : kSoundFileExtensions) {
    if (path.size() > extension.size() &&
        path.substr(path.size() - extension.size()) == extension) {
      return true;
    }
  }
  return false;
}

// The file format (as the sound file library numbers it) for a file of
// that many frames, or nullopt for an unknown extension (or, in the Windows
// build, a WAV too long for its header).
std::optional<int> soundFileFormatFor(std::string_view path, std::int64_t frames);

// Renders the tones (band-limited square waves, rests silent) up to
// endTime virtual seconds. Returns false when the file cannot be written.
bool writeSoundFile(const std::string& path, const std::vector<PlayedTone>& tones, double endTime,
                    int sampleRate = kWavSampleRate);

}  // namespace spin
