// factorial_mod: reads integers until end of input (or a token that is not an in-range 32-bit
// integer) and prints n! modulo 1000003 for each ("%lld\n"), 1 for n <= 0, each from scratch.
// Cost: min(n, 1000003) multiply-and-remainder steps per number (the loop stops once the product
// is 0, as it stays 0), O(1) memory. Checked in tests/factorial_mod.
#include "common/input.hpp"
#include "common/output.hpp"

constexpr long long M = 1000003;

// n! mod M (1 for n <= 0), factors in increasing order. O(min(n, M)).
static long long fact(long long n) {
  long long p = 1;  // in 0..M-1 after each step, so p * i < M * 2^31 never overflows
  for (long long i = 1; i <= n && p != 0; ++i) p = p * i % M;
  return p;
}

int main() {
  for (int n; io::in.number(n);) io::out.line(fact(n));
}
