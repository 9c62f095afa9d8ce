// The storage of the double-precision route and its two inner loops: a row of the last level
// valued on given totals (exact_row) and every choice of a few levels valued without bounds
// (exact_all). Exact only when every total and product is an integer below 2^53 in magnitude,
// which exact (exact.hpp) checks before it stages a case here. Cost: one product per choice
// valued. Checked by tests/typed_pick/routes_test.cpp and prune_test.cpp's shallow cases.
#pragma once
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "typed_pick/walk.hpp"

namespace typed_pick::detail {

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
#if defined(__SSE2__)
  const __m128d x0 = _mm_set1_pd(x[0]), x1 = _mm_set1_pd(x[1]);
  const __m128d x2 = _mm_set1_pd(x[2]), x3 = _mm_set1_pd(x[3]);
  auto value = [&](int i) {
    const __m128d a =
        _mm_mul_pd(_mm_add_pd(x0, _mm_load_pd(v0 + i)), _mm_add_pd(x1, _mm_load_pd(v1 + i)));
    const __m128d b =
        _mm_mul_pd(_mm_add_pd(x2, _mm_load_pd(v2 + i)), _mm_add_pd(x3, _mm_load_pd(v3 + i)));
    return _mm_mul_pd(a, b);
  };
  __m128d b0 = _mm_set1_pd(best);
  for (int i = 0; i < n; i += 2) b0 = _mm_max_pd(b0, value(i));
  return std::max(_mm_cvtsd_f64(b0), _mm_cvtsd_f64(_mm_unpackhi_pd(b0, b0)));
#else
  for (int i = 0; i < n; ++i)
    best = std::max(best, (x[0] + v0[i]) * (x[1] + v1[i]) * ((x[2] + v2[i]) * (x[3] + v3[i])));
  return best;
#endif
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
#if defined(__SSE2__)
      const __m128d a0 = _mm_set1_pd(xs.d[0][a]), a1 = _mm_set1_pd(xs.d[1][a]);
      const __m128d a2 = _mm_set1_pd(xs.d[2][a]), a3 = _mm_set1_pd(xs.d[3][a]);
      for (int r = 0; r < nb; r += 2) {
        _mm_store_pd(xs.p[0] + n + r, _mm_add_pd(a0, _mm_load_pd(b0 + r)));
        _mm_store_pd(xs.p[1] + n + r, _mm_add_pd(a1, _mm_load_pd(b1 + r)));
        _mm_store_pd(xs.p[2] + n + r, _mm_add_pd(a2, _mm_load_pd(b2 + r)));
        _mm_store_pd(xs.p[3] + n + r, _mm_add_pd(a3, _mm_load_pd(b3 + r)));
      }
#else
      for (int r = 0; r < nb; ++r) {
        xs.p[0][n + r] = xs.d[0][a] + b0[r], xs.p[1][n + r] = xs.d[1][a] + b1[r];
        xs.p[2][n + r] = xs.d[2][a] + b2[r], xs.p[3][n + r] = xs.d[3][a] + b3[r];
      }
#endif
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
