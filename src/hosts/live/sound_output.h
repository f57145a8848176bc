// The sound device of the live hosts: SDL's audio on Linux, the wave output
// API on Windows. Either plays the live tone queue, or marks it as having
// no device (none found, or SPIN_SOUND=0) so the program runs silently.
#pragma once

#ifdef _WIN32
#include "hosts/live/windows/wave_output.h"
#else
#include "hosts/live/sdl_audio_output.h"
#endif

namespace spin {

#ifdef _WIN32
using SoundOutput = WaveOutput;
#else
using SoundOutput = SdlAudioOutput;
#endif

}  // namespace spin
