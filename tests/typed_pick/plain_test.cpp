// typed_pick_plain: every item of every type is tried (past the ranked program's cap), the answer
// floor, the empty choice, items outside the searched types, wrap-around. The reading and
// end-of-input rules it shares with the ranked program are pinned for both in ranked_test.cpp.
#include <gtest/gtest.h>

#include "tests/harness.hpp"

namespace {

// n items of type t, each "a 0 0 0".
std::string items(int n, int t, int a) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(t) + " " + std::to_string(a) + " 0 0 0\n";
  return s;
}

TEST(TypedPickPlain, Search) {
  harness::expect_table(
      "typed_pick_plain",
      {
          {"the fifth item of a type is tried",
           "1\n6 2\n" + items(4, 1, 50) + "1 0 40 0 0\n2 1000 0 0 0\n", "1540000000\n"},
          {"all 10 items of a type are tried, the last one best",
           "1\n11 2\n" + items(9, 1, 50) + "1 0 40 0 0\n2 1000 0 0 0\n", "1540000000\n"},
          {"input order, not score, decides nothing",
           "1\n3 2\n1 0 40 0 0\n1 50 0 0 0\n2 1000 0 0 0\n", "1540000000\n"},
      });
}

}  // namespace
