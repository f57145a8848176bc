/*
 * Finds a terminal's compiled terminfo entry and reduces it to a colour count and a flag for
 * 24-bit colour. readTerminfo() lists the folders in order of preference and hands each candidate
 * file to parseTerminfo(), stopping at the first that parses. The parser walks the bytes strictly
 * forward through one Reader, so each section must be read or skipped in file order, even those
 * whose contents are not wanted.
 */
#include "hosts/terminal/terminfo_colours.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace spin {
namespace {

// Octal, as the format is documented: 0432 is 0x011a, stored as bytes 1a 01, and marks 16-bit
// numbers; 01036 is 0x021e and marks 32-bit ones.
constexpr int kLegacyMagic = 0432, kWideMagic = 01036;
constexpr int kColoursNumber = 13;  // max_colors among the standard numbers
constexpr int kDirectColours = 1 << 24;
constexpr std::size_t kLargestEntry = 1 << 16;

// Little-endian fields read with bounds checks; a read past the end fails
// the whole entry.
class Reader {
 public:
  // A failure sticks and later reads yield zeros, so callers can read several fields and check
  // ok() once.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }
  int byte() { return static_cast<unsigned char>(take(1)[0]); }
  int shortValue() {
    const std::string_view b = take(2);
    // The cast to 16 bits restores the sign: bytes ff ff give -1, not 65535.
    const auto value = static_cast<std::int16_t>(static_cast<unsigned char>(b[0]) |
                                                 static_cast<unsigned char>(b[1]) << 8);
    return value;
  }
  int intValue() {
    const std::string_view b = take(4);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[i]);
    return static_cast<std::int32_t>(value);
  }
  std::string_view take(std::size_t count) {
    // The subtraction cannot wrap, because at_ only advances by counts that passed this check.
    if (!ok_ || count > bytes_.size() - at_) {
      ok_ = false;
      // Zeros for up to four bytes keep the indexing in the number readers valid after a failure.
      return zeros_.substr(0, count > 4 ? 0 : count);
    }
    const std::string_view part = bytes_.substr(at_, count);
    at_ += count;
    return part;
  }
  void skip(std::size_t count) { take(count); }
  void alignEven() {
    if (at_ % 2 != 0) skip(1);
  }
  bool atEnd() const { return at_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::string_view zeros_{"\0\0\0\0", 4};
  std::size_t at_ = 0;
  bool ok_ = true;
};

bool namesDirect(std::string_view name) {
  return name == "RGB" || name == "Tc";
}

// The extended capabilities after the standard ones: true values of the
// booleans RGB or Tc, or a number RGB, make the terminal take 24 bits.
void readExtended(Reader& in, bool wide, TerminfoColours& result) {
  // Declarators are initialised from left to right, so these reads follow the order of the file.
  const int booleans = in.shortValue(), numbers = in.shortValue(), strings = in.shortValue();
  in.shortValue();  // items in the table
  const int tableSize = in.shortValue();
  // Negative counts must be refused before the casts to size_t below, which would make them huge.
  if (!in.ok() || booleans < 0 || numbers < 0 || strings < 0 || tableSize < 0) return;
  std::vector<bool> booleanSet(static_cast<std::size_t>(booleans));
  for (int i = 0; i < booleans; ++i) booleanSet[static_cast<std::size_t>(i)] = in.byte() == 1;
  in.alignEven();
  std::vector<int> numberValues(static_cast<std::size_t>(numbers));
  for (int i = 0; i < numbers; ++i) {
    numberValues[static_cast<std::size_t>(i)] = wide ? in.intValue() : in.shortValue();
  }
  // String offsets, then one name offset per capability.
  in.skip(static_cast<std::size_t>(strings + booleans + numbers + strings) * 2);
  const std::string_view table = in.take(static_cast<std::size_t>(tableSize));
  if (!in.ok()) return;
  // The names are the table's last strings, booleans first, then numbers.
  const auto names = static_cast<std::size_t>(booleans + numbers + strings);
  std::vector<std::string_view> all;
  for (std::size_t from = 0; from < table.size();) {
    const std::size_t end = table.find('\0', from);
    // An unterminated tail is dropped.
    if (end == std::string_view::npos) break;
    all.push_back(table.substr(from, end - from));
    from = end + 1;
  }
  if (all.size() < names) return;
  // Counted from the end, because string values come before the names. With 1 boolean, 1 number, 2
  // strings and 6 table entries, first is 2: entry 2 names the boolean and entry 3 the number.
  const std::size_t first = all.size() - names;
  for (int i = 0; i < booleans; ++i) {
    if (booleanSet[static_cast<std::size_t>(i)] && namesDirect(all[first + i])) {
      result.direct = true;
    }
  }
  for (int i = 0; i < numbers; ++i) {
    // A negative number marks an absent capability.
    if (numberValues[static_cast<std::size_t>(i)] >= 0 &&
        namesDirect(all[first + static_cast<std::size_t>(booleans + i)])) {
      result.direct = true;
    }
  }
}

std::string fileContents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::string bytes;
  char buffer[4096];
  // A file of 5000 bytes takes reads of 4096 and 904; gcount() keeps the short last one. Reading
  // stops at 64 KiB.
  while (file && bytes.size() < kLargestEntry) {
    file.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  return bytes;
}

}  // namespace

TerminfoColours parseTerminfo(std::string_view bytes) {
  TerminfoColours result;
  Reader in(bytes);
  const int magic = in.shortValue();
  // An unreadable file arrives here as no bytes, reads as 0 and is turned down.
  if (magic != kLegacyMagic && magic != kWideMagic) return result;
  const bool wide = magic == kWideMagic;
  const int nameSize = in.shortValue(), booleans = in.shortValue(), numbers = in.shortValue(),
            strings = in.shortValue(), tableSize = in.shortValue();
  if (!in.ok() || nameSize < 0 || booleans < 0 || numbers < 0 || strings < 0 || tableSize < 0) {
    return result;
  }
  in.skip(static_cast<std::size_t>(nameSize) + static_cast<std::size_t>(booleans));
  // Numbers start at an even offset: a 12-byte header, 20 bytes of names and 37 booleans end at
  // 69, so one byte is skipped.
  in.alignEven();
  for (int i = 0; i < numbers; ++i) {
    const int value = wide ? in.intValue() : in.shortValue();
    if (i == kColoursNumber && value >= 0) result.colours = value;
  }
  in.skip(static_cast<std::size_t>(strings) * 2 + static_cast<std::size_t>(tableSize));
  if (!in.ok()) return result;
  // Set before the extended part, so damage there does not discard the standard values.
  result.found = true;
  if (result.colours >= kDirectColours) result.direct = true;
  // At an odd end of file this skip fails, which does no harm: atEnd() then holds and nothing more
  // is read.
  in.alignEven();
  if (!in.atEnd()) readExtended(in, wide, result);
  return result;
}

TerminfoColours readTerminfo(const std::string& term) {
  // The name becomes part of a path below, so one with a slash or a leading dot is not looked up.
  if (term.empty() || term.find('/') != std::string::npos || term[0] == '.') return {};
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') {
    folders.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folders.push_back(std::string(home) + "/.terminfo");
  }
  const std::vector<std::string> system{"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr) {
    const std::string_view list(dirs);
    // The <= lets a trailing colon count as an empty item: "a:" gives a, then the defaults.
    for (std::size_t from = 0; from <= list.size();) {
      std::size_t end = list.find(':', from);
      if (end == std::string_view::npos) end = list.size();
      if (end == from) {
        folders.insert(folders.end(), system.begin(), system.end());  // empty: the defaults
      } else {
        folders.emplace_back(list.substr(from, end - from));
      }
      from = end + 1;
    }
  }
  folders.insert(folders.end(), system.begin(), system.end());
  for (const std::string& folder : folders) {
    // Entries are filed under their first letter: xterm is sought as x/xterm in each folder.
    const TerminfoColours entry =
        parseTerminfo(fileContents(folder + "/" + term.substr(0, 1) + "/" + term));
    if (entry.found) return entry;
  }
  return {};
}

}  // namespace spin
