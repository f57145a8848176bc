// Where trace lines go: a file, memory (tests), or both.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace spin {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // One call, without the line break.
  virtual void writeLine(std::string_view line) = 0;
};

class MemoryTraceSink final : public TraceSink {
 public:
  void writeLine(std::string_view line) override { lines_.emplace_back(line); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

class FileTraceSink final : public TraceSink {
 public:
  // Check isOpen() afterwards.
  explicit FileTraceSink(const std::string& path);
  ~FileTraceSink() override;
  FileTraceSink(const FileTraceSink&) = delete;
  FileTraceSink& operator=(const FileTraceSink&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  void writeLine(std::string_view line) override;
  // False when something could not be written.
  bool flush();
  // Flushes and closes the file (Windows renames only closed files); later
  // lines go nowhere. False when something could not be written.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

class TeeTraceSink final : public TraceSink {
 public:
  TeeTraceSink(TraceSink& first, TraceSink& second) : first_(first), second_(second) {}
  void writeLine(std::string_view line) override {
    first_.writeLine(line);
    second_.writeLine(line);
  }

 private:
  TraceSink& first_;
  TraceSink& second_;
};

}  // namespace spin
