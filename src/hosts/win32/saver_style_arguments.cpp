#include "hosts/win32/saver_style_arguments.h"

#include <string_view>

namespace spin {
namespace {

// The saver-style words and the host argument each one stands for.
struct SaverStyleWord {
  std::string_view word;
  std::string_view hostArgument;
};
constexpr SaverStyleWord kWords[] = {{"scale", "--scale"}};

bool sameLetters(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != lowerWord[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> withHostArgumentSpelling(std::span<char* const> arguments) {
  std::vector<std::string> spelt;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // The program's name is never an argument, however it is spelt.
    const bool slashed = i > 0 && argument.size() > 1 && argument[0] == '/';
    const std::string_view rest = slashed ? argument.substr(1) : std::string_view{};
    const std::size_t colon = rest.find(':');
    const std::string_view word = rest.substr(0, colon);
    bool taken = false;
    for (const SaverStyleWord& each : kWords) {
      if (!slashed || !sameLetters(word, each.word)) continue;
      spelt.emplace_back(each.hostArgument);
      // The value after the colon; without one it is the next argument.
      if (colon != std::string_view::npos) spelt.emplace_back(rest.substr(colon + 1));
      taken = true;
      break;
    }
    if (!taken) spelt.emplace_back(argument);
  }
  return spelt;
}

}  // namespace spin
