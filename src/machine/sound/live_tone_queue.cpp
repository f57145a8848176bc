/*
 * Passes tones from the program thread to the audio thread through a ring of slots indexed by
 * ever-growing counters. enqueue() fills a slot and then publishes tail_; render() plays the slot
 * and then publishes head_, bumping progress_ to wake a program thread that waits for room or for
 * the music's end. silence() leaves a mark in flushTo_, which the next render() acts on. Once
 * noDevice_ is set, a second ring of end times stands in for the rendering.
 */
#include "machine/sound/live_tone_queue.h"

#include <algorithm>
#include <thread>

namespace spin {

namespace {

std::chrono::steady_clock::duration lengthOf(const Tone& tone) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(tone.ticks * kToneTickSeconds));
}

}  // namespace

std::uint64_t LiveToneQueue::unfinished() const {
  // A silenced entry keeps its slot until the audio side has let go of it.
  return tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire);
}

int LiveToneQueue::waiting() const {
  if (!noDevice_.load(std::memory_order_acquire)) return static_cast<int>(unfinished());
  const Clock::time_point now = Clock::now();
  int count = 0;
  for (int i = 0; i < timedCount_; ++i) {
    count += timedEnds_[static_cast<std::size_t>((timedFirst_ + i) % kToneQueueCapacity)] > now;
  }
  return count;
}

void LiveToneQueue::waitForAtMost(std::uint64_t count) {
  for (;;) {
    // Read before the condition is tested: if the audio side moves on after the test, progress_ no
    // longer equals seen and wait() returns at once, so no wake-up is lost.
    const std::uint32_t seen = progress_.load(std::memory_order_acquire);
    if (noDevice_.load(std::memory_order_acquire) || unfinished() <= count) return;
    progress_.wait(seen, std::memory_order_acquire);
  }
}

void LiveToneQueue::enqueue(const Tone& tone) {
  // At most 37 of the 38 slots may be taken here, so the write below cannot hit a slot the audio
  // side still reads.
  waitForAtMost(kCapacity - 1);
  if (noDevice_.load(std::memory_order_acquire)) {
    enqueueTimed(tone);
    return;
  }
  const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
  slots_[tail % kCapacity] = tone;
  // The release store makes the slot's contents visible to the audio thread before the new count.
  tail_.store(tail + 1, std::memory_order_release);
}

void LiveToneQueue::waitUntilNearlyDone() {
  waitForAtMost(1);
  if (!noDevice_.load(std::memory_order_acquire)) return;
  dropFinishedTimed(Clock::now());
  if (timedCount_ > 1) {
    // The last entry starts when the one before it ends.
    std::this_thread::sleep_until(
        timedEnds_[static_cast<std::size_t>((timedFirst_ + timedCount_ - 2) % kToneQueueCapacity)]);
  }
}

void LiveToneQueue::silence() {
  // Marks the entries queued so far: with tail_ at 5, entries 0 to 4 are dropped and a later entry
  // 5 still plays.
  flushTo_.store(tail_.load(std::memory_order_relaxed), std::memory_order_release);
  timedCount_ = 0;
  timedLastEnd_ = Clock::now();
}

void LiveToneQueue::markNoDevice() {
  // Set before the bump, so a thread woken by progress_ finds the flag.
  noDevice_.store(true, std::memory_order_release);
  progress_.fetch_add(1, std::memory_order_release);
  progress_.notify_all();
}

void LiveToneQueue::enqueueTimed(const Tone& tone) {
  Clock::time_point now = Clock::now();
  dropFinishedTimed(now);
  if (timedCount_ == kToneQueueCapacity) {
    std::this_thread::sleep_until(timedEnds_[static_cast<std::size_t>(timedFirst_)]);
    now = Clock::now();
    dropFinishedTimed(now);
  }
  // After a gap the last end lies in the past, so the entry starts now instead.
  const Clock::time_point start = timedCount_ > 0 ? std::max(now, timedLastEnd_) : now;
  timedLastEnd_ = start + lengthOf(tone);
  timedEnds_[static_cast<std::size_t>((timedFirst_ + timedCount_) % kToneQueueCapacity)] =
      timedLastEnd_;
  ++timedCount_;
}

void LiveToneQueue::dropFinishedTimed(Clock::time_point now) {
  while (timedCount_ > 0 && timedEnds_[static_cast<std::size_t>(timedFirst_)] <= now) {
    timedFirst_ = (timedFirst_ + 1) % kToneQueueCapacity;
    --timedCount_;
  }
}

bool LiveToneQueue::startNextEntry() {
  const std::uint64_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) return false;
  const Tone tone = slots_[head % kCapacity];
  framesLeft_ = frames_.framesFor(tone.ticks);
  wave_.setFrequency(tone.frequency);
  sounding_ = true;
  return true;
}

void LiveToneQueue::render(std::int16_t* out, int frames, int sampleRate) {
  const auto advanceHead = [this](std::uint64_t head) {
    head_.store(head, std::memory_order_release);
    progress_.fetch_add(1, std::memory_order_release);
    progress_.notify_all();
  };
  if (sampleRate != frames_.sampleRate()) {
    frames_ = ToneFrames(sampleRate);
    wave_.setSampleRate(sampleRate);
  }
  const std::uint64_t flushTo = flushTo_.load(std::memory_order_acquire);
  // An old mark stays behind head_ and is ignored, so head_ never moves back.
  if (flushTo > head_.load(std::memory_order_relaxed)) {
    sounding_ = false;
    frames_.reset();
    advanceHead(flushTo);
  }
  int done = 0;
  while (done < frames) {
    if (!sounding_ && !startNextEntry()) {
      std::fill(out + done, out + frames, std::int16_t{0});
      return;
    }
    // Stops at the end of the entry or of the buffer, whichever comes first; a longer entry
    // resumes in the next call through framesLeft_.
    const int count = static_cast<int>(std::min<std::int64_t>(framesLeft_, frames - done));
    wave_.render(out + done, count);
    done += count;
    framesLeft_ -= count;
    if (framesLeft_ == 0) {
      sounding_ = false;
      advanceHead(head_.load(std::memory_order_relaxed) + 1);
    }
  }
}

}  // namespace spin
