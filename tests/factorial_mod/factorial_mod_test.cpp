// factorial_mod: the worked table, n <= 0, the modulus boundary, layout of the numbers, the end
// of the run on a token that is not an in-range integer, the early stop that keeps numbers near
// 2^31 fast, and a randomized check against factorials built up one factor at a time.
#include <gtest/gtest.h>

#include <random>

#include "tests/harness.hpp"

namespace {

TEST(FactorialMod, Values) {
  harness::expect_table(
      "factorial_mod",
      {
          {"0 prints 1", "0\n", "1\n"},
          {"negative numbers print 1", "-1\n-2147483648\n", "1\n1\n"},
          {"worked table", "1\n5\n10\n13\n", "1\n120\n628791\n2119\n"},
          {"1000002 prints 1000002", "1000002\n", "1000002\n"},
          {"1000003 and above print 0", "1000003\n1000004\n2000006\n2147483647\n", "0\n0\n0\n0\n"},
          {"'+' and leading zeros", "+5 -0 007\n", "120\n1\n5040\n"},
      });
}

TEST(FactorialMod, Layout) {
  harness::expect_table("factorial_mod",
                        {
                            {"empty input prints nothing", "", ""},
                            {"white space only prints nothing", " \n\t\r\n", ""},
                            {"several on a line, spread over lines, no final newline",
                             "5 10\n\n  13\t1\r\n\v\f3", "120\n628791\n2119\n1\n6\n"},
                        });
}

TEST(FactorialMod, TokensOutsideTheContract) {
  harness::expect_table(
      "factorial_mod",
      {
          {"a word ends the run", "5 x 10\n", "120\n"},
          {"a lone minus ends the run", "5 - 3\n", "120\n"},
          {"digits then a dot: the number counts, the dot ends the run", "5 3.7 4\n", "120\n6\n"},
          {"above 2^31 - 1 ends the run", "5 2147483648 6\n", "120\n"},
          {"below -2^31 ends the run", "5 -2147483649 6\n", "120\n"},
          {"a byte above 127 ends the run", "4 \xe9 5", "24\n"},
      });
}

// Twenty numbers near 2^31 would take tens of billions of steps without the stop at product 0.
TEST(FactorialMod, NearTwoToThe31IsFast) {
  std::string in, want;
  for (int i = 0; i < 20; ++i) in += std::to_string(2147483647 - i) + "\n", want += "0\n";
  auto r = harness::run(harness::bin("factorial_mod"), in, {}, 10);
  harness::expect_clean(r);
  EXPECT_EQ(r.out, want);
}

TEST(FactorialMod, RandomAgainstRunningProduct) {
  const std::uint64_t seed = 424242;
  const long long M = 1000003, top = 1000010;
  std::vector<long long> f(top + 1, 1);
  for (long long i = 1; i <= top; ++i) f[i] = f[i - 1] * i % M;
  std::mt19937_64 g(seed);
  std::vector<long long> n(200);
  std::string in;
  for (auto& x : n) {
    int kind = int(g() % 4);
    x = kind == 0   ? (long long)(g() % 2000)
        : kind == 1 ? M - 5 + (long long)(g() % 10)
                    : (long long)(g() % (top + 1));
    in += std::to_string(x) + (g() % 3 ? "\n" : " ");
  }
  auto r = harness::run(harness::bin("factorial_mod"), in);
  harness::expect_clean(r);
  std::string want;
  for (long long x : n) want += std::to_string(f[x]) + "\n";
  EXPECT_EQ(r.out, want) << "seed " << seed;
}

}  // namespace
