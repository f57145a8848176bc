// One axis of a scale: for each output position the source positions it
// mixes and their shares in 256ths (summing to 256), and for each source
// position the output positions that read it. Made once per size, read
// every picture.
#pragma once

#include <cstdint>
#include <vector>

namespace spin {

class AxisTaps {
 public:
  static constexpr std::uint32_t kWhole = 256;  // a share of all of it

  // Area-weighted: output position j covers source [j, j + 1) * source /
  // out, and each source position's share is the part of that stretch it
  // covers. The shares are the running total rounded, so they sum exactly.
  void makeSharp(int sourceSize, int outSize);
  // Two neighbours around the output position's centre, mapped to
  // (j + 0.5) * source / out - 0.5; positions beyond the first or last
  // centre take that pixel whole.
  void makeSmooth(int sourceSize, int outSize);

  int outSize() const { return static_cast<int>(first_.size()); }
  int sourceSize() const { return static_cast<int>(outBegin_.size()); }
  int first(int at) const { return first_[at]; }
  int count(int at) const { return tapsAt_[at + 1] - tapsAt_[at]; }
  const std::uint16_t* shares(int at) const { return shares_.data() + tapsAt_[at]; }
  // The output positions [outBegin, outEnd) that read source position s.
  int outBegin(int s) const { return outBegin_[s]; }
  int outEnd(int s) const { return outEnd_[s]; }

 private:
  void start(int sourceSize, int outSize);
  void add(int at, int source, std::uint32_t share);
  void finish();
  std::vector<int> first_, tapsAt_;
  std::vector<std::uint16_t> shares_;
  std::vector<int> outBegin_, outEnd_;
};

}  // namespace spin
