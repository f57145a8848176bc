/*
 * Reads the page's query in one pass: each pair is cut at its first "=", both halves are decoded,
 * and takeParameter checks the value and stores it. Everything goes into a local WebSettings that
 * is moved to the caller only after the last pair succeeds, so a failure leaves the caller's
 * settings untouched. The first error ends the pass with its message.
 */
#include "hosts/web/web_settings.h"

#include <algorithm>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/host_messages.h"

namespace spin {
namespace {

using setting_text::quoted;

// Gives 0 to 15, or -1 for a character that is not a hex digit; 'b' gives 1 + 10 = 11.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The result is false in every case, so a caller can set the message and fail in one return
// statement.
bool failWith(std::string& error, std::string_view name, std::string_view problem) {
  error = "address parameter \"" + std::string(name) + "\": " + std::string(problem);
  return false;
}

// Expects name and value already decoded. On false, error is set and settings may be partly
// written, which is harmless because the caller then discards them. A repeated program or args
// replaces the earlier one.
bool takeParameter(std::span<const std::string_view> programs, std::string_view name,
                   const std::string& value, WebSettings& settings, std::string& error) {
  std::string problem;
  if (name == "program") {
    if (std::find(programs.begin(), programs.end(), value) == programs.end()) {
      return failWith(error, name,
                      "unknown program " + quoted(value) + "; use " +
                          namesInWords(programs, [](std::string_view program) { return program; }));
    }
    settings.program = value;
  } else if (name == "args") {
    settings.arguments = value;
  } else if (name == "clock") {
    if (!parseClockSetting(value, settings.clockStart, settings.clockStep, problem)) {
      return failWith(error, name, problem);
    }
    settings.fixedTime = true;
  } else if (name == "keys") {
    if (!parseKeyScript(value, settings.keys, problem)) return failWith(error, name, problem);
    settings.fixedTime = true;
  } else if (name == "until") {
    // Bounded as SPIN_UNTIL is: past it the clock step no longer moves time.
    const auto seconds = parseRunEnd(value);
    if (!seconds) {
      return failWith(error, name, "expected seconds up to 1000000000, got " + quoted(value));
    }
    settings.until = *seconds;
    settings.fixedTime = true;
  } else if (name == "scale") {
    // The page scales the canvas itself; the program only checks the word.
    if (value != "whole" && value != "sharp" && value != "smooth") {
      return failWith(error, name, "expected whole, sharp or smooth, got " + quoted(value));
    }
  } else if (name == "timing") {
    // As SPIN_DEBUG_TIMING: the first picture's time and the counts, on the console.
    if (value != "0" && value != "1") {
      return failWith(error, name, "expected 0 or 1, got " + quoted(value));
    }
    settings.debugTiming = value == "1";
  } else {
    error = "unknown address parameter " + quoted(name) +
            "; known are program, args, clock, keys, until, scale and timing";
    return false;
  }
  return true;
}

}  // namespace

// Bytes other than "%" are copied unchanged; "%2B" becomes 2 * 16 + 11 = 43, a "+". On false, out
// keeps what was decoded before the bad escape. Since out is cleared first, text must not point
// into it.
bool percentDecoded(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: for "%4", i + 2 equals the size, so high is -1 and the
    // second digit is never read.
    const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
    const int low = high < 0 ? -1 : hexDigit(text[i + 2]);
    if (low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step passes the third character.
    i += 2;
  }
  return true;
}

bool webSettingsFromQuery(std::span<const std::string_view> programs, std::string_view query,
                          WebSettings& settings, std::string& error) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  WebSettings parsed;
  while (!query.empty()) {
    // Without a further "&", find gives npos, which is clamped so that the last pair runs to the
    // end.
    const std::size_t amp = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, amp);
    query.remove_prefix(std::min(amp + 1, query.size()));
    if (pair.empty()) continue;
    // Splitting comes before decoding, so an encoded "&" or "=" stays part of its value. Only the
    // first "=" separates: "keys=1=A" gives equals 4 and the value "1=A". A pair without "=" has
    // an empty value.
    const std::size_t equals = std::min(pair.find('='), pair.size());
    std::string name, value;
    if (!percentDecoded(pair.substr(0, equals), name) ||
        !percentDecoded(pair.substr(std::min(equals + 1, pair.size())), value)) {
      error = "malformed %-escape in the address: " + quoted(pair);
      return false;
    }
    if (!takeParameter(programs, name, value, parsed, error)) return false;
  }
  // With an empty program list the name stays empty and the call still succeeds.
  if (parsed.program.empty() && !programs.empty()) parsed.program = programs.front();
  settings = std::move(parsed);
  return true;
}

}  // namespace spin
