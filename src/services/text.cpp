/*
 * Builds the command tail and the program's name from argv, and holds small string helpers. The
 * argc/argv form of the tail collects the arguments after the program name and hands them to the
 * span form, which joins, trims and capitalises them. Case changes go through the header's
 * one-character functions, so the locale plays no part.
 */
#include "services/text.h"

#include <vector>

namespace spin {

std::string commandTailOf(std::span<const std::string> arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  const auto start = tail.find_first_not_of(' ');
  // A tail of blanks alone finds nothing and is erased whole. The arguments "" and " a" join to
  // two blanks and an a, which end as "A".
  tail.erase(0, start == std::string::npos ? tail.size() : start);
  for (char& c : tail) c = upperCase(c);
  return tail;
}

std::string commandTailOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return commandTailOf(arguments);
}

std::string programNameOf(int argc, const char* const* argv) {
  if (argc < 1 || argv[0] == nullptr) return "program";
  std::string_view path = argv[0];
#ifdef _WIN32
  // Folders end in either slash there, and the name is known without its
  // .exe or .scr.
  path = path.substr(path.find_last_of("/\\:") + 1);
  // A dot in first place does not count, so a file called just ".exe" keeps its name.
  if (const auto dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    const std::string extension = lowerCase(path.substr(dot));
    if (extension == ".exe" || extension == ".scr") path = path.substr(0, dot);
  }
  return std::string(path);
#else
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
#endif
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerCase(c);
  return lower;
}

int find(std::string_view text, std::string_view part) {
  const auto at = text.find(part);
  // Looking for "c" in "abc" gives 2 + 1 = 3; an empty part gives 1, even in an empty text.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string character(int code) {
  return std::string(1, static_cast<char>(code));
}

}  // namespace spin
