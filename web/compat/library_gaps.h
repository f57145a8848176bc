// What Emscripten's C++ library of this version lacks and the sources use:
// std::bit_cast (its compiler has the builtin behind it) and std::from_chars
// for double. Included before every source of the web build.
#pragma once

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

// The decimal forms from_chars takes: no blanks, no "+", no hex prefix.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  char buffer[64];
  const auto length = static_cast<size_t>(last - first);
  if (length == 0 || length >= sizeof buffer || *first == ' ' || *first == '+' || *first == '\t' ||
      *first == '\n') {
    return {first, errc::invalid_argument};
  }
  memcpy(buffer, first, length);
  buffer[length] = '\0';
  const char* digits = buffer[0] == '-' ? buffer + 1 : buffer;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = 0;  // as from_chars: the "0" alone
    return {first + (digits - buffer) + 1, errc{}};
  }
  char* end = nullptr;
  const double parsed = strtod(buffer, &end);
  if (end == buffer) return {first, errc::invalid_argument};
  value = parsed;
  return {first + (end - buffer), errc{}};
}

}  // namespace std
