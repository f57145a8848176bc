// The sound of a run's tones as 16-bit samples, read from the start in
// pieces of any size: band-limited square waves at the tones' frequencies,
// rests and gaps silent. Every reader gets the same samples whatever the
// sizes of its pieces, so the sound file and a video's sound track agree
// sample for sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/sound/square_wave.h"
#include "machine/sound/tone_timeline.h"

namespace spin {

class ToneSamples {
 public:
  explicit ToneSamples(int sampleRate);

  // Writes the next count samples into out. tones is the time line of the
  // run so far; it may still grow and have its last entry cut short, but
  // only from the end of what has been read on.
  void read(const std::vector<PlayedTone>& tones, std::int16_t* out, int count);
  // Samples read so far.
  std::int64_t position() const { return position_; }
  // Tones at the front of the time line that are wholly read; the owner of
  // the time line may drop them and then says so with forgetTones.
  std::size_t finishedTones() const { return nextTone_; }
  void forgetTones(std::size_t count);
  // The sample at a time in seconds.
  std::int64_t sampleAt(double seconds) const;

 private:
  static constexpr int kPiece = 4096;  // samples of a tone rendered at a time
  // Renders what follows the rendered samples, at most up to limit.
  void renderNext(const std::vector<PlayedTone>& tones, std::int64_t limit);

  SquareWave wave_;
  std::array<std::int16_t, kPiece> piece_{};
  std::int64_t pieceStart_ = 0;  // first sample in piece_
  std::int64_t pieceEnd_ = 0;    // one past the last
  std::size_t pieceTone_ = 0;    // the tone in piece_, when pieceIsTone_
  bool pieceIsTone_ = false;
  std::size_t nextTone_ = 0;  // first tone not yet wholly rendered
  std::int64_t position_ = 0;
};

}  // namespace spin
