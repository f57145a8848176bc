/*
 * Writes trace lines to a file and remembers any failure in failed_, which later successes do not
 * clear.
 */
#include "machine/trace/trace_sink.h"

namespace spin {

// Binary mode keeps each line break a single byte on Windows too.
FileTraceSink::FileTraceSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

FileTraceSink::~FileTraceSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileTraceSink::writeLine(std::string_view line) {
  if (file_ == nullptr) return;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fputc('\n', file_) == EOF) {
    failed_ = true;
  }
}

bool FileTraceSink::flush() {
  if (file_ != nullptr && std::fflush(file_) != 0) failed_ = true;
  return file_ != nullptr && !failed_;
}

bool FileTraceSink::close() {
  const bool written = flush();
  if (file_ != nullptr && std::fclose(file_) != 0) failed_ = true;
  // Keeps the destructor from closing the file again.
  file_ = nullptr;
  return written && !failed_;
}

}  // namespace spin
