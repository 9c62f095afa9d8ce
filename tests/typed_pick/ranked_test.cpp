// typed_pick_ranked: the capped search (cap cut, the cap and the best-first order for 9 to 20
// items), the answer floor, the empty choice, wrap-around; and, for both the ranked and the plain
// program, which share their reading and storage: items outside the searched types, rows beyond
// 51 items, and every end-of-input rule (exactly T lines, cut-short items keeping their slot's
// earlier attributes).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/harness.hpp"

namespace {

using harness::row;

// n items of type t, each "a 0 0 0".
std::string items(int n, int t, int a) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(t) + " " + std::to_string(a) + " 0 0 0\n";
  return s;
}

TEST(TypedPickRanked, Search) {
  harness::expect_table(
      "typed_pick_ranked",
      {
          {"k = 1 answers 10^8 plus the best score", "1\n3 1\n1 0 0 0 0\n1 1 2 3 4\n1 -100 5 5 5\n",
           "110355024\n"},
          {"cap cut: the fifth item of a type is not tried",
           "1\n6 2\n" + items(4, 1, 50) + "1 0 40 0 0\n2 1000 0 0 0\n", "1150000000\n"},
          {"9 items try 4",
           "1\n10 2\n" + items(4, 1, 10) + "1 0 9 0 0\n" + items(4, 1, 1) + "2 1000 0 0 0\n",
           "1110000000\n"},
          {"10 items try 5",
           "1\n11 2\n" + items(4, 1, 10) + "1 0 9 0 0\n" + items(5, 1, 1) + "2 1000 0 0 0\n",
           "1199000000\n"},
      });
}

// c items of type t ranked 1..c, listed worst first: rank r is (100 - 3r, r, 0, 0), so the score
// falls with r while the value beside an item (1000, 0, 0, 0) of another type rises with it.
// The case's answer is thus (1200 - 3m)(100 + m) * 10^4 for the worst-ranked item m tried.
std::string ladder(int c, int t) {
  std::string s;
  for (int r = c; r >= 1; --r)
    s += std::to_string(t) + " " + std::to_string(100 - 3 * r) + " " + std::to_string(r) + " 0 0\n";
  return s;
}

// The item that would win lies beyond the cap and first in input order: a wrong cap or an
// unsorted type tries it.
TEST(TypedPickRanked, CapAndBestFirstOrder) {
  auto laddered = [](int c) {
    return "1\n" + std::to_string(c + 1) + " 2\n1 1000 0 0 0\n" + ladder(c, 2);
  };
  harness::expect_table("typed_pick_ranked",
                        {
                            {"9 items try the best 4", laddered(9), "1235520000\n"},
                            {"10 items try the best 5", laddered(10), "1244250000\n"},
                            {"11 items try the best 5", laddered(11), "1244250000\n"},
                            {"12 items try the best 6", laddered(12), "1252920000\n"},
                            {"20 items try the best 10", laddered(20), "1287000000\n"},
                            {"the laddered type may come first",
                             "1\n11 2\n" + ladder(10, 1) + "2 1000 0 0 0\n", "1244250000\n"},
                        });
}

// The ranked and the plain program share their reading and storage: these rows hold for both.
const char* const bucket_programs[] = {"typed_pick_ranked", "typed_pick_plain"};

TEST(TypedPickBuckets, Search) {
  for (const char* p : bucket_programs)
    harness::expect_table(
        p,
        {
            {"a negative best product prints 0", "1\n1 1\n1 -200 0 0 0\n", "0\n"},
            {"each case prints its own best", "2\n1 1\n1 5 0 0 0\n1 1\n1 1 0 0 0\n",
             "105000000\n101000000\n"},
            {"n = 0 and k = 0 take the empty choice", "2\n0 5\n2 0\n1 7 0 0 0\n1 7 0 0 0\n",
             "100000000\n100000000\n"},
            {"empty types are passed over", "1\n2 3\n1 0 1 0 0\n3 0 0 1 0\n", "102010000\n"},
            {"types 0 and above k never take part", "1\n3 1\n0 500 0 0 0\n2 500 0 0 0\n1 1 0 0 0\n",
             "101000000\n"},
            {"a negative-only type still contributes", "1\n2 2\n1 -50 0 0 0\n2 10 0 0 0\n",
             "60000000\n"},
            {"the product wraps modulo 2^64", "1\n1 1\n1 4611686018427387805 0 0 0\n", "1000000\n"},
            {"a product wrapped negative is floored at 0", "1\n1 1\n1 10000000000000 0 0 0\n",
             "0\n"},
        });
}

// Values near 2^53, where a product stops being exact in double precision: an odd best product
// just below and just above it (also of two negative totals), and attributes far beyond the
// totals, which cancel between types.
TEST(TypedPickBuckets, LargeValuesAreExact) {
  for (const char* p : bucket_programs)
    harness::expect_table(
        p,
        {
            {"an odd best product just below 2^53",
             "1\n2 1\n1 8091 8091 8091 16283\n1 8090 8091 8091 16283\n", "9003351567982593\n"},
            {"two negative totals just below 2^53",
             "1\n2 1\n1 -8291 -8291 8091 16283\n1 -8290 -8291 8091 16283\n", "9003351567982593\n"},
            {"an odd best product just above 2^53",
             "1\n2 1\n1 8093 8093 8093 16285\n1 8092 8093 8093 16285\n", "9011048149458945\n"},
            {"two negative totals just above 2^53",
             "1\n2 1\n1 -8293 -8293 8093 16285\n1 -8292 -8293 8093 16285\n", "9011048149458945\n"},
            {"attributes near 2^51 that cancel between types",
             "1\n4 2\n1 2251799813685249 0 0 0\n1 2251799813685251 0 0 0\n"
             "2 -2251799813685248 0 0 0\n2 -2251799813685243 0 0 0\n",
             "108000000\n"},
            {"attributes near 2^60 that cancel between types",
             "1\n4 2\n1 1152921504606846977 0 0 0\n1 1152921504606846979 0 0 0\n"
             "2 -1152921504606846976 0 0 0\n2 -1152921504606846971 0 0 0\n",
             "108000000\n"},
        });
}

TEST(TypedPickBuckets, InputOutsideTheContract) {
  for (const char* p : bucket_programs)
    harness::expect_table(p, {
                                 {"a negative case count runs no case", "-5\n1 1\n1 1 0 0 0\n", ""},
                                 {"types outside 0..50 are dropped, their attributes still read",
                                  "1\n3 1\n51 900 0 0 0\n-3 900 0 0 0\n1 1 0 0 0\n", "101000000\n"},
                                 {"k above 50 searches types 1..50",
                                  "1\n2 60\n50 1 0 0 0\n1 0 1 0 0\n", "102010000\n"},
                                 {"a row of 60 items keeps them all (ranked tries 30, plain all)",
                                  "1\n60 1\n" + items(59, 1, 1) + "1 9 0 0 0\n", "109000000\n"},
                             });
}

// A row grown past its first 64 slots keeps its leftovers there too: the second case's cut item
// lands in slot 66, where the first case left (0, 0, 7, 8) in input order (plain) and (0, 0, 0,
// 0) after ranking the row (ranked, which moved that item to slot 0).
TEST(TypedPickBuckets, CutItemInAGrownRow) {
  const std::string in = "2\n70 1\n" + items(66, 1, 0) + "1 0 0 7 8\n" + items(3, 1, 0) + "67 1\n" +
                         items(66, 1, 0) + "1 5";
  harness::expect_table("typed_pick_plain", {{"plain", in, "115560000\n121338000\n"}});
  harness::expect_table("typed_pick_ranked", {{"ranked", in, "115560000\n105000000\n"}});
}

TEST(TypedPickBuckets, EndOfInput) {
  for (const char* p : bucket_programs)
    harness::expect_table(
        p, {
               {"empty input prints nothing", "", ""},
               {"missing cases print 10^8", "3\n1 1\n1 5 0 0 0\n",
                "105000000\n100000000\n100000000\n"},
               {"end before k", "2\n2", "100000000\n100000000\n"},
               {"end before an item's type", "2\n1 1\n1 1 2 3 4\n1 1\n", "110355024\n100000000\n"},
               {"a cut item keeps the slot's earlier attributes", "2\n1 1\n1 1 2 3 4\n1 1\n1 5",
                "110355024\n112476000\n"},
               {"a cut item in a fresh slot reads 0s", "1\n1 1\n1 5 6", "111300000\n"},
           });
}

// Cutting a three-case input at every byte always yields exactly T lines once T is read.
TEST(TypedPickBuckets, CutAnywherePrintsTLines) {
  const std::string in =
      "3\n2 2\n1 3 -4 5 6\n2 7 8 -9 10\n3 1\n1 1 1 1 1\n0 9 9 9 9\n1 2 2 2 2\n1 1\n1 -5 0 0 0\n";
  for (const char* p : bucket_programs)
    for (std::size_t cut = 0; cut <= in.size(); ++cut) {
      SCOPED_TRACE(std::string(p) + " cut at " + std::to_string(cut));
      auto r = harness::run(harness::bin(p), in.substr(0, cut));
      harness::expect_clean(r);
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), cut == 0 ? 0 : 3);
    }
}

}  // namespace
