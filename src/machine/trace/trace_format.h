// How calls are written in the trace: name(arguments) -> result.
#pragma once

#include <string>
#include <string_view>

#include "machine/trace/trace_sink.h"
#include "services/numeric.h"

namespace spin {

// Shortest text that reads back to the same value.
void appendReal(std::string& out, Single value);
void appendReal(std::string& out, double value);
// In double quotes; \ and " escaped, bytes outside 32..126 as \xNN.
void appendQuoted(std::string& out, std::string_view text);

// Builds one line at a time in a buffer kept between calls, so tracing a
// frame allocates nothing once the buffer has grown.
class TraceWriter {
 public:
  explicit TraceWriter(TraceSink& sink);

  TraceWriter& call(std::string_view name);
  TraceWriter& arg(int value);
  TraceWriter& arg(Single value);
  TraceWriter& arg(double value);
  TraceWriter& arg(std::string_view text);
  // Closes the argument list and writes the line.
  void end();
  void endWith(Single result);
  void endWith(std::string_view result);

 private:
  void separate();
  void close();

  TraceSink& sink_;
  std::string line_;
  bool firstArgument_ = true;
};

}  // namespace spin
