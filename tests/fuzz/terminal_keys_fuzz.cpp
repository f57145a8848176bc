// The terminal's escape-sequence reader: the bytes read in pieces give the
// same keys as read at once, whatever the pieces.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses where the rest is cut.
  const unsigned cuts = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> whole, pieces;
  spin::TerminalKeyParser once, split;
  once.feed(bytes, whole);
  once.timeout(whole);
  std::size_t at = 0;
  for (unsigned piece = 0; at < bytes.size(); ++piece) {
    const std::size_t length = 1 + ((cuts >> (piece % 8)) & 3);
    split.feed(bytes.substr(at, length), pieces);
    at += length;
  }
  split.timeout(pieces);
  if (whole != pieces) std::abort();
  for (const std::string& key : whole) {
    if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] != '\0')) std::abort();
  }
  return 0;
}
