/*
 * Pins the text form of the trace. Numbers are written in the shortest decimal form for their own
 * type, strings are quoted with unprintable bytes in hex, and TraceWriter builds each call from a
 * name, its arguments and an optional result. A line is closed by end(), or by endWith() when the
 * call returned something.
 */
#include "machine/trace/trace_format.h"

#include <gtest/gtest.h>

#include <string>

namespace spin {
namespace {

// A template, so that a float reaches appendReal as a float. Widened to double first, 0.1f would
// need all of 0.10000000149011612 to read back.
template <typename Real>
std::string realText(Real value) {
  std::string out;
  appendReal(out, value);
  return out;
}

TEST(TraceFormat, RealsInTheShortestFormThatReadsBack) {
  EXPECT_EQ(realText(43199.98046875f), "43199.98");
  EXPECT_EQ(realText(43199.98046875), "43199.98046875");
  EXPECT_EQ(realText(0.1f), "0.1");
  EXPECT_EQ(realText(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(realText(0.0f), "0");
  EXPECT_EQ(realText(-410.0f), "-410");
  // The numerator is below 2^24, so the quotient is exact in a float and seven digits identify it.
  EXPECT_EQ(realText(11837123.0f / 16777216.0f), "0.7055475");
  EXPECT_EQ(realText(6.283185307179586), "6.283185307179586");
}

TEST(TraceFormat, TextsQuotedWithEscapes) {
  // The text with a zero byte needs its length given, or the string would end before the H. Tilde
  // and space are the last and first printable characters and stay as they are, while 7F is
  // escaped.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", R"("")"},
      {"o1f", R"("o1f")"},
      {R"(a"b\c)", R"("a\"b\\c")"},
      {std::string("\0H", 2), R"("\x00H")"},
      {"\x1b\r\x7f~ ", R"("\x1B\x0D\x7F~ ")"},
      {"\xe4\xff", R"("\xE4\xFF")"},
  };
  for (const auto& [text, expected] : cases) {
    std::string out;
    appendQuoted(out, text);
    EXPECT_EQ(out, expected);
  }
}

TEST(TraceWriter, WritesOneLinePerCall) {
  MemoryTraceSink sink;
  TraceWriter writer(sink);
  writer.call("set-mode").arg(12).arg(0).arg(0).end();
  writer.call("clock").endWith(43199.98046875f);
  writer.call("poll-key").endWith(std::string_view(""));
  writer.call("reseed").arg(43199.98046875).end();
  writer.call("draw-arc").arg(0.0f).arg(0.0f).arg(0.1f).arg(0.1f).arg(1.0f).arg(7).end();
  writer.call("play-music").arg(std::string_view("o1f")).end();
  writer.call("end-program").end();
  const std::vector<std::string> expected{"set-mode(12, 0, 0)",
                                          "clock() -> 43199.98",
                                          "poll-key() -> \"\"",
                                          "reseed(43199.98046875)",
                                          "draw-arc(0, 0, 0.1, 0.1, 1, 7)",
                                          "play-music(\"o1f\")",
                                          "end-program()"};
  EXPECT_EQ(sink.lines(), expected);
}

}  // namespace
}  // namespace spin
