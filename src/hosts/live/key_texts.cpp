#include "hosts/live/key_texts.h"

namespace spin {

std::string keyBytesOfText(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const int code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      if (code < 256) bytes += static_cast<char>(code);
      ++i;
    }
    // Longer sequences have no byte of their own; their continuation bytes
    // (0x80..0xBF) and leads are skipped by the loop.
  }
  return bytes;
}

}  // namespace spin
