/*
 * Lets one saver per user and display play, by an flock on a file whose path is built here from
 * the environment. The lock lives with the open descriptor, which is kept between failed tries;
 * closing it in release gives the lock up.
 */
#include "hosts/xwindow/melody_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace spin {
namespace {

bool safeInFileName(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

// "host:0.1" -> "host:0": every screen of a display shares its speakers.
std::string_view withoutScreen(std::string_view display) {
  // The dot is looked for after the last colon only, so a dotted host name stays whole: "a.b:0.1"
  // gives "a.b:0".
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return display;
  const std::size_t dot = display.find('.', colon);
  return dot == std::string_view::npos ? display : display.substr(0, dot);
}

}  // namespace

std::string melodyLockPath(std::string_view runtimeDir, std::string_view display, unsigned uid) {
  std::string name = "spinrings-melody-";
  if (runtimeDir.empty()) name += std::to_string(uid) + "-";
  for (const char c : withoutScreen(display)) name += safeInFileName(c) ? c : '_';
  name += ".lock";
  return std::string(runtimeDir.empty() ? "/tmp" : runtimeDir) + "/" + name;
}

std::string melodyLockPathHere() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("DISPLAY");
  return melodyLockPath(runtimeDir == nullptr ? "" : runtimeDir, display == nullptr ? "" : display,
                        static_cast<unsigned>(getuid()));
}

MelodyLock::~MelodyLock() {
  release();
}

void MelodyLock::release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  held_ = false;
}

bool MelodyLock::tryTake() {
  if (held_) return true;
  if (fd_ < 0) {
    // O_NOFOLLOW: in /tmp another user's link must not lead us to a file
    // of theirs.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Held without a descriptor: fd_ stays -1, and after a release the next call tries to open the
    // file again.
    if (fd_ < 0) return held_ = true;
  }
  // LOCK_NB makes this fail at once while another run holds the lock, so waiting is left to the
  // caller.
  held_ = flock(fd_, LOCK_EX | LOCK_NB) == 0;
  return held_;
}

}  // namespace spin
