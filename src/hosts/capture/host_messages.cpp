/*
 * Builds the whole line before a single write, so a newline inside a message appears as \x0a and
 * the one real line break is the last byte.
 */
#include "hosts/capture/host_messages.h"

#include <cstdio>

namespace spin {

std::string escapedControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so bytes from 128 up, as in UTF-8, are not taken for negative ones.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      out.push_back(c);
      continue;
    }
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 15]);
  }
  return out;
}

void reportLine(std::string_view program, std::string_view message) {
  const std::string line = escapedControls(program) + ": " + escapedControls(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace spin
