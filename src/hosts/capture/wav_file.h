// The sound of a run as a 16-bit PCM mono WAV file.
#pragma once

#include <string>
#include <vector>

#include "machine/sound/tone_timeline.h"

namespace spin {

inline constexpr int kWavSampleRate = 48000;

// Renders the tones (band-limited square waves, rests silent) up to
// endTime virtual seconds. Returns false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<PlayedTone>& tones, double endTime,
              int sampleRate = kWavSampleRate);

}  // namespace spin
