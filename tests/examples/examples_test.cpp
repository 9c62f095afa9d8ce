// The samples and the README: every program prints exactly examples/<program>.out on
// examples/<program>.in, and every "$ printf '...' | program" example of README.md prints the
// lines shown under it and is part of that program's sample input, so neither the samples nor
// the README can drift from the programs.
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

// One README example: the program, its input (the printf format, escapes decoded) and the
// output lines shown under the command.
struct example {
  std::string program, in, out;
};

// The printf format with its escapes \n, \t and \\ decoded. Needs a format without conversions.
std::string decode(const std::string& f) {
  std::string s;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '\\' || i + 1 == f.size()) {
      s += f[i];
      continue;
    }
    char c = f[++i];
    s += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return s;
}

// Every "    $ printf 'FORMAT' | PROGRAM" line of the README and the indented lines below it.
std::vector<example> readme_examples() {
  std::istringstream in(slurp(std::string(SUITE_SOURCE_DIR) + "/README.md"));
  const std::string head = "    $ printf '", pipe = "' | ";
  std::vector<example> v;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) != 0) continue;
    const std::size_t bar = line.rfind(pipe);
    if (bar == std::string::npos || bar < head.size()) continue;
    example e{line.substr(bar + pipe.size()), decode(line.substr(head.size(), bar - head.size())),
              ""};
    while (in.peek() == ' ' && std::getline(in, line) && line.rfind("    ", 0) == 0)
      e.out += line.substr(4) + "\n";
    v.push_back(e);
  }
  return v;
}

TEST(Examples, ReadmeExamplesPrintWhatTheyShow) {
  const auto v = readme_examples();
  EXPECT_EQ(v.size(), std::size(programs)) << "one example per program";
  for (const auto& e : v) {
    SCOPED_TRACE(e.program + " < " + e.in);
    auto r = harness::run(harness::bin(e.program), e.in);
    harness::expect_clean(r);
    EXPECT_EQ(r.out, e.out);
  }
}

// The example's input is part of the sample: all of it, or (for a count-first program, whose
// sample has its own count) everything after its first line.
TEST(Examples, ReadmeExamplesAreAmongTheSamples) {
  for (const auto& e : readme_examples()) {
    SCOPED_TRACE(e.program + " < " + e.in);
    const std::string s = sample(e.program, ".in");
    const std::string cases = e.in.substr(e.in.find('\n') + 1);
    EXPECT_TRUE(s.find(e.in) != std::string::npos || s.find(cases) != std::string::npos)
        << "examples/" << e.program << ".in does not hold the example";
  }
}

}  // namespace
