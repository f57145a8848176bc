// An independent model of the ring rules for checking the saver: it takes
// the same clock values, reseeds its own generator the same way and says
// which head, motion and points each frame must give.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "machine/lcg24_random.h"

namespace spin::test {

struct RefRing {
  int divisions = 0;
  int radius = 0;
  double angle = 0.0;
  int grid = 0;
};

struct RefPoint {
  float x, y, angle, radius;
  int colour;
};

inline constexpr double kRefTwoPi = 6.283185307179586;

class ReferenceRings {
 public:
  ReferenceRings(int entries, int bound, bool grid) : bound_(bound), grid_(grid) {
    trail.assign(static_cast<std::size_t>(entries), RefRing{4, 0, 0.0, grid ? 2 : 0});
    trail.back() = RefRing{};
  }

  // One frame's head update with its draws; key is the lower-cased key of
  // the previous frame (spinkeys only), "" for none.
  void frame(float clockValue, const std::string& key = "") {
    draws = 0;
    values.clear();
    for (std::size_t i = trail.size() - 1; i >= 1; --i) trail[i] = trail[i - 1];
    random_.reseed(static_cast<double>(clockValue));
    RefRing& head = trail[0];
    const RefRing& prev = trail[1];
    if (grid_) head.grid = gridDimension;
    head.radius = shrinking == 0 ? prev.radius + 1 : prev.radius - 1;
    const bool divisionGate = drawOf(80) == 0;
    head.divisions = (divisionGate || key == "q") ? 2 * drawOf(7) + 4 : prev.divisions;
    if (key == "a") head.divisions = std::max(prev.divisions - 2, 4);
    if (key == "s") head.divisions = std::min(prev.divisions + 2, 18);
    if (head.radius > bound_) shrinking = 1;
    if (head.radius < 1) {
      shrinking = 0;
      head.radius = 1;
    }
    if (drawOf(100) == 1 || key == "d") reversed = 1 - reversed;
    if (key == "f") reversed = 0;
    if (key == "g") reversed = 1;
    const bool restartKey =
        key == "q" || key == "a" || key == "s" || key == "d" || key == "f" || key == "g";
    if (restartKey && speed == 0.0f) speed = speedOf(drawOf(10));
    rarity = 50;
    if (drawOf(133) == 0) {
      speed = speedOf(drawOf(10));
      rarity = 5;
    }
    if (drawOf(rarity) == 0 || key == "z") {
      const int thresholds[] = {0, 133, 166, 199};
      const int threshold = thresholds[drawOf(4)];
      if (drawOf(threshold) == 0 || key == "z") colour = drawOf(15) + 1;
    }
    const std::string colourKeys = "xcvbnmwertyuiop";
    const std::string gridKeys = "1234567890-=";
    if (key.size() == 1 && colourKeys.find(key) != std::string::npos) {
      colour = static_cast<int>(colourKeys.find(key)) + 1;
    }
    if (key.size() == 1 && gridKeys.find(key) != std::string::npos) {
      gridDimension = 2 * (static_cast<int>(gridKeys.find(key)) + 1);
    }
  }

  // After the slide step: the speed key and the angle step.
  void turn(const std::string& key = "") {
    if (key == "h") speed = 0.0f;
    RefRing& head = trail[0];
    const double step = static_cast<double>(speed);
    head.angle = reversed == 0 ? trail[1].angle + step : trail[1].angle - step;
    if (head.angle > kRefTwoPi) head.angle -= kRefTwoPi;
    if (head.angle < 0) head.angle += kRefTwoPi;
  }

  // The draw-arc calls of one ring, in order.
  std::vector<RefPoint> points(const RefRing& ring, int withColour) const {
    std::vector<RefPoint> out;
    const double step = kRefTwoPi / ring.divisions;
    double a = ring.angle;
    for (double v = 0.0; v <= kRefTwoPi; v += step) {
      a += v;
      if (a > kRefTwoPi) a -= kRefTwoPi;
      const auto fa = static_cast<float>(a);
      const auto fr = static_cast<float>(ring.radius);
      if (!grid_) {
        out.push_back({0.0f, 0.0f, fa, fr, withColour});
        continue;
      }
      const double cell = 820.0 / ring.grid;
      for (double x = -410.0; x <= 410.0; x += 2 * cell) {
        for (double y = -410.0; y <= 410.0; y += 2 * cell) {
          out.push_back(
              {static_cast<float>(x + cell), static_cast<float>(y + cell), fa, fr, withColour});
        }
      }
    }
    return out;
  }

  // Random numbers that the program takes between head and angle step
  // (the slide step's 45).
  void consume(int count) {
    for (int i = 0; i < count; ++i) random_.nextRandom();
  }
  float next() { return random_.nextRandom(); }

  static float speedOf(int d) { return static_cast<float>(1.0 / (d + 1) + double(-0.1f)); }

  std::vector<RefRing> trail;
  int shrinking = 0, reversed = 0, colour = 7, rarity = 50, gridDimension = 2;
  float speed = 0.1f;
  int draws = 0;              // random numbers taken by the last frame's head update
  std::vector<float> values;  // and their values

 private:
  int drawOf(double k) {
    ++draws;
    values.push_back(random_.nextRandom());
    return static_cast<int>(std::floor(k * static_cast<double>(values.back())));
  }

  int bound_;
  bool grid_;
  Lcg24Random random_;
};

}  // namespace spin::test
