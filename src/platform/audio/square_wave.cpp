/*
 * Synthesises a band-limited square wave as a sum of odd sine harmonics. Each harmonic is a point
 * on the unit circle, turned by a fixed rotation per sample, so sine and cosine are not evaluated
 * for every sample. setUp() derives rotations and weights from frequency and sample rate, and
 * resync() places the points from the running phase.
 */
#include "platform/audio/square_wave.h"

#include <algorithm>
#include <cmath>

#include "platform/numeric.h"

namespace spin {

namespace {

constexpr double kPi = 3.141592653589793;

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

// Leaves phase_ alone, so a new frequency carries on from the current point of the cycle. A
// frequency or rate of zero or less leaves no partials, which renders as silence.
void SquareWave::setUp() {
  partials_ = 0;
  step_ = 0;
  if (frequency_ <= 0 || sampleRate_ <= 0) return;
  step_ = static_cast<double>(frequency_) / sampleRate_;
  // Odd harmonics k = 1, 3, 5, ... with k * f below the edge.
  const double edge = edgeFraction_ * sampleRate_;
  const double below = std::ceil(edge / frequency_) - 1;  // largest k with k * f < edge
  // With an edge of 4000 and a frequency of 1000, below is 3 and two partials remain, 1000 and
  // 3000. With an edge of exactly 3000, below is 2 and only the first remains.
  partials_ = std::clamp(static_cast<int>((below + 1) / 2), 0, kMaxPartials);

  const double turn = kTwoPi * step_;
  const double r1Re = std::cos(turn);
  const double r1Im = std::sin(turn);
  // The square of the one-sample rotation: multiplying by it steps from harmonic k to k + 2.
  const double r2Re = r1Re * r1Re - r1Im * r1Im;
  const double r2Im = 2 * r1Re * r1Im;
  double re = r1Re;
  double im = r1Im;
  for (int j = 0; j < partials_; ++j) {
    const auto u = static_cast<std::size_t>(j);
    rotRe_[u] = re;
    rotIm_[u] = im;
    // A square wave's Fourier series gives odd harmonic k the weight 4 / (pi * k).
    weight_[u] = kAmplitude * 4 / kPi / (2 * j + 1);
    const double nextRe = re * r2Re - im * r2Im;
    im = re * r2Im + im * r2Re;
    re = nextRe;
  }
  resync();
}

void SquareWave::resync() {
  const double angle = kTwoPi * phase_;
  const double z1Re = std::cos(angle);
  const double z1Im = std::sin(angle);
  const double z2Re = z1Re * z1Re - z1Im * z1Im;
  const double z2Im = 2 * z1Re * z1Im;
  double re = z1Re;
  double im = z1Im;
  for (int j = 0; j < partials_; ++j) {
    const auto u = static_cast<std::size_t>(j);
    re_[u] = re;
    im_[u] = im;
    const double nextRe = re * z2Re - im * z2Im;
    im = re * z2Im + im * z2Re;
    re = nextRe;
  }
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
    // phase_ counts cycles and is wrapped to its fraction. Placing the points anew from it after
    // each block stops the rounding errors of repeated rotation from building up.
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
    // A sum of partials can overshoot, so it is clamped before scaling; results stay within
    // -32767..32767.
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767));
  });
}

}  // namespace spin
