#include "hosts/capture/tone_samples.h"

#include <algorithm>
#include <cmath>

namespace spin {

ToneSamples::ToneSamples(int sampleRate) : wave_(sampleRate) {}

std::int64_t ToneSamples::sampleAt(double seconds) const {
  return std::llround(std::max(0.0, seconds) * wave_.sampleRate());
}

void ToneSamples::forgetTones(std::size_t count) {
  nextTone_ -= count;
  // A piece of a finished tone has been read whole: nothing can cut it.
  if (pieceTone_ < count) pieceIsTone_ = false;
  pieceTone_ = pieceIsTone_ ? pieceTone_ - count : 0;
}

void ToneSamples::read(const std::vector<PlayedTone>& tones, std::int16_t* out, int count) {
  const std::int64_t end = position_ + count;
  while (position_ < end) {
    // A tone rendered ahead may have been cut short since.
    if (pieceIsTone_ && pieceTone_ < tones.size()) {
      pieceEnd_ = std::min(pieceEnd_, std::max(position_, sampleAt(tones[pieceTone_].end)));
    }
    if (position_ >= pieceEnd_) {
      renderNext(tones, end);
      continue;
    }
    const std::int64_t take = std::min(end, pieceEnd_) - position_;
    std::copy_n(piece_.begin() + (position_ - pieceStart_), take, out);
    out += take;
    position_ += take;
  }
}

void ToneSamples::renderNext(const std::vector<PlayedTone>& tones, std::int64_t limit) {
  const std::int64_t from = pieceEnd_;
  while (nextTone_ < tones.size() && sampleAt(tones[nextTone_].end) <= from) ++nextTone_;
  pieceStart_ = from;
  pieceIsTone_ = false;
  if (nextTone_ < tones.size() && sampleAt(tones[nextTone_].start) <= from) {
    // A tone: whole pieces from where it starts, so that every reader
    // renders it in the same steps.
    const std::int64_t size = std::min<std::int64_t>(sampleAt(tones[nextTone_].end) - from, kPiece);
    wave_.setFrequency(tones[nextTone_].tone.frequency);
    wave_.render(piece_.data(), static_cast<int>(size));
    pieceEnd_ = from + size;
    pieceIsTone_ = true;
    pieceTone_ = nextTone_;
    return;
  }
  // Silence up to the next tone, and no further than asked: a tone may yet
  // be queued after it.
  std::int64_t stop = std::min<std::int64_t>(limit, from + kPiece);
  if (nextTone_ < tones.size()) stop = std::min(stop, sampleAt(tones[nextTone_].start));
  wave_.setFrequency(0);
  wave_.render(piece_.data(), static_cast<int>(stop - from));
  pieceEnd_ = stop;
}

}  // namespace spin
