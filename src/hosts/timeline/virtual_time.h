// The one time line of a run on virtual time (the headless host, the web
// page's fixed-time mode): picture, keys and sound all follow it. Time
// passes only where a service would wait in real time.
#pragma once

namespace spin {

// Told whenever virtual time has moved on (screenshots are taken here).
class TimeObserver {
 public:
  virtual ~TimeObserver() = default;
  virtual void timeReached(double now) = 0;
};

class VirtualTime {
 public:
  // until: virtual seconds after which the run ends as if the window had
  // been closed.
  explicit VirtualTime(double until, TimeObserver* observer = nullptr)
      : until_(until), observer_(observer) {}

  double now() const { return now_; }
  double until() const { return until_; }

  // Lets time pass to t (never backwards). Throws ProgramExit{0} once the
  // end of the run is reached; now() then stays at until().
  void passTo(double t);
  void pass(double seconds) { passTo(now_ + seconds); }

 private:
  double now_ = 0;
  double until_;
  TimeObserver* observer_;
};

}  // namespace spin
