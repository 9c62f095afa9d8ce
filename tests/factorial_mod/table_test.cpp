// factorial_mod where its tables could go wrong, each sequence in one run (the tables live for
// the run, so the order of the numbers is what is tested): growth by every small step, so each
// count of factors multiplied onto an entry of every eighth factorial and each step past an
// entry, in both halves; the numbers around (M - 1) / 2, where n! turns from a read of the
// table of factorials into one of the inverse table, and the last entries of both; the ends 1,
// 2, M - 2, M - 1 and M; numbers that fall back below the end of a table after it grew; and
// small numbers after much larger ones. All against a plain running product over 1..n.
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

TEST(FactorialModTable, EveryRemainderAtEveryEntry) {
  std::vector<long long> n;
  for (long long e : {8LL, 16LL, 4096LL, 65536LL, 499992LL, 500000LL})
    for (long long d = -9; d <= 9; ++d)
      if (e + d >= 1 && e + d <= H) n.push_back(e + d), n.push_back(M - (e + d));
  expect_run(n, "both sides of entries of the tables");
}

}  // namespace
