// Output files that never stay behind half written: each is written under
// a temporary name beside its target and renamed over it once complete.
// Devices and pipes (/dev/null, /dev/full, a FIFO; NUL on Windows) are
// written in place. A link is followed, even to a file not there yet. The
// finished file is synced before the rename and its folder after. A
// temporary file is also removed when a signal ends the process at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace spin {

class OutputFile {
 public:
  // Creates the temporary file; check isOpen() (error() says why not).
  explicit OutputFile(std::string target);
  // Removes the temporary file unless it was committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool isOpen() const { return open_; }
  const std::string& error() const { return error_; }
  const std::string& target() const { return target_; }
  // Where the writer writes: the temporary file (it keeps the target's
  // extension), or the target itself when that is a device or pipe.
  const std::string& writePath() const { return writePath_; }
  // Puts the finished file in the target's place; false when it cannot.
  bool commit();
  // Removes what was written.
  void abandon();

 private:
  std::string target_;
  std::string writePath_;
  std::string error_;
  bool open_ = false;
  bool inPlace_ = false;
  int lastResortTicket_ = -1;
};

// Runs write on the write path of an OutputFile for target and commits
// when write returns true; false (and no file left behind) otherwise.
bool writeOutputFile(const std::string& target,
                     const std::function<bool(const std::string&)>& write);

struct NamedOutput {
  std::string_view setting;  // the setting that names it, for messages
  std::string path;
  // Written from start to end, never going back: it may go into a pipe.
  bool streams = true;
};

// Checks before a run that every output can be created, that no two name
// the same file (by any spelling) and that only outputs that stream go
// into a pipe; false with a one-line reason naming the setting.
bool checkOutputs(const std::vector<NamedOutput>& outputs, std::string& error);

}  // namespace spin
