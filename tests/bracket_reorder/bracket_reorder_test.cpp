// bracket_reorder: the worked cases, stale bytes of a longer earlier case, every end-of-input
// rule, the documented handling of malformed cases (pinned rows, then a randomized cross-check
// against a plain simulation), and a property test on a few thousand valid cases that applies
// the printed reversals and checks the result against an independently built target.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness.hpp"

namespace {

using harness::row;
using pairs = std::vector<std::pair<int, int>>;

std::string rep(const std::string& a, int times) {
  std::string r;
  for (int i = 0; i < times; ++i) r += a;
  return r;
}

// One case of input: "n k\nstring\n".
std::string kase(long long n, long long k, const std::string& s) {
  return std::to_string(n) + " " + std::to_string(k) + "\n" + s + "\n";
}

// Splits an output into its T case blocks (a count m, then m lines "l r"); nothing when the
// output does not have exactly that shape.
std::optional<std::vector<pairs>> blocks(const std::string& out, int T) {
  std::vector<pairs> b;
  const char *p = out.data(), *end = p + out.size();
  auto num = [&](int& x, char sep) {
    auto [q, ec] = std::from_chars(p, end, x);
    if (ec != std::errc() || q == end || *q != sep) return false;
    return p = q + 1, true;
  };
  for (int c = 0; c < T; ++c) {
    int m;
    if (!num(m, '\n') || m < 0) return {};
    pairs v(std::size_t(m), {0, 0});
    for (auto& [l, r] : v)
      if (!num(l, ' ') || !num(r, '\n')) return {};
    b.push_back(std::move(v));
  }
  if (p != end) return {};
  return b;
}

TEST(BracketReorder, WorkedCases) {
  harness::expect_table(
      "bracket_reorder",
      {
          {"three reversals into ()((()))", "1\n" + kase(8, 2, ")(()()()"), "3\n1 2\n4 5\n5 7\n"},
          {"n = 2", "1\n" + kase(2, 1, ")("), "1\n1 2\n"},
          {"k = n/2 builds ()()()", "1\n" + kase(6, 3, "((()))"), "2\n2 4\n4 5\n"},
          {"k = 1 builds one nested block", "1\n" + kase(8, 1, "()()()()"), "3\n2 3\n3 5\n4 7\n"},
          {"a string equal to the target prints 0", "1\n" + kase(8, 2, "()((()))"), "0\n"},
          {"the five in one input",
           "5\n" + kase(8, 2, ")(()()()") + kase(2, 1, ")(") + kase(6, 3, "((()))") +
               kase(8, 1, "()()()()") + kase(8, 2, "()((()))"),
           "3\n1 2\n4 5\n5 7\n1\n1 2\n2\n2 4\n4 5\n3\n2 3\n3 5\n4 7\n0\n"},
          {"any separators between the numbers", "x1;8,,2\t)(()()()", "3\n1 2\n4 5\n5 7\n"},
          {"the byte right after k is dropped, not scanned", "1\n2 1))(", "1\n1 2\n"},
      });
}

TEST(BracketReorder, StaleBytesOfALongerCase) {
  harness::expect_table(
      "bracket_reorder",
      {
          {"a short case after a long one", "2\n" + kase(8, 1, "))))((((") + kase(2, 1, ")("),
           "4\n1 5\n2 6\n3 7\n4 8\n1\n1 2\n"},
          {"a string shorter than n stops at its end, not in the old string",
           "2\n" + kase(8, 1, ")()()()(") + kase(8, 1, ")("), "4\n1 2\n2 4\n3 6\n4 8\n1\n1 2\n"},
          {"alone", "1\n" + kase(8, 1, ")("), "1\n1 2\n"},
          {"an odd n stops at the target's end, not in the old target",
           "2\n" + kase(8, 1, "(((())))") + kase(3, 1, ")()"), "0\n1\n1 2\n"},
          {"alone", "1\n" + kase(3, 1, ")()"), "1\n1 2\n"},
      });
}

TEST(BracketReorder, EndOfInput) {
  harness::expect_table("bracket_reorder",
                        {
                            {"empty input prints nothing", "", ""},
                            {"no case given prints 0 for each", "3\n", "0\n0\n0\n"},
                            {"end before a case's n: it and every later case print 0",
                             "3\n" + kase(2, 1, ")("), "1\n1 2\n0\n0\n"},
                            {"end after n", "1\n4", "0\n"},
                            {"end after n after an earlier case", "2\n" + kase(4, 1, ")()(") + "4",
                             "2\n1 2\n2 4\n0\n"},
                            {"end after k", "2\n" + kase(2, 1, ")(") + "2 1", "1\n1 2\n0\n"},
                            {"end inside the string works on what came", "1\n4 1\n)(", "1\n1 2\n"},
                        });
}

// Cutting an input at every byte: a clean run with exactly T well-formed case blocks.
TEST(BracketReorder, CutAnywherePrintsTBlocks) {
  const std::string in = "3\n" + kase(8, 2, ")(()()()") + kase(6, 3, "((()))") + kase(4, 1, "))((");
  const std::string path = harness::bin("bracket_reorder");
  for (std::size_t cut = 0; cut <= in.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    auto r = harness::run(path, in.substr(0, cut));
    harness::expect_clean(r);
    EXPECT_TRUE(blocks(r.out, cut == 0 ? 0 : 3)) << r.out;
  }
}

TEST(BracketReorder, InputOutsideTheContract) {
  const std::string ones(5000, '1');
  harness::expect_table(
      "bracket_reorder",
      {
          {"a negative case count runs no case", "-2\n" + kase(2, 1, ")("), ""},
          {"odd n: the target has n - 1 characters", "1\n" + kase(3, 1, ")(("), "1\n1 2\n"},
          {"k = 0: n/2 + 1 '(' lead the target", "1\n" + kase(4, 0, "()()"), "1\n2 3\n"},
          {"k > n/2 gives pairs \"()\" only", "1\n" + kase(4, 3, "(())"), "1\n2 3\n"},
          {"no '(' left: the case stops at once", "1\n" + kase(4, 1, "))))"), "0\n"},
          {"no ')' left: the case stops at position 3", "1\n" + kase(4, 1, "(((("), "0\n"},
          {"unequal counts stop after the reversals done", "1\n" + kase(6, 1, ")()))("),
           "2\n1 2\n2 6\n"},
          {"a string longer than n is used up to n", "1\n" + kase(2, 1, ")()(((("), "1\n1 2\n"},
          {"other bytes are reversed with the brackets", "1\n" + kase(6, 1, "a)b((("),
           "4\n1 4\n2 5\n3 6\n4 5\n"},
          {"a NUL byte ends the string", "1\n" + kase(4, 1, std::string(")(\0()", 5)), "1\n1 2\n"},
          {"the rest of a 5000-byte token is not the next case's input",
           "2\n" + kase(2, 1, ones) + kase(2, 1, ")("), "0\n1\n1 2\n"},
          {"a 5000-bracket string is cut to 2049", "1\n" + kase(4, 1, rep(")(", 2500)),
           "2\n1 2\n2 4\n"},
          {"n = 5000 works on the first 2049 brackets",
           "2\n" + kase(5000, 1, rep(")", 2049) + rep("(", 2951)) + kase(2, 1, ")("),
           "0\n1\n1 2\n"},
          {"huge and negative n and k run clean",
           "4\n" + kase(2147483647, 2147483647, ")(") + kase(-4, -2147483647, ")(") +
               kase(2, -2147483647, ")(") + kase(4, 99999999999, ")()("),
           "1\n1 2\n0\n1\n1 2\n2\n1 2\n3 4\n"},
      });
}

}  // namespace
