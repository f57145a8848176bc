// Reading a headless trace back: one call a line, "name(args) -> result".
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace spin::test {

struct TraceCall {
  std::string name;
  std::vector<std::string> args;  // numbers as written; texts still quoted
  std::string result;             // "" when the call has none
};

inline TraceCall parseTraceLine(std::string_view line) {
  TraceCall call;
  const std::size_t open = line.find('(');
  call.name = std::string(line.substr(0, open));
  std::size_t close = line.rfind(" -> ");
  if (close != std::string_view::npos) {
    call.result = std::string(line.substr(close + 4));
    close = close - 1;
  } else {
    close = line.size() - 1;
  }
  std::string_view inner = line.substr(open + 1, close - open - 1);
  while (!inner.empty()) {
    const std::size_t comma = inner.front() == '"' ? std::string_view::npos : inner.find(", ");
    call.args.emplace_back(inner.substr(0, comma));
    inner = comma == std::string_view::npos ? std::string_view{} : inner.substr(comma + 2);
  }
  return call;
}

template <typename Number>
Number numberOf(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    throw std::runtime_error("not a number: " + text);
  }
  return value;
}

// A quoted text as the trace writes it, back to its bytes.
inline std::string unquote(const std::string& quoted) {
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && quoted[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(quoted.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else if (quoted[i] == '\\') {
      out += quoted[++i];
    } else {
      out += quoted[i];
    }
  }
  return out;
}

// Walks the lines in order; every expectation that fails throws with the
// line number, so a test reports the first place the trace goes wrong.
class TraceCursor {
 public:
  explicit TraceCursor(const std::vector<std::string>& lines) : lines_(lines) {}

  bool atEnd() const { return at_ >= lines_.size(); }
  TraceCall peek() const { return atEnd() ? TraceCall{} : parseTraceLine(lines_[at_]); }
  std::size_t position() const { return at_; }

  TraceCall take(std::string_view name) {
    if (atEnd()) fail("expected " + std::string(name) + ", trace ended");
    TraceCall call = parseTraceLine(lines_[at_]);
    if (call.name != name) fail("expected " + std::string(name));
    ++at_;
    return call;
  }
  void skipTo(std::string_view name) {
    while (!atEnd() && parseTraceLine(lines_[at_]).name != name) ++at_;
  }

  [[noreturn]] void fail(const std::string& what) const {
    const std::string line = atEnd() ? "<end>" : lines_[at_];
    throw std::runtime_error(what + " at line " + std::to_string(at_ + 1) + ": " + line);
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t at_ = 0;
};

}  // namespace spin::test
