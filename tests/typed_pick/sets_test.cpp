// typed_pick_sets: the top-score cut, levels only where items tie (merged when equal, so 50 levels
// of equal items are one combination; kept apart when only the score is equal), the direct
// path that prints negative values, items outside the searched types, and its own end-of-input
// rules: one record for every item of the run, so a cut item keeps the previous item's later
// attributes; checked at every cut point of one input against a plain model of those rules.
#include <gtest/gtest.h>


#include "tests/harness.hpp"
#include "tests/typed_pick/brute.hpp"

namespace {

// n items of type t, each "a 0 0 0".
std::string items(int n, int t, int a) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(t) + " " + std::to_string(a) + " 0 0 0\n";
  return s;
}

TEST(TypedPickSets, Search) {
  harness::expect_table(
      "typed_pick_sets",
      {
          {"n = 0, k = 0 and items above k take the empty choice",
           "3\n0 3\n2 0\n1 7 0 0 0\n1 7 0 0 0\n1 1\n2 7 0 0 0\n",
           "100000000\n100000000\n100000000\n"},
          {"one item: no search", "1\n1 1\n1 1 2 3 4\n", "110355024\n"},
          {"tied scores make a level and the better choice wins",
           "1\n3 2\n1 1 0 0 0\n1 0 1 0 0\n2 1 0 0 0\n", "102010000\n"},
          {"only the top score is kept", "1\n3 2\n1 10 0 0 0\n1 0 9 0 0\n2 30 0 0 0\n",
           "140000000\n"},
          {"the top-score items need not come first",
           "1\n5 2\n1 0 1 0 0\n1 5 0 0 0\n1 0 0 5 0\n1 2 0 0 0\n2 0 0 3 0\n", "108150000\n"},
          {"equal tied items are tried once", "1\n2 1\n1 3 0 0 0\n1 3 0 0 0\n", "103000000\n"},
          {"a score tie between tuples that differ in later attributes tries both",
           "1\n3 2\n1 5 0 0 3\n1 5 0 3 0\n2 0 0 0 10\n", "118965000\n"},
          {"a score tie between tuples that differ only in the last attribute tries both",
           "1\n3 2\n1 -100 0 0 1\n1 -100 0 0 2\n2 200 0 0 0\n", "204000000\n"},
          {"the direct path prints a negative product", "1\n1 1\n1 -200 0 0 0\n", "-100000000\n"},
          {"a level floors the answer at 0", "1\n2 1\n1 -200 0 0 0\n1 -200 0 0 0\n", "0\n"},
          {"levels skip empty types", "1\n4 3\n1 1 0 0 0\n1 0 1 0 0\n3 1 0 0 0\n3 0 1 0 0\n",
           "102010000\n"},
          {"nothing of a case reaches the next",
           "2\n2 1\n1 5 0 0 0\n1 0 5 0 0\n2 1\n1 2 0 0 0\n1 0 2 0 0\n", "105000000\n102000000\n"},
          {"the direct path wraps modulo 2^64", "1\n1 1\n1 10000000000000 0 0 0\n",
           "-8446744073609551616\n"},
          {"many items of one type are all kept", "1\n60 1\n" + items(59, 1, 1) + "1 9 0 0 0\n",
           "109000000\n"},
          {"a fixed total beyond 2^53 stays exact in the search",
           "1\n3 2\n1 9007199254740893 -99 -99 -99\n2 -2 0 0 0\n2 -2 0 0 0\n",
           "9007199254740991\n"},
      });
}

// Each of 50 types holds two equal items: 50 levels of one element each, one combination. Were
// equal items tried once each, there would be 2^50 of them.
TEST(TypedPickSets, EqualTiedItemsMakeOneCombination) {
  std::string in = "1\n100 50\n";
  for (int t = 1; t <= 50; ++t) in += items(2, t, 3);
  auto r = harness::run(harness::bin("typed_pick_sets"), in, {}, 10);
  harness::expect_clean(r);
  EXPECT_EQ(r.out, "250000000\n");
}

TEST(TypedPickSets, InputOutsideTheContract) {
  harness::expect_table(
      "typed_pick_sets",
      {
          {"a negative case count runs no case", "-5\n1 1\n1 1 0 0 0\n", ""},
          {"types outside 0..50 are dropped, their attributes still read",
           "1\n3 1\n51 900 0 0 0\n-3 900 0 0 0\n1 1 0 0 0\n", "101000000\n"},
          {"a cut item takes its later attributes from a dropped item", "1\n2 1\n60 1 2 3 4\n1 5",
           "112476000\n"},
          {"k above 50 searches types 1..50", "1\n2 60\n50 1 0 0 0\n1 0 1 0 0\n", "102010000\n"},
      });
}

TEST(TypedPickSets, EndOfInput) {
  harness::expect_table(
      "typed_pick_sets",
      {
          {"empty input prints nothing", "", ""},
          {"missing cases print 10^8", "3\n1 1\n1 5 0 0 0\n", "105000000\n100000000\n100000000\n"},
          {"end before k", "2\n2", "100000000\n100000000\n"},
          {"end before an item's type", "2\n1 1\n1 1 2 3 4\n1 1\n", "110355024\n100000000\n"},
          {"a cut item keeps the previous item's later attributes",
           "2\n2 2\n1 1 1 1 1\n2 7 7 7 7\n1 1\n1 5", "136048896\n120214500\n"},
          {"the previous item may be of type 0", "2\n1 1\n0 1 2 3 4\n1 1\n1 5",
           "100000000\n112476000\n"},
          {"a cut after the type reads attribute 0 as 0", "2\n1 1\n1 1 2 3 4\n1 1\n1",
           "110355024\n109262400\n"},
          {"a cut item still ties and makes a level", "1\n2 1\n1 0 5 0 0\n1 5", "105000000\n"},
      });
}

// The end-of-input rules as a plain model: the integers of the input in order, each call of the
// reader taking the next one or, past the end, reporting false with 0; every item read into one
// record of the run; items of types 1..k valued by the brute force.
std::string model(const std::string& in) {
  brute::numbers nums(in);
  auto next = [&](auto& x) { return nums.next(x); };
  std::string out;
  int T, n = 0, k = 0, t;
  brute::tuple rec{};
  next(T);
  for (; T > 0; --T) {
    if (next(n)) next(k);
    brute::instance c{k, {}};
    for (int i = 0; i < n; ++i) {
      if (next(t))
        for (long long& a : rec)
          if (!next(a)) break;
      if (t >= 1 && t <= k) c.items.push_back({t, rec});
    }
    out += std::to_string(brute::sets(c)) + "\n";
  }
  return out;
}

TEST(TypedPickSets, CutAnywhereMatchesTheModel) {
  const std::string in =
      "3\n3 2\n1 3 -4 5 6\n0 7 8 -9 10\n2 1 1 1 1\n3 1\n1 1 1 1 1\n1 2 2 2 2\n1 2 2 22 2\n"
      "2 1\n1 -200 0 0 0\n1 -200 0 0 0\n";
  ASSERT_EQ(model(in), "114418096\n129467376\n0\n");
  const std::string path = harness::bin("typed_pick_sets");
  for (std::size_t cut = 0; cut <= in.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + ": " + in.substr(0, cut));
    auto r = harness::run(path, in.substr(0, cut));
    harness::expect_clean(r);
    EXPECT_EQ(r.out, model(in.substr(0, cut)));
  }
}

}  // namespace
