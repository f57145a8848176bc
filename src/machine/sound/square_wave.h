// A band-limited square wave: the odd harmonics below a band edge, summed
// with their 1/k weights. Each partial advances by a complex rotation per
// sample instead of a sine call; the partials are re-derived from the
// fundamental's phase every block so rounding cannot build up. The phase
// carries over from one call and one frequency to the next.
//
// Renders into caller-given buffers without allocating, so it can run in
// an audio callback.
#pragma once

#include <array>
#include <cstdint>

namespace spin {

class SquareWave {
 public:
  // Enough partials for 21 Hz at 48000 samples per second.
  static constexpr int kMaxPartials = 512;
  // Band edge as a fraction of the sample rate: below the Nyquist limit,
  // so even a resampling device finds nothing near it.
  static constexpr double kDefaultEdge = 0.45;
  // Peak of the ideal square: about -12 dBFS.
  static constexpr double kAmplitude = 0.25;

  explicit SquareWave(int sampleRate, double edgeFraction = kDefaultEdge);

  int sampleRate() const { return sampleRate_; }
  int frequency() const { return frequency_; }
  // Partials that lie below the band edge at the current frequency.
  int partials() const { return partials_; }

  // A different rate keeps the phase. 0 Hz, or a tone with no partial below
  // the edge, renders silence.
  void setSampleRate(int sampleRate);
  void setFrequency(int frequency);

  void render(float* out, int frames);
  void render(std::int16_t* out, int frames);

 private:
  static constexpr int kBlock = 64;
  void setUp();
  void resync();
  // Up to kBlock samples, summed into out (already cleared by the caller).
  template <typename Store>
  void renderWith(int frames, Store store);

  int sampleRate_;
  double edgeFraction_;
  int frequency_ = 0;
  int partials_ = 0;
  double phase_ = 0;  // of the fundamental, in cycles, 0 <= phase < 1
  double step_ = 0;   // cycles per sample
  std::array<double, kMaxPartials> re_{};
  std::array<double, kMaxPartials> im_{};
  std::array<double, kMaxPartials> rotRe_{};
  std::array<double, kMaxPartials> rotIm_{};
  std::array<double, kMaxPartials> weight_{};
};

}  // namespace spin
