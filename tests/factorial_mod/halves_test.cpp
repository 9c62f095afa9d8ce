// factorial_mod on both sides of (M - 1) / 2, where the program switches from multiplying
// 1..n to dividing (M - 1)! by (n + 1)...(M - 1): every n whose product has a short tail (the
// running products take factors sixteen at a time), the numbers around the switch, and the ends
// 1, 2, M - 2, M - 1 and M, all against a plain running product over 1..n.
#include <gtest/gtest.h>

#include <vector>

#include "tests/harness.hpp"

namespace {

TEST(FactorialModHalves, AgainstRunningProduct) {
  const long long M = 1000003, half = (M - 1) / 2;
  std::vector<long long> f(M + 1, 1);
  for (long long i = 1; i <= M; ++i) f[i] = f[i - 1] * i % M;  // f[M] = 0
  std::vector<long long> n;
  for (long long d = 0; d < 40; ++d) n.push_back(1 + d), n.push_back(M - 1 - d);
  for (long long d = -40; d <= 40; ++d) n.push_back(half + d);
  n.push_back(M);
  std::string in, want;
  for (long long x : n) in += std::to_string(x) + "\n", want += std::to_string(f[x]) + "\n";
  auto r = harness::run(harness::bin("factorial_mod"), in);
  harness::expect_clean(r);
  EXPECT_EQ(r.out, want);
}

}  // namespace
