// Key names of a key script: any name gives a key text or none.
#include <cstdlib>
#include <string_view>

#include "hosts/timeline/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const auto text = spin::keyTextOfName(name);
  // A text is one character, an extended key (NUL and a scan code) or "".
  if (text && text->size() > 2) std::abort();
  if (text && text->size() == 2 && (*text)[0] != '\0') std::abort();
  return 0;
}
