// The storage of the double-precision route and its two inner loops: a row of the last level
// valued on given totals (exact_row) and every choice of a few levels valued without bounds
// (exact_all). Exact only when every total and product is an integer below 2^53 in magnitude,
// which exact (exact.hpp) checks before it stages a case here. Cost: one product per choice
// valued. Checked by tests/typed_pick/routes_test.cpp and prune_test.cpp's shallow cases.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "typed_pick/walk.hpp"

namespace typed_pick::detail {

// Two doubles, or two unsigned 64-bit integers, as one value of the compiler's vector extensions:
// an SSE2 register on x86-64 and a plain pair where there is none, so one source serves every
// machine and every test runs it. Arithmetic and comparisons act lane by lane; a cast between
// the two reinterprets the bits.
using f64x2 = double __attribute__((vector_size(16)));
using u64x2 = std::uint64_t __attribute__((vector_size(16)));
inline f64x2 load2(const double* p) {
  f64x2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store2(double* p, f64x2 v) { std::memcpy(p, &v, sizeof v); }
inline f64x2 max2(f64x2 a, f64x2 b) { return a > b ? a : b; }
inline f64x2 min2(f64x2 a, f64x2 b) { return a < b ? a : b; }

// The exact walk: every choice valued in double precision, which is exact when the totals are
// small enough (see exact). Its storage holds each level's candidates as doubles, coordinate j
// of candidate r of level i at d[j][off + r] (off the level's offset), each level padded to an
// even count with a copy of its first candidate (a copy leaves the largest value as it is), and
// the weighted sum of each candidate's attributes at wa[off + r]; and, for the walks without
// bounds, the tables of exact_all.
constexpr double exact_attr = 0x1p40;  // largest magnitude of an attribute or a start total
constexpr double exact_max = 0x1p53;   // every integer of smaller magnitude is a double
constexpr int exact_cap = int(exact_below) + 2 * W;  // fewer than exact_below + W candidates
constexpr int exact_small = 128;  // up to this many choices every one is valued, without bounds
struct exact_store {
  alignas(16) double d[4][exact_cap];
  alignas(16) double wa[exact_cap];
  alignas(16) double p[4][2 * exact_small];  // sums of the candidates of the last two levels
  double h[exact_small / 2][4];              // the totals of each choice of the other levels
};
inline exact_store xs;

// Largest of best and the values of the totals x + (v0[i], v1[i], v2[i], v3[i]) over i in
// [0, n), n even. Needs every such value, and the products of its first two and last two
// totals, exact.
inline double exact_row(const double (&x)[4], const double* v0, const double* v1, const double* v2,
                        const double* v3, int n, double best) {
  const f64x2 x0 = {x[0], x[0]}, x1 = {x[1], x[1]}, x2 = {x[2], x[2]}, x3 = {x[3], x[3]};
  f64x2 b = {best, best};
  for (int i = 0; i < n; i += 2)
    b = max2(b, (x0 + load2(v0 + i)) * (x1 + load2(v1 + i)) *
                    ((x2 + load2(v2 + i)) * (x3 + load2(v3 + i))));
  return std::max(b[0], b[1]);
}

// The largest value, or 0 when all are negative, of every choice of one candidate per level
// multi[0 .. q - 1] (q >= 1, at most exact_small choices; levels staged as exact describes,
// level i holding cnt[i] candidates from off[i]) on the totals x, all of them exact. The last
// two levels are combined into a table of their sums (in xs.p; of an even count, the last level
// being padded), the others into a table of totals (xs.h), and every pair of entries is valued.
// O(choices).
inline double exact_all(const int* cnt, const int* off, const int* multi, int q,
                        const double (&x)[4]) {
  const double* v[4];
  int n;  // entries of the table of sums, even
  if (q == 1) {
    for (int j = 0; j < 4; ++j) v[j] = xs.d[j] + off[multi[0]];
    n = off[multi[0] + 1] - off[multi[0]];
  } else {
    const int ia = multi[q - 2], ib = multi[q - 1], nb = off[ib + 1] - off[ib];
    n = 0;
    const double* const b0 = xs.d[0] + off[ib];
    const double* const b1 = xs.d[1] + off[ib];
    const double* const b2 = xs.d[2] + off[ib];
    const double* const b3 = xs.d[3] + off[ib];
    for (int a = off[ia]; a != off[ia] + cnt[ia]; ++a, n += nb) {
      const f64x2 a0 = {xs.d[0][a], xs.d[0][a]}, a1 = {xs.d[1][a], xs.d[1][a]};
      const f64x2 a2 = {xs.d[2][a], xs.d[2][a]}, a3 = {xs.d[3][a], xs.d[3][a]};
      for (int r = 0; r < nb; r += 2) {
        store2(xs.p[0] + n + r, a0 + load2(b0 + r)), store2(xs.p[1] + n + r, a1 + load2(b1 + r));
        store2(xs.p[2] + n + r, a2 + load2(b2 + r)), store2(xs.p[3] + n + r, a3 + load2(b3 + r));
      }
    }
    for (int j = 0; j < 4; ++j) v[j] = xs.p[j];
  }
  int h = 1;  // entries of the table of totals
  for (int j = 0; j < 4; ++j) xs.h[0][j] = x[j];
  for (int l = 0; l < q - 2; ++l) {
    const int o = off[multi[l]], c = cnt[multi[l]];
    for (int e = h - 1; e >= 0; --e) {  // entry e becomes entries e c .. e c + c - 1
      const double y[4] = {xs.h[e][0], xs.h[e][1], xs.h[e][2], xs.h[e][3]};
      for (int r = c - 1; r >= 0; --r)
        for (int j = 0; j < 4; ++j) xs.h[e * c + r][j] = y[j] + xs.d[j][o + r];
    }
    h *= c;
  }
  double best = 0;
  for (int e = 0; e < h; ++e) best = exact_row(xs.h[e], v[0], v[1], v[2], v[3], n, best);
  return best;
}

}  // namespace typed_pick::detail
