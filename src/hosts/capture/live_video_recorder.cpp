/*
 * Passes screen copies from the thread that calls poll to an encoding worker through a ring of
 * slots. mutex_ guards the ring's counters and is released while a picture is copied or encoded;
 * tonesMutex_ guards the tones, which the worker turns into sound after each picture. open has to
 * succeed before finish, which queues a last picture if needed, joins the worker and only then
 * uses the encoder itself.
 */
#include "hosts/capture/live_video_recorder.h"

#ifndef _WIN32
#include <pthread.h>

#include <csignal>
#endif
#include <cstdio>

#include "hosts/capture/capture_settings.h"
#include "machine/display/screen_size.h"

namespace spin {

LiveVideoRecorder::LiveVideoRecorder(const EmulatedDisplay& display, VideoSettings settings,
                                     VideoEncoderOpener openEncoder)
    : display_(display),
      settings_(std::move(settings)),
      openEncoder_(openEncoder),
      moments_(settings_),
      sound_(settings_) {
  for (Slot& slot : slots_) slot.picture.indices.reserve(kScreenWidth * kScreenHeight);
}

LiveVideoRecorder::~LiveVideoRecorder() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

bool LiveVideoRecorder::open(std::string& error) {
  if (!file_.open(settings_, openEncoder_, error)) return false;
#ifdef _WIN32
  worker_ = std::thread([this] { work(); });
#else
  // The encoding thread takes no signal: the host's own thread for them
  // must see every one, whenever the recording was opened.
  sigset_t all, before;
  sigfillset(&all);
  // A new thread inherits its creator's mask, so the block must surround the creation.
  pthread_sigmask(SIG_BLOCK, &all, &before);
  worker_ = std::thread([this] { work(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
  return true;
}

void LiveVideoRecorder::noteTone(const Tone& tone, double now) {
  const std::lock_guard lock(tonesMutex_);
  tones_.enqueue(tone, now);
}

void LiveVideoRecorder::noteSilence(double now) {
  const std::lock_guard lock(tonesMutex_);
  tones_.silence(now);
}

void LiveVideoRecorder::poll(double now) {
  const std::int64_t frame = moments_.lastBy(now);
  if (frame >= nextFrame_) queue(frame, now, false);
}

void LiveVideoRecorder::queue(std::int64_t frame, double now, bool waitForRoom) {
  std::unique_lock lock(mutex_);
  if (waitForRoom) changed_.wait(lock, [this] { return waiting_ < kSlots; });
  // Moves on even when the frame is dropped, so the next poll does not try it again.
  nextFrame_ = frame + 1;
  if (waiting_ == kSlots) {
    ++dropped_;
    return;
  }
  // Only this thread writes a free slot; the worker reads it once counted.
  Slot& slot = slots_[static_cast<std::size_t>((first_ + waiting_) % kSlots)];
  lock.unlock();
  takePicture(display_, slot.picture);
  slot.frame = frame;
  slot.time = now;
  lastChange_ = slot.picture.changeCount;
  lock.lock();
  ++waiting_;
  lock.unlock();
  changed_.notify_all();
}

void LiveVideoRecorder::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return waiting_ > 0 || closing_; });
    // Closing ends the loop only once the ring is empty, so pictures already queued are still
    // handled.
    if (waiting_ == 0) return;
    Slot& slot = slots_[static_cast<std::size_t>(first_)];
    lock.unlock();
    // After a failure slots are still emptied, or finish could wait for room forever.
    if (!failed_) {
      bool ok = file_.encoder().addPicture(slot.picture, slot.frame);
      {
        const std::lock_guard tones(tonesMutex_);
        ok = ok && sound_.feedUntil(slot.time, tones_.played(), file_.encoder());
        // A long run keeps only the tones not yet wholly in the video.
        if (const std::size_t done = sound_.finishedTones(); done > kToneQueueCapacity) {
          tones_.forget(done);
          sound_.forgetTones(done);
        }
      }
      if (ok) ++written_;
      failed_ = !ok;
    }
    lock.lock();
    // The slot is given up only now, so queue cannot overwrite a picture being encoded.
    first_ = (first_ + 1) % kSlots;
    --waiting_;
    changed_.notify_all();
  }
}

bool LiveVideoRecorder::finish(double end, std::string& error) {
  if (!worker_.joinable()) {
    error = "SPIN_VIDEO: the recording was not started";
    return false;
  }
  // A dropped picture leaves lastChange_ old, so its change is still caught here. If frame 9 was
  // the last one taken and end falls within it, this picture becomes frame 10.
  if (nextFrame_ == 0 || display_.changeCount() != lastChange_) {
    queue(std::max(moments_.lastBy(end), nextFrame_), end, true);
  }
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  worker_.join();
  bool ok = !failed_;
  {
    const std::lock_guard tones(tonesMutex_);
    ok = ok && sound_.feedUntil(moments_.of(nextFrame_), tones_.played(), file_.encoder());
  }
  return file_.finish(error) && ok;
}

std::string LiveVideoRecorder::summary() const {
  return "SPIN_VIDEO: " + std::to_string(written_) + " frames written to " +
         setting_text::quoted(settings_.path) + ", " + std::to_string(dropped_) + " dropped";
}

}  // namespace spin
