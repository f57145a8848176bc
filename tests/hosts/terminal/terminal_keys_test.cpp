/*
 * Checks how terminal input bytes become key strings: a plain key is one character, an extended
 * key is a NUL followed by its scan code. Most cases go through a fresh parser in one feed. The
 * split and timeout cases keep one parser across calls, because an unfinished sequence stays in it
 * until more bytes or a timeout settle it.
 */
#include "hosts/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spin {
namespace {

using Keys = std::vector<std::string>;

// The braces make a string of exactly two characters; a C string literal would end at its leading
// NUL. Codes above 127, such as 133, survive the cast as the same byte.
std::string ext(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

Keys parse(std::string_view bytes) {
  TerminalKeyParser parser;
  Keys keys;
  parser.feed(bytes, keys);
  return keys;
}

TEST(TerminalKeyParser, SequencesGiveExtendedKeysWithPcScanCodes) {
  const struct {
    const char* bytes;
    int scanCode;
  } cases[] = {
      {"\x1b[A", 72},    {"\x1b[B", 80},    {"\x1b[C", 77},   {"\x1b[D", 75},   {"\x1bOA", 72},
      {"\x1bOB", 80},    {"\x1bOC", 77},    {"\x1bOD", 75},   {"\x1b[H", 71},   {"\x1b[F", 79},
      {"\x1bOH", 71},    {"\x1bOF", 79},    {"\x1b[1~", 71},  {"\x1b[7~", 71},  {"\x1b[4~", 79},
      {"\x1b[8~", 79},   {"\x1b[2~", 82},   {"\x1b[3~", 83},  {"\x1b[5~", 73},  {"\x1b[6~", 81},
      {"\x1bOP", 59},    {"\x1bOQ", 60},    {"\x1bOR", 61},   {"\x1bOS", 62},   {"\x1b[11~", 59},
      {"\x1b[12~", 60},  {"\x1b[13~", 61},  {"\x1b[14~", 62}, {"\x1b[15~", 63}, {"\x1b[17~", 64},
      {"\x1b[18~", 65},  {"\x1b[19~", 66},  {"\x1b[20~", 67}, {"\x1b[21~", 68}, {"\x1b[23~", 133},
      {"\x1b[24~", 134}, {"\x1b[1;5A", 72}, {"\x1b[[A", 59},  {"\x1b[[E", 63},
  };
  for (const auto& c : cases) {
    // The message skips the leading Escape byte, so a failure prints readable text such as [1;5A.
    EXPECT_EQ(parse(c.bytes), Keys{ext(c.scanCode)}) << c.bytes + 1;
  }
}

TEST(TerminalKeyParser, PlainCharactersEnterAndBackspace) {
  EXPECT_EQ(parse("a5X "), (Keys{"a", "5", "X", " "}));
  // Carriage return and line feed each count as Enter, so the pair gives two keys.
  EXPECT_EQ(parse("\r\n"), (Keys{"\r", "\r"}));
  EXPECT_EQ(parse("\x7f\b"), (Keys{"\b", "\b"}));
  // Unknown sequences are swallowed whole, not leaked as characters.
  EXPECT_EQ(parse("\x1b[99~q\x1b[Zq"), (Keys{"q", "q"}));
}

TEST(TerminalKeyParser, SequenceSplitOverReadsIsOneKey) {
  TerminalKeyParser parser;
  Keys keys;
  // The middle parts join to Escape [24~, which is scan code 134; x and y show that neighbouring
  // keys are neither lost nor swallowed.
  for (const std::string_view part : {"x\x1b", "[", "2", "4", "~y"}) {
    parser.feed(part, keys);
  }
  EXPECT_EQ(keys, (Keys{"x", ext(134), "y"}));
  EXPECT_FALSE(parser.pending());
}

TEST(TerminalKeyParser, LoneEscapeCountsOnlyAfterTheTimeout) {
  TerminalKeyParser parser;
  Keys keys;
  parser.feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(parser.pending());
  parser.timeout(keys);
  EXPECT_EQ(keys, Keys{"\x1b"});
  EXPECT_FALSE(parser.pending());
  parser.timeout(keys);  // nothing pending: nothing more
  EXPECT_EQ(keys.size(), 1u);
}

TEST(TerminalKeyParser, EscapeThenOtherBytesAreSeparateKeys) {
  // A normal character right after Escape (Alt+key) and two Escapes in a row.
  EXPECT_EQ(parse("\x1bx"), (Keys{"\x1b", "x"}));
  TerminalKeyParser parser;
  Keys keys;
  parser.feed("\x1b\x1b", keys);
  // The last Escape could still begin a sequence, so only the timeout releases it.
  parser.timeout(keys);
  EXPECT_EQ(keys, (Keys{"\x1b", "\x1b"}));
  // A sequence cut short by the timeout: its bytes were typed as keys.
  keys.clear();
  parser.feed("\x1b[", keys);
  parser.timeout(keys);
  EXPECT_EQ(keys, (Keys{"\x1b", "["}));
}

}  // namespace
}  // namespace spin
