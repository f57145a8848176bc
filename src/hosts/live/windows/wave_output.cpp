/*
 * Keeps the device supplied from a thread of its own: the constructor opens the device, marks the
 * buffers done and starts feed, which fills each done buffer and writes it to the device. The
 * device sets bufferDone_ when it finishes one, which wakes feed. The destructor joins that thread
 * before it takes the buffers back.
 */
#include "hosts/live/windows/wave_output.h"

#include <cstdlib>
#include <cstring>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/settings_reader.h"
#include "machine/sound/live_tone_queue.h"

namespace spin {
namespace {

bool soundWanted() {
  return soundWantedInEnvironment();
}

}  // namespace

WaveOutput::WaveOutput(LiveToneQueue& queue, const std::string& programName) : queue_(queue) {
  if (!soundWanted()) {
    queue_.markNoDevice();
    return;
  }
  // Resets itself after one wait. Several buffers may finish on one signal, so feed looks at all
  // of them each time it wakes.
  bufferDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSampleRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kSampleRate * 2;
  const MMRESULT opened =
      bufferDone_ == nullptr
          ? MMSYSERR_NOMEM
          : waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone_), 0,
                        CALLBACK_EVENT);
  if (opened != MMSYSERR_NOERROR) {
    device_ = nullptr;
    char text[MAXERRORLENGTH] = {};
    waveOutGetErrorTextA(opened, text, MAXERRORLENGTH);
    reportLine(programName, std::string("no sound: ") + text);
    queue_.markNoDevice();
    return;
  }
  for (int i = 0; i < kBuffers; ++i) {
    WAVEHDR& header = headers_[static_cast<std::size_t>(i)];
    header.lpData = reinterpret_cast<LPSTR>(samples_[static_cast<std::size_t>(i)].data());
    header.dwBufferLength = kFrames * sizeof(std::int16_t);
    waveOutPrepareHeader(device_, &header, sizeof(WAVEHDR));
    header.dwFlags |= WHDR_DONE;  // free to be filled
  }
  // Started last, because feed uses the device, the event and the prepared headers at once.
  feeder_ = std::thread([this] { feed(); });
}

void WaveOutput::feed() {
  while (!stopping_.load()) {
    for (int i = 0; i < kBuffers; ++i) {
      WAVEHDR& header = headers_[static_cast<std::size_t>(i)];
      if ((header.dwFlags & WHDR_DONE) == 0) continue;
      // Cleared before the write; clearing it afterwards could wipe out the mark the device sets
      // when it has played the buffer.
      header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      queue_.render(samples_[static_cast<std::size_t>(i)].data(), kFrames, kSampleRate);
      waveOutWrite(device_, &header, sizeof(WAVEHDR));
    }
    // The limit lets the loop go on without a signal. Four buffers of 512 frames at 48000 a second
    // last about 43 ms.
    WaitForSingleObject(bufferDone_, 50);
  }
}

WaveOutput::~WaveOutput() {
  if (device_ != nullptr) {
    stopping_.store(true);
    // Wakes feed at once, so that the join need not sit out the 50 ms.
    SetEvent(bufferDone_);
    feeder_.join();
    // Makes the device give back the buffers still queued, as a queued buffer cannot be
    // unprepared.
    waveOutReset(device_);
    for (WAVEHDR& header : headers_) waveOutUnprepareHeader(device_, &header, sizeof(WAVEHDR));
    waveOutClose(device_);
    queue_.markNoDevice();
  }
  // Closed after the device, which signals this event while it is open.
  if (bufferDone_ != nullptr) CloseHandle(bufferDone_);
}

}  // namespace spin
