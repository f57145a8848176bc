/*
 * Builds each trace line in line_ and hands it to the sink when complete. The order is call(),
 * then the arguments, then one end() or endWith(); call() discards whatever the buffer held.
 * Numbers and text go through appendReal() and appendQuoted(), for arguments and results alike.
 */
#include "machine/trace/trace_format.h"

#include <array>
#include <charconv>

namespace spin {
namespace {

template <typename Real>
void appendShortest(std::string& out, Real value) {
  std::array<char, 64> buffer{};
  // Without a precision, to_chars picks the shortest round-trip form regardless of locale. It
  // writes no terminating null, so the end comes from result.ptr.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

}  // namespace

void appendReal(std::string& out, Single value) {
  appendShortest(out, value);
}
void appendReal(std::string& out, double value) {
  appendShortest(out, value);
}

void appendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (const char c : text) {
    // Unsigned, so bytes from 128 up compare as above 126 and give valid indexes into kHex; byte
    // 10 becomes \x0A.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte < 32 || byte > 126) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

TraceWriter::TraceWriter(TraceSink& sink) : sink_(sink) {
  line_.reserve(256);
}

TraceWriter& TraceWriter::call(std::string_view name) {
  // Replaces the previous line's text while reusing the buffer.
  line_.assign(name);
  line_ += '(';
  firstArgument_ = true;
  return *this;
}

void TraceWriter::separate() {
  // The first argument gets no comma, so arguments 1 and 2 read "1, 2".
  if (!firstArgument_) line_ += ", ";
  firstArgument_ = false;
}

TraceWriter& TraceWriter::arg(int value) {
  separate();
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  line_.append(buffer.data(), result.ptr);
  return *this;
}

TraceWriter& TraceWriter::arg(Single value) {
  separate();
  appendReal(line_, value);
  return *this;
}

TraceWriter& TraceWriter::arg(double value) {
  separate();
  appendReal(line_, value);
  return *this;
}

TraceWriter& TraceWriter::arg(std::string_view text) {
  separate();
  appendQuoted(line_, text);
  return *this;
}

void TraceWriter::close() {
  line_ += ')';
}

void TraceWriter::end() {
  close();
  sink_.writeLine(line_);
}

void TraceWriter::endWith(Single result) {
  close();
  line_ += " -> ";
  appendReal(line_, result);
  sink_.writeLine(line_);
}

void TraceWriter::endWith(std::string_view result) {
  close();
  line_ += " -> ";
  appendQuoted(line_, result);
  sink_.writeLine(line_);
}

}  // namespace spin
