/*
 * Separates a screen saver call at the head of a command line from the arguments that belong to
 * the program. The first argument, or its absence, settles the mode: a mark and a known letter
 * pick one, while other words leave the mode at kProgram and the whole list as it was. Where the
 * letter takes a window, the handle is read from the same argument or the next, and what was used
 * is left out of programArguments.
 */
#include "hosts/win32/saver_arguments.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace spin {
namespace {

std::optional<std::uintptr_t> windowHandle(std::string_view text) {
  std::uintptr_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a decimal number, so 12x and 0x1F are refused; so is 0, which in
  // SaverCall means no window.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      value == 0) {
    return std::nullopt;
  }
  return value;
}

char lowerLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool readSaverCall(std::span<const std::string> arguments, bool screenSaverFile, SaverCall& call,
                   std::string& error) {
  call = SaverCall{};
  if (arguments.empty()) {
    if (screenSaverFile) call.mode = SaverCall::Mode::kSettings;
    return true;
  }
  const std::string_view first = arguments[0];
  const bool optionMark =
      !first.empty() && (first[0] == '/' || (screenSaverFile && first[0] == '-'));
  const char letter = first.size() >= 2 ? lowerLetter(first[1]) : '\0';
  // What follows the letter: nothing, ":HWND", or the handle itself.
  std::string_view attached = first.size() > 2 ? first.substr(2) : std::string_view{};
  if (!attached.empty() && attached[0] == ':') attached.remove_prefix(1);
  const bool knownLetter = letter == 's' || letter == 'p' || letter == 'c' || letter == 'a';
  // An s or a must stand alone, so /scale is left to the program, while text after p or c is taken
  // as a handle.
  if (!optionMark || !knownLetter || (letter != 'p' && letter != 'c' && first.size() > 2)) {
    call.programArguments.assign(arguments.begin(), arguments.end());
    return true;
  }
  std::size_t used = 1;
  const auto takeHandle = [&](bool required) {
    std::string_view text = attached;
    // /p: with nothing after the colon has size 3 and does not reach for the next argument. After
    // /c a word that is no handle stays with the program; after /p it is taken and fails below,
    // quoted in the message.
    if (text.empty() && first.size() == 2 && arguments.size() > 1) {
      if (const auto next = windowHandle(arguments[1]); next || required) {
        text = arguments[1];
        used = 2;
      }
    }
    if (text.empty()) {
      if (!required) return true;
      error = "expected a window handle after " + std::string(first.substr(0, 2));
      return false;
    }
    const auto handle = windowHandle(text);
    if (!handle) {
      error = "expected a window handle (a whole number) after " + std::string(first.substr(0, 2)) +
              ", got \"" + std::string(text) + "\"";
      return false;
    }
    call.window = *handle;
    return true;
  };
  switch (letter) {
    case 's':
      call.mode = SaverCall::Mode::kFullScreen;
      break;
    case 'p':
      call.mode = SaverCall::Mode::kPreview;
      if (!takeHandle(true)) return false;
      break;
    case 'c':
      call.mode = SaverCall::Mode::kSettings;
      if (!takeHandle(false)) return false;
      break;
    default:
      call.mode = SaverCall::Mode::kPassword;
      break;
  }
  call.programArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(used),
                               arguments.end());
  return true;
}

}  // namespace spin
