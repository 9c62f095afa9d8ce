// factorial_mod: reads integers until end of input (or a token that is not an in-range 32-bit
// integer) and prints n! modulo the prime M = 1000003 for each ("%lld\n"), 1 for n <= 0, 0 for
// n >= M. One table kept for the run holds (8i)! mod M up to the largest n needed so far, another
// their inverses: n <= (M - 1) / 2 is an entry times at most seven factors; above, Wilson's
// theorem gives n! from the inverse of (M - 1 - n)!. Cost: at most seven multiplications per
// number plus O(largest n) per run; memory at most 500 KB. Checked in tests/factorial_mod.
#include <cstdint>

#include "common/cli.hpp"
#include "common/input.hpp"
#include "common/output.hpp"

using u64 = std::uint64_t;

constexpr u64 M = 1000003, H = (M - 1) / 2, B = 8, T = (H + B - 1) / B + 1;

// F[i] = (8i)! mod M for i < nf; G[i] = the inverse of F[i] for i < ng, ng <= nf. Every eighth
// factorial, not all: the two tables (500 KB) stay in the second-level cache, where tables of
// every factorial (4 MB) miss on almost every number. Zero-initialised static storage, so a page
// costs memory only once a table reaches it. 8(T - 1) >= H and is below M: no entry is 0.
static std::uint32_t F[T], G[T];
static u64 nf = 0, ng = 0;

// x mod M for x < 2^40 (a product of two residues), in one multiplication for the quotient: the
// high half of x * ceil(2^64 / M) exceeds x / M by less than 2^-24, and x / M is at least 1 / M
// below the next integer, so it rounds down to the exact quotient. O(1).
static u64 mod(u64 x) { return x - u64((unsigned __int128)x * (~u64(0) / M + 1) >> 64) * M; }

// x^(M - 2) mod M: the inverse of x modulo the prime M. Needs 0 < x < M. O(log M).
static u64 inverse(u64 x) {
  u64 r = 1;
  for (u64 e = M - 2; e; e >>= 1, x = mod(x * x))
    if (e & 1) r = mod(r * x);
  return r;
}

// (b + 1)(b + 2)...(b + d) mod M, 1 when d = 0. Needs d < 8 and b + d < M. The unused factors
// are 1 and the seven multiply as a tree, so no branch depends on d and the chain is three
// multiplications deep. O(1).
static u64 run(u64 b, u64 d) {
  u64 c[7];
  for (u64 t = 0; t < 7; ++t) c[t] = t < d ? b + 1 + t : 1;
  return mod(mod(mod(c[0] * c[1]) * mod(c[2] * c[3])) * mod(mod(c[4] * c[5]) * c[6]));
}

// (8i - 7)(8i - 6)...(8i) mod M, the factors from F[i - 1] to F[i]. Needs 1 <= i < T. O(1).
static u64 block(u64 i) { return mod(run(B * i - B, B - 1) * (B * i)); }

// Extends F to hold index i. Needs i < T. O(entries added).
static void grow_f(u64 i) {
  if (nf == 0) F[0] = 1, nf = 1;
  for (; nf <= i; ++nf) F[nf] = std::uint32_t(mod(F[nf - 1] * block(nf)));
}

// Extends G to hold index i: one inverse of F[i], then down to ng by G[k - 1] = G[k] * block(k).
// Needs i < T. O(entries added + log M).
static void grow_g(u64 i) {
  if (i < ng) return;
  grow_f(i);
  G[i] = std::uint32_t(inverse(F[i]));
  for (u64 k = i; k > ng; --k) G[k - 1] = std::uint32_t(mod(G[k] * block(k)));
  ng = i + 1;
}

// n! mod M, 1 for n <= 0, 0 for n >= M. O(1) once the tables hold the entry it reads.
static u64 fact(long long n) {
  if (n <= 0) return 1;
  if (u64(n) >= M) return 0;
  if (u64(n) <= H) {
    const u64 i = u64(n) / B;
    return grow_f(i), mod(F[i] * run(B * i, u64(n) - B * i));
  }
  // With j = M - 1 - n: (M - 1)! = n! * (n + 1)...(M - 1) = n! * (-1)^j * j! = -1, and j has
  // the parity of n (M - 1 is even), so n! = (-1)^(n + 1) / j!, and 1 / j! = G[i] times
  // (j + 1)...(8i) for the least 8i >= j.
  const u64 j = M - 1 - u64(n), i = (j + B - 1) / B;
  grow_g(i);
  const u64 r = mod(G[i] * run(j, B * i - j));
  return n & 1 ? r : M - r;
}

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  for (int n; io::in.number(n);) io::out.line(fact(n));
}
