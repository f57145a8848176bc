/*
 * Renders tones through SquareWave and judges them from the samples: pitch from sign changes,
 * purity from single Fourier bins, level from RMS and peak. render() builds a new generator on
 * each call, so the test of phase across calls drives SquareWave directly, as does the silence
 * test with its integer buffer. The last test turns to ToneFrames and checks that its frame counts
 * add up to the tick clock's running total without drift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "machine/sound/square_wave.h"
#include "machine/sound/tone_frames.h"

namespace spin {
namespace {

constexpr double kPi = 3.141592653589793;

std::vector<float> render(int frequency, int sampleRate, int frames) {
  SquareWave wave(sampleRate);
  wave.setFrequency(frequency);
  std::vector<float> out(static_cast<std::size_t>(frames));
  wave.render(out.data(), frames);
  return out;
}

int upwardCrossings(const std::vector<float>& samples) {
  int count = 0;
  // A crossing needs a sample before it, so a rise at the very first sample is not counted;
  // callers must allow for being one off.
  for (std::size_t i = 1; i < samples.size(); ++i) count += samples[i - 1] < 0 && samples[i] >= 0;
  return count;
}

// Energy of the bin at hz, over one second of samples (a whole number of
// cycles of every partial, so nothing leaks into other bins).
double binEnergy(const std::vector<float>& samples, int hz) {
  std::complex<double> sum = 0;
  const double n = static_cast<double>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += static_cast<double>(samples[i]) *
           std::polar(1.0, -2 * kPi * hz * static_cast<double>(i) / n);
  }
  // Dividing the squared magnitude by n puts a bin on the scale of totalEnergy() (Parseval), which
  // is what lets the two be subtracted.
  return 2 * std::norm(sum) / n;  // both halves of the spectrum
}

double totalEnergy(const std::vector<float>& samples) {
  double sum = 0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  return sum;
}

TEST(SquareWave, PitchFromZeroCrossings) {
  for (const int hz : {65, 440, 1760, 7902}) {
    EXPECT_NEAR(upwardCrossings(render(hz, 48000, 48000)), hz, 1) << hz;
  }
}

TEST(SquareWave, AllEnergyInTheOddHarmonicsBelowTheEdge) {
  struct Case {
    int hz;
    int rate;
    // For 3001 Hz at 48000 the edge is 21600: 7 * 3001 = 21007 still fits, 9 * 3001 = 27009 does
    // not.
    std::vector<int> harmonics;  // below 0.45 * rate
  };
  // 1250 Hz: 3750 is above the edge of 3600 though below Nyquist. A naive
  // square would also alias 6250 and 8750 back into the band.
  for (const Case& c : {Case{1250, 8000, {1}}, Case{1100, 8000, {1, 3}}, Case{7902, 48000, {1}},
                        Case{3001, 48000, {1, 3, 5, 7}}}) {
    const std::vector<float> samples = render(c.hz, c.rate, c.rate);
    const double total = totalEnergy(samples);
    double inHarmonics = 0;
    for (const int k : c.harmonics) {
      const double energy = binEnergy(samples, k * c.hz);
      inHarmonics += energy;
      // The square's partials fall off as 1 / k.
      EXPECT_NEAR(std::sqrt(energy / binEnergy(samples, c.hz)), 1.0 / k, 1e-4) << c.hz;
    }
    EXPECT_LT((total - inHarmonics) / total, 1e-6) << c.hz;
  }
}

TEST(SquareWave, ModerateLevel) {
  const std::vector<float> samples = render(440, 48000, 48000);
  double peak = 0;
  for (const float s : samples) peak = std::max(peak, std::fabs(static_cast<double>(s)));
  const double rms = std::sqrt(totalEnergy(samples) / 48000);
  // -12 dB is an RMS of about 0.25 of full scale; the peak limit leaves a little room for ripple
  // above that.
  EXPECT_NEAR(20 * std::log10(rms), -12.0, 0.3);
  EXPECT_LT(peak, 0.3);
}

TEST(SquareWave, PhaseCarriesOverFromCallToCall) {
  const std::vector<float> whole = render(523, 48000, 1000);
  SquareWave wave(48000);
  wave.setFrequency(523);
  std::vector<float> pieces(1000);
  int done = 0;
  for (const int count : {1, 7, 64, 100, 828}) {
    wave.render(pieces.data() + done, count);
    done += count;
  }
  for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(pieces[i], whole[i], 1e-6) << i;
}

TEST(SquareWave, SilentAtZeroAndAboveTheEdge) {
  for (const int hz : {0, 21601, 30000}) {
    SquareWave wave(48000);
    wave.setFrequency(hz);
    // Filled with 99 so that a render which leaves the buffer untouched fails.
    std::vector<std::int16_t> out(500, 99);
    wave.render(out.data(), 500);
    EXPECT_EQ(out, std::vector<std::int16_t>(500, 0)) << hz;
  }
}

TEST(ToneFrames, LengthsKeepInStepWithTheTickClock) {
  for (const int rate : {48000, 44100, 8000}) {
    ToneFrames frames(rate);
    std::int64_t sum = 0;
    for (int i = 1; i <= 1000; ++i) {
      const std::int64_t n = frames.framesFor(7);
      const double exact = 7 * 2048.0 * rate / 1193182.0;
      EXPECT_LE(std::fabs(static_cast<double>(n) - exact), 1.0);
      sum += n;
      // The total is rounded down, not each length. At 48000 one entry is 576.72 frames, so the
      // lengths run 576, 577, 577 for totals of 576, 1153 and 1730.
      ASSERT_EQ(sum, static_cast<std::int64_t>(7 * 2048LL * rate * i / 1193182)) << i;
    }
  }
}

}  // namespace
}  // namespace spin
