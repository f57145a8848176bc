// The daemon starts one saver per monitor, all with the same options; with
// the melody asked for, each would play it. They agree through a lock on a
// file named after the user and the display: the first to take it plays,
// the others stay silent, and the kernel lets it go when its holder ends.
#pragma once

#include <string>
#include <string_view>

namespace spin {

// The lock file: in runtimeDir (the user's own, XDG_RUNTIME_DIR) when set,
// else in /tmp with the user's id in its name. The display's screen number
// is left out (":0.1" is the display ":0"), and characters that do not
// belong in a file name become '_'.
std::string melodyLockPath(std::string_view runtimeDir, std::string_view display, unsigned uid);

class MelodyLock {
 public:
  explicit MelodyLock(std::string path) : path_(std::move(path)) {}
  ~MelodyLock();
  MelodyLock(const MelodyLock&) = delete;
  MelodyLock& operator=(const MelodyLock&) = delete;

  // True when this run holds the lock (taken now or before). A file that
  // cannot be opened leaves nobody to agree with: true as well.
  bool tryTake();
  // Lets the next saver take it at once, before this one has quite ended.
  void release();

 private:
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
};

// The lock of this user and $DISPLAY.
std::string melodyLockPathHere();

}  // namespace spin
