// The samples and the manual pages: every program prints exactly examples/<program>.out on
// examples/<program>.in; every example of man/<program>.1 prints the lines shown under it and is
// part of that program's sample input, so neither the samples nor the pages can drift from the
// programs; and every made page lints clean under mandoc, warnings included.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/harness.hpp"

namespace {

const char* const programs[] = {"typed_pick_ranked",   "typed_pick_plain",    "typed_pick_sets",
                                "range_triangle_sort", "range_triangle_tree", "bracket_reorder",
                                "prefix_match_count",  "factorial_mod"};

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  EXPECT_TRUE(f) << "cannot read " << path;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string sample(const std::string& p, const char* ext) {
  return slurp(std::string(SUITE_SOURCE_DIR) + "/examples/" + p + ext);
}

TEST(Examples, EachProgramPrintsItsSampleOutput) {
  for (const char* p : programs) {
    SCOPED_TRACE(p);
    auto r = harness::run(harness::bin(p), sample(p, ".in"));
    harness::expect_clean(r);
    EXPECT_EQ(r.out, sample(p, ".out"));
  }
}

// One example of a page: the program, its input and the output lines shown under it.
struct example {
  std::string program, in, out;
};

// A line of an example with its roff escapes decoded: \- (minus), \e (backslash) and \& (no
// output). Any other escape fails the running test, as the line would not show its bytes.
std::string unroff(const std::string& l) {
  std::string s;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i] != '\\') {
      s += l[i];
      continue;
    }
    const char c = i + 1 < l.size() ? l[++i] : ' ';
    if (c == '-' || c == 'e')
      s += c == '-' ? '-' : '\\';
    else if (c != '&')
      ADD_FAILURE() << "escape \\" << c << " in the example line " << l;
  }
  return s;
}

// Every example of man/<p>.1: in the .EX blocks of its EXAMPLES section, a "$ PROGRAM <<END"
// line, then the input lines up to "END", then the output lines up to the next "$ " or ".EE".
std::vector<example> page_examples(const std::string& p) {
  std::istringstream in(slurp(std::string(SUITE_SOURCE_DIR) + "/man/" + p + ".1"));
  const std::string here = " <<END";
  std::vector<example> v;
  bool examples = false, block = false, input = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".SH", 0) == 0) examples = line == ".SH EXAMPLES";
    if (!examples) continue;
    if (line == ".EX" || line == ".EE") {
      block = line == ".EX";
      EXPECT_FALSE(input) << "man/" << p << ".1: an example's input has no END";
      input = false;
    } else if (!block) {
    } else if (input) {
      if (line == "END")
        input = false;
      else
        v.back().in += unroff(line) + "\n";
    } else if (line.rfind("$ ", 0) == 0 && line.size() > 2 + here.size() &&
               line.compare(line.size() - here.size(), here.size(), here) == 0) {
      v.push_back({line.substr(2, line.size() - 2 - here.size()), "", ""});
      input = true;
    } else if (v.empty() || line.rfind(".", 0) == 0) {
      ADD_FAILURE() << "man/" << p << ".1: an example holds " << line;
    } else {
      v.back().out += unroff(line) + "\n";
    }
  }
  return v;
}

TEST(Examples, PageExamplesPrintWhatTheyShow) {
  for (const char* p : programs) {
    const auto v = page_examples(p);
    EXPECT_FALSE(v.empty()) << "man/" << p << ".1 shows no example";
    for (const auto& e : v) {
      SCOPED_TRACE(e.program + " <<END\n" + e.in + "END");
      EXPECT_EQ(e.program, p) << "a page shows its own program";
      auto r = harness::run(harness::bin(e.program), e.in);
      harness::expect_clean(r);
      EXPECT_EQ(r.out, e.out);
    }
  }
}

// The example's input is part of the sample: all of it, or (for a count-first program, whose
// sample has its own count) everything after its first line.
TEST(Examples, PageExamplesAreAmongTheSamples) {
  for (const char* p : programs)
    for (const auto& e : page_examples(p)) {
      SCOPED_TRACE(e.program + " <<END\n" + e.in + "END");
      const std::string s = sample(p, ".in");
      const std::string cases = e.in.substr(e.in.find('\n') + 1);
      EXPECT_TRUE(s.find(e.in) != std::string::npos || s.find(cases) != std::string::npos)
          << "examples/" << p << ".in does not hold the example";
    }
}

// The installable pages (the build's, with the shared text pulled in) under mandoc -T lint:
// no message of level warning or above.
TEST(Examples, PagesLintClean) {
  if (std::string(SUITE_MANDOC).empty())
    GTEST_SKIP() << "mandoc not found, so the manual pages are not linted: install it "
                    "(apt-get install mandoc) and configure again";
  for (const char* p : programs) {
    SCOPED_TRACE(p);
    const std::string page = std::string(SUITE_MAN_DIR) + "/" + p + ".1";
    auto r = harness::run(SUITE_MANDOC, "", {"-T", "lint", "-W", "warning", page});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
  }
}

}  // namespace
