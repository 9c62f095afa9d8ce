// factorial_mod where its tables could go wrong, each sequence in one run (the tables live for
// the run, so the order of the numbers is what is tested): growth by every small step and by
// steps of every remainder modulo the eight lanes that build an extension, in both halves; the
// numbers around (M - 1) / 2, where n! turns from a read of the table of factorials into one of
// the inverse table; the ends 1, 2, M - 2, M - 1 and M; numbers that fall back below the end of
// a table after it grew; small numbers after much larger ones; and the move of both tables to
// their large storage past 65536 entries, after which earlier entries must still read the
// same. All against a plain running product over 1..n.
#include <gtest/gtest.h>

#include <vector>

#include "tests/harness.hpp"

namespace {

const long long M = 1000003, H = (M - 1) / 2;

// Runs factorial_mod once on the numbers n, one per line, and expects n! mod M for each.
void expect_run(const std::vector<long long>& n, const std::string& what) {
  static const std::vector<long long> f = [] {
    std::vector<long long> f(M + 1, 1);
    for (long long i = 1; i <= M; ++i) f[i] = f[i - 1] * i % M;  // f[M] = 0
    return f;
  }();
  std::string in, want;
  for (long long x : n) in += std::to_string(x) + "\n", want += std::to_string(f[x]) + "\n";
  auto r = harness::run(harness::bin("factorial_mod"), in);
  harness::expect_clean(r);
  EXPECT_TRUE(r.out == want) << what;
}

TEST(FactorialModTable, GrowthByEveryStep) {
  std::vector<long long> lo, hi, both;
  for (long long n = 1, step = 1; n <= 3000; n += step, step = step % 37 + 1) lo.push_back(n);
  for (long long n : lo)
    hi.push_back(M - 1 - n + (n & 1)), both.push_back(n), both.push_back(hi.back());
  expect_run(lo, "lower half, growing");
  expect_run(hi, "upper half, growing");
  expect_run(both, "both halves, growing alternately");
}

TEST(FactorialModTable, AroundTheMiddleAndTheEnds) {
  std::vector<long long> n;
  for (long long d = -40; d <= 40; ++d) n.push_back(H + d);
  for (long long x : {1LL, 2LL, M - 2, M - 1, M, M - 2, 2LL, 1LL}) n.push_back(x);
  expect_run(n, "around (M - 1) / 2, then the ends");
  expect_run({M - 1, M - 2, M, 1, 2, H + 1, H, H - 1}, "the ends first");
  expect_run({H + 1, H, H + 2, H - 1}, "the middle first");
}

TEST(FactorialModTable, FallingBackAndSmallAfterLarge) {
  expect_run({1000, 999, 500, 8, 1, 1001, 2, 1000}, "below the end after growing");
  expect_run({M - 1 - 1000, M - 2, M - 1 - 999, M - 1 - 500, M - 1}, "the same in the upper half");
  expect_run({H, 3, 17, H - 1, 10, H + 1, 7}, "small after a full lower table");
  expect_run({H + 1, M - 3, M - 1, 5, 600000, 999999}, "after a full inverse table");
  expect_run({999999, 600000, 3, 400000, 999998}, "an inverse table grown from a short one");
}

TEST(FactorialModTable, MoveToLargeStorage) {
  std::vector<long long> n = {100, M - 1 - 100, 65535, M - 1 - 65535};
  for (long long x : {65536LL, M - 1 - 65536, 65537LL, M - 1 - 70000, 100LL, M - 1 - 100, 50LL,
                      M - 1 - 50, 65535LL, M - 1 - 65535, 300000LL, M - 1 - 300000, 1LL, M - 1})
    n.push_back(x);
  expect_run(n, "entries kept across the move");
  expect_run({M - 1 - 200000, 10, M - 1 - 10, 200001}, "the move on the inverse table first");
}

}  // namespace
