// factorial_mod: reads integers until end of input (or a token that is not an in-range 32-bit
// integer) and prints n! modulo the prime M = 1000003 for each ("%lld\n"), 1 for n <= 0, each
// from scratch. Below M / 2 it multiplies the factors 1..n; above, Wilson's theorem
// ((M - 1)! = M - 1 mod M) gives n! from the product of n + 1..M - 1 and one inverse.
// Cost: min(n, M - 1 - n) multiplications plus O(log M) per number below M (0 at once from M
// on, M being a factor), O(1) memory. Checked in tests/factorial_mod.
#include <cstdint>

#include "common/input.hpp"
#include "common/output.hpp"

using u64 = std::uint64_t;

constexpr u64 M = 1000003;

// Product of the factors lo..hi modulo M, 1 when lo > hi. Needs 1 <= lo and hi < M.
// Eight running products take interleaved pairs of factors, so their steps do not wait on
// each other; a pair's product is below 2^40 and a running product below 2^20, so one
// reduction serves two factors within 64 bits. O(hi - lo).
static u64 product(u64 lo, u64 hi) {
  constexpr int K = 8;
  u64 p[K] = {1, 1, 1, 1, 1, 1, 1, 1};
  u64 i = lo;
  for (; i + 2 * K <= hi + 1; i += 2 * K)
    for (int j = 0; j < K; ++j) p[j] = p[j] * ((i + 2 * j) * (i + 2 * j + 1)) % M;
  for (; i <= hi; ++i) p[0] = p[0] * i % M;
  u64 r = 1;
  for (u64 x : p) r = r * x % M;
  return r;
}

// x^(M - 2) mod M: the inverse of x modulo the prime M. Needs 0 < x < M. O(log M).
static u64 inverse(u64 x) {
  u64 r = 1;
  for (u64 e = M - 2; e; e >>= 1, x = x * x % M)
    if (e & 1) r = r * x % M;
  return r;
}

// n! mod M, 1 for n <= 0. O(min(n, M - 1 - n) + log M) below M, O(1) from M on.
static u64 fact(long long n) {
  if (n <= 0) return 1;
  if (u64(n) >= M) return 0;
  if (u64(n) <= (M - 1) / 2) return product(1, u64(n));
  // (M - 1)! = n! * (n + 1)...(M - 1) = M - 1, and the second product is not 0 mod M.
  return (M - 1) * inverse(product(u64(n) + 1, M - 1)) % M;
}

int main() {
  for (int n; io::in.number(n);) io::out.line(fact(n));
}
