/*
 * Sums a square wave from its odd harmonics, each held as a rotating complex number whose
 * imaginary part is the sine. A change of rate or frequency goes through setUp(), which picks the
 * harmonics, their rotation per sample and their weights. Both render() overloads share
 * renderWith() and differ in how a sample is stored.
 */
#include "machine/sound/square_wave.h"

#include <algorithm>
#include <cmath>

#include "services/numeric.h"

namespace spin {

namespace {

constexpr double kPi = 3.141592653589793;

// The odd powers z, z^3, z^5, ... of the unit complex number at angle, by
// repeated multiplication with z^2.
template <std::size_t N>
void oddPowers(double angle, int count, std::array<double, N>& re, std::array<double, N>& im) {
  const double zRe = std::cos(angle);
  const double zIm = std::sin(angle);
  const double z2Re = zRe * zRe - zIm * zIm;
  const double z2Im = 2 * zRe * zIm;
  double powerRe = zRe;
  double powerIm = zIm;
  for (int j = 0; j < count; ++j) {
    const auto u = static_cast<std::size_t>(j);
    re[u] = powerRe;
    im[u] = powerIm;
    // Kept aside because the next line still needs the old powerRe.
    const double nextRe = powerRe * z2Re - powerIm * z2Im;
    powerIm = powerRe * z2Im + powerIm * z2Re;
    powerRe = nextRe;
  }
}

}  // namespace

SquareWave::SquareWave(int sampleRate, double edgeFraction)
    : sampleRate_(sampleRate), edgeFraction_(edgeFraction) {}

void SquareWave::setSampleRate(int sampleRate) {
  if (sampleRate == sampleRate_) return;
  sampleRate_ = sampleRate;
  setUp();
}

void SquareWave::setFrequency(int frequency) {
  if (frequency == frequency_) return;
  frequency_ = frequency;
  setUp();
}

void SquareWave::setUp() {
  partials_ = 0;
  step_ = 0;
  // With no partials and a zero step, rendering gives silence and the phase stands still.
  if (frequency_ <= 0 || sampleRate_ <= 0) return;
  step_ = static_cast<double>(frequency_) / sampleRate_;
  // Odd harmonics k = 1, 3, 5, ... with k * f below the edge.
  const double edge = edgeFraction_ * sampleRate_;
  // For 440 Hz at 48000 with edge 0.45: 21600 / 440 is about 49.09, so below is 49 and (49 + 1) /
  // 2 gives 25 partials, k = 1 to 49.
  const double below = std::ceil(edge / frequency_) - 1;  // largest k with k * f < edge
  partials_ = std::clamp(static_cast<int>((below + 1) / 2), 0, kMaxPartials);

  oddPowers(kTwoPi * step_, partials_, rotRe_, rotIm_);
  for (int j = 0; j < partials_; ++j) {
    // The Fourier series of a square wave of height kAmplitude: 4 / (pi * k) for odd k = 2j + 1.
    weight_[static_cast<std::size_t>(j)] = kAmplitude * 4 / kPi / (2 * j + 1);
  }
  resync();
}

void SquareWave::resync() {
  oddPowers(kTwoPi * phase_, partials_, re_, im_);
}

template <typename Store>
void SquareWave::renderWith(int frames, Store store) {
  for (int done = 0; done < frames;) {
    const int block = std::min(kBlock, frames - done);
    for (int i = 0; i < block; ++i) {
      double sample = 0;
      for (int j = 0; j < partials_; ++j) {
        const auto u = static_cast<std::size_t>(j);
        sample += im_[u] * weight_[u];
        const double nextRe = re_[u] * rotRe_[u] - im_[u] * rotIm_[u];
        im_[u] = re_[u] * rotIm_[u] + im_[u] * rotRe_[u];
        re_[u] = nextRe;
      }
      store(done + i, sample);
    }
    done += block;
    // Advanced from step_, not from the rotated partials, so their rounding is discarded by
    // resync(); floor keeps the phase in 0 to 1, so 1.25 becomes 0.25.
    phase_ += block * step_;
    phase_ -= std::floor(phase_);
    resync();
  }
}

void SquareWave::render(float* out, int frames) {
  renderWith(frames, [out](int i, double sample) { out[i] = static_cast<float>(sample); });
}

void SquareWave::render(std::int16_t* out, int frames) {
  renderWith(frames, [out](int i, double sample) {
    // Clamped before scaling so the result fits 16 bits: 0.25 gives 8192, and -1.0 gives -32767.
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767));
  });
}

}  // namespace spin
