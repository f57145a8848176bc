// Fills a program's texts into a file template at build time: the manual
// page, the daemon's settings and the menu entries are all made from the
// program's entry, as --help is. Usage: spin_program_texts PROGRAM IN OUT.
// {{label}}, {{summary}}, {{description}}, {{man_options}}, {{man_keys}},
// {{daemon_switches}} (the dialog's switches and menus) and {{year}} are
// replaced; any other {{...}} is an error.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "programs/program_list.h"

namespace {

using spin::HelpItem;
using spin::ProgramAbout;

// Goes over the source once and does not look again at what it has added, so a replacement may
// hold the very character it stands for: "a-b" becomes "a\-b".
std::string replaced(std::string_view text, char from, std::string_view to) {
  std::string out;
  for (const char c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
  return out;
}

// Names in bold, with roff's minus sign; "a / s" as bold names apart.
std::string manName(std::string_view name) {
  const std::string escaped = replaced(name, '-', "\\-");
  constexpr std::string_view kSeparator = " / ";
  if (escaped.find(kSeparator) == std::string::npos) return ".B " + escaped;
  std::string line = ".BR";
  std::size_t start = 0;
  for (std::size_t at; (at = escaped.find(kSeparator, start)) != std::string::npos;
       start = at + kSeparator.size()) {
    // The .BR macro sets its arguments in bold and roman by turns, so the quoted separator lands
    // on a roman one: "a / s" becomes .BR a " / " s.
    line += " " + escaped.substr(start, at - start) + " \" / \"";
  }
  return line + " " + escaped.substr(start);
}

std::string manItems(std::span<const HelpItem> items) {
  std::string text;
  for (const HelpItem& item : items) {
    std::string sentence(item.full);
    // A full text is taken as it stands; without one the brief becomes the sentence, so "reverse
    // the turning direction" gives "Reverse the turning direction."
    if (sentence.empty()) {
      sentence = item.brief;
      if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') {
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
      }
      sentence += '.';
    }
    text += ".TP\n" + manName(item.name) + "\n" + sentence + "\n";
  }
  return text;
}

// Ampersands go first: done later, that step would also escape the ampersands that the other three
// replacements bring in.
std::string xmlEscaped(std::string_view text) {
  return replaced(replaced(replaced(replaced(text, '&', "&amp;"), '<', "&lt;"), '>', "&gt;"), '"',
                  "&quot;");
}

std::string daemonSwitches(const ProgramAbout& about) {
  std::string text;
  for (const spin::DaemonSwitch& entry : about.daemonSwitches) {
    text += "  <boolean id=\"" + xmlEscaped(entry.id) + "\" _label=\"" + xmlEscaped(entry.label) +
            "\" arg-set=\"" + xmlEscaped(entry.argument) + "\"/>\n";
  }
  return text;
}

std::string daemonSelects(const ProgramAbout& about) {
  std::string text;
  for (const spin::DaemonSelect& select : about.daemonSelects) {
    text += "  <select id=\"" + xmlEscaped(select.id) + "\">\n";
    for (const spin::DaemonOption& option : select.options) {
      text += "    <option id=\"" + xmlEscaped(option.id) + "\" _label=\"" +
              xmlEscaped(option.label) + "\"";
      // An option without an argument gets no arg-set, so choosing it adds nothing to the command.
      if (!option.argument.empty()) text += " arg-set=\"" + xmlEscaped(option.argument) + "\"";
      text += "/>\n";
    }
    text += "  </select>\n";
  }
  return text;
}

// The year the program was first written: the first of its intro's year
// line ("2001 - 2003" gives 2001), as the daemon's dialog shows a saver's.
std::string firstYear(std::string_view yearLine) {
  // "2001 - 2003" has its first digit at 0 and the next non-digit at 4, giving "2001"; a line
  // without digits gives an empty year.
  const std::size_t at = yearLine.find_first_of("0123456789");
  if (at == std::string_view::npos) return {};
  const std::size_t end = yearLine.find_first_not_of("0123456789", at);
  return std::string(yearLine.substr(at, end == std::string_view::npos ? end : end - at));
}

// The token has to match exactly, spaces included. An empty value still counts as found; false
// means an unknown token, which main turns into an error.
bool value(const spin::ProgramEntry& entry, std::string_view token, std::string& out) {
  const ProgramAbout& about = entry.about;
  if (token == "label") {
    out = about.label;
  } else if (token == "summary") {
    out = about.summary;
  } else if (token == "description") {
    out = about.description;
  } else if (token == "man_options") {
    out = manItems(about.options);
  } else if (token == "man_keys") {
    out = manItems(about.keys);
  } else if (token == "daemon_switches") {
    out = daemonSwitches(about) + daemonSelects(about);
  } else if (token == "year") {
    out = firstYear(entry.traits.yearLine);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The output file is opened only after the whole template has been filled, so an unknown token
// returns 1 and leaves an earlier output as it was.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: spin_program_texts PROGRAM IN OUT\n";
    return 1;
  }
  const spin::ProgramEntry* entry = spin::programNamed(argv[1]);
  if (entry == nullptr) {
    std::cerr << "spin_program_texts: no program " << argv[1] << "\n";
    return 1;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  // A failed open marks in. The state of read would not do for this test, as inserting an empty
  // file sets its fail bit too.
  if (!in) {
    std::cerr << "spin_program_texts: cannot read " << argv[2] << "\n";
    return 1;
  }
  const std::string text = read.str();
  std::string out;
  std::size_t start = 0;
  // For "A{{year}}B" open is 1 and close 7, the token is the 4 characters from 3, and the search
  // resumes at 9. It runs on the template alone, so braces inside a filled value stay as they are.
  for (std::size_t open; (open = text.find("{{", start)) != std::string::npos;) {
    const std::size_t close = text.find("}}", open);
    std::string filled;
    // The test for a missing end comes first: a template ending in "{{year" would otherwise match
    // as a token, and close + 2 would wrap round to 1.
    if (close == std::string::npos ||
        !value(*entry, std::string_view(text).substr(open + 2, close - open - 2), filled)) {
      std::cerr << argv[2] << ": unknown text " << text.substr(open, 40) << "\n";
      return 1;
    }
    out += text.substr(start, open - start) + filled;
    start = close + 2;
  }
  out += text.substr(start);
  std::ofstream file(argv[3], std::ios::binary);
  file << out;
  // Text may still sit in the buffer, so the flush brings out a late write error; a failed open
  // shows here as well.
  if (!file.flush()) {
    std::cerr << "spin_program_texts: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
