// cli: the command line of every program. No argument changes what a program computes, so none
// is taken: a lone --help prints a short usage (what the program reads and prints, and its
// manual page) and a lone --version the program's name and the suite's version, both on
// standard output with exit status 0; any other argument is refused with one line on standard
// error and exit status 2, before a byte of input is read. The texts come from the build
// (about.hpp, made by common/about.cmake from project() and the program's manual page).
// Checked on every program by tests/common/cli_test.cpp.
#pragma once
#include <errno.h>  // program_invocation_short_name
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "about.hpp"  // about::name, about::suite, about::version, about::summary
#include "common/output.hpp"

namespace cli {

// Writes s to the answer buffer, its words wrapped into lines of at most 79 columns (a longer
// word stands alone), then '\n'. O(|s|).
inline void put_wrapped(std::string_view s) {
  std::size_t col = 0;
  while (!s.empty()) {
    const std::size_t w = s.find(' ');
    const std::string_view word = s.substr(0, w);
    s = w == s.npos ? std::string_view() : s.substr(w + 1);
    if (word.empty()) continue;
    if (col > 0 && col + 1 + word.size() > 79) io::out.put('\n'), col = 0;
    if (col > 0) io::out.put(' '), ++col;
    for (char c : word) io::out.put(c);
    col += word.size();
  }
  io::out.put('\n');
}

// Writes s to the answer buffer as it is. O(|s|).
inline void put(std::string_view s) {
  for (char c : s) io::out.put(c);
}

// Handles the arguments argv[1..argc) of main, first thing in main: returns when there is none;
// otherwise ends the process: a lone "--help" or "--version" prints its text (a failed write is
// reported as for any answer, exit 1) and exits 0; anything else exits 2 after the one line
// "<program>: takes no arguments; reads standard input (see <page>)" on standard error.
inline void take(int argc, char** argv) {
  if (argc < 2) return;
  const std::string_view a = argv[1];
  const std::string_view page = about::name;
  if (argc == 2 && a == "--help") {
    put("Usage: "), put(page), put(" < INPUT\n       "), put(page), put(" --help | --version\n");
    put_wrapped(about::summary);
    put("Any other argument is refused. See "), put(page), put("(1).\n");
  } else if (argc == 2 && a == "--version") {
    put(page), put(" ("), put(about::suite), put(") "), put(about::version), put("\n");
  } else {
    char line[256];
    std::size_t n = 0;
    for (std::string_view p : {std::string_view(program_invocation_short_name),
                               std::string_view(": takes no arguments; reads standard input (see "),
                               page, std::string_view("(1))")}) {
      p = p.substr(0, sizeof line - 1 - n);  // a longer name is cut, the line still ends
      for (char c : p) line[n++] = c;
    }
    line[n++] = '\n';
    if (::write(2, line, n) < 0) {}  // the exit status still says it
    std::_Exit(2);
  }
  io::out.flush();
  std::exit(0);
}

}  // namespace cli
