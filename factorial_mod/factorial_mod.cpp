// factorial_mod: reads integers until end of input (or a token that is not an in-range 32-bit
// integer) and prints n! modulo the prime M = 1000003 for each ("%lld\n"), 1 for n <= 0, 0 for
// n >= M (M is then a factor). The run keeps a table of k! mod M for k up to the largest k it
// has needed, never beyond H = (M - 1) / 2: n <= H reads n! from it; above H, Wilson's theorem
// gives n! from (M - 1 - n)!, whose inverse a second table keeps.
// Cost: O(1) per number plus O(largest k needed) for the whole run; memory grows with that k,
// at most two tables of H + 1 32-bit entries (4 MB). Checked in tests/factorial_mod.
#include <algorithm>
#include <cstdint>

#include "common/input.hpp"
#include "common/output.hpp"
#include "common/pages.hpp"

using u64 = std::uint64_t;

constexpr u64 M = 1000003, H = (M - 1) / 2;

// f[k] = k! mod M for k < nf; g[k] = the inverse of f[k] for k < ng, ng <= nf. Both start in
// static arrays of S entries, of which a run of small numbers touches only the first pages, and
// move to one block of huge pages once f must go past S: for the large tables, the 4 KiB page
// faults and the address translation misses of the lookups cost more than two 2 MiB pages.
constexpr u64 S = 1 << 16;
static std::uint32_t f0[S], g0[S], *f = f0, *g = g0;
static pages::block<std::uint32_t> big;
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

// Writes t[D * i] = p * x * (x + D) * ... * (x + D * i) mod M for 0 <= i < len, D = 1 or -1.
// Needs p < M and every factor in 1..M - 1. Eight lanes take consecutive eighths of the
// factors: first each lane's running product, then each lane times the product of all before
// it, so neither pass waits on one long chain of dependent multiplications and reductions. O(len).
template <int D>
static void products(std::uint32_t* t, u64 x, u64 len, u64 p) {
  constexpr u64 K = 8;
  const u64 c = len / K;
  auto at = [t](u64 m) -> std::uint32_t& { return D > 0 ? t[m] : *(t - m); };
  auto factor = [x](u64 m) { return D > 0 ? x + m : x - m; };
  if (c) {
    u64 q[K] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (u64 i = 0; i < c; ++i)
      for (u64 j = 0; j < K; ++j)
        at(j * c + i) = std::uint32_t(q[j] = mod(q[j] * factor(j * c + i)));
    for (u64 j = 0; j < K; ++j) {
      for (u64 m = j * c; m < j * c + c; ++m) at(m) = std::uint32_t(mod(at(m) * p));
      p = mod(p * q[j]);
    }
  }
  for (u64 m = K * c; m < len; ++m) at(m) = std::uint32_t(p = mod(p * factor(m)));
}

// Extends f to hold k!. Needs k <= H. O(entries added).
static void grow_f(u64 k) {
  if (nf == 0) f[0] = 1, nf = 1;
  if (k < nf) return;
  if (k >= S && !big) {
    big = pages::huge<std::uint32_t>(2 * (H + 1));
    f = big.get(), g = f + H + 1;
    std::copy_n(f0, nf, f), std::copy_n(g0, ng, g);
  }
  products<1>(f + nf, nf, k + 1 - nf, f[nf - 1]);
  nf = k + 1;
}

// Extends g to hold the inverse of k!: one inverse of k!, then down to ng by
// ((j - 1)!)^-1 = (j!)^-1 * j. Needs k <= H. O(entries added + log M).
static void grow_g(u64 k) {
  if (k < ng) return;
  grow_f(k);
  g[k] = std::uint32_t(inverse(f[k]));
  if (k > ng) products<-1>(g + k - 1, k, k - ng, g[k]);
  ng = k + 1;
}

// n! mod M, 1 for n <= 0, 0 for n >= M. O(1) once the tables hold the entry it reads.
static u64 fact(long long n) {
  if (n <= 0) return 1;
  if (u64(n) >= M) return 0;
  if (u64(n) <= H) return grow_f(u64(n)), f[n];
  // With j = M - 1 - n: (M - 1)! = n! * (n + 1)...(M - 1) = n! * (-1)^j * j! = -1, and j has
  // the parity of n (M - 1 is even), so n! = (-1)^(n + 1) / j!.
  const u64 j = M - 1 - u64(n);
  grow_g(j);
  return n & 1 ? g[j] : M - g[j];
}

int main() {
  for (int n; io::in.number(n);) io::out.line(fact(n));
}
