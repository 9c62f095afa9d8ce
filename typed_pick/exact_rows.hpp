// The storage of the double-precision route and its kernels: the levels' candidates staged as
// doubles with their boxes and weighted sums (stage), a row of the last level valued on given
// totals (row), the candidates of a level whose bound lets them be tried (pass), the bounded
// walk of two or three levels written out with those inlined (bound3), and every choice of a few
// levels valued without bounds (all3 on up to three levels from registers, exact_all through a
// table on more). One set of kernels per vector unit (AVX-512, AVX2, portable), chosen once at
// start-up (exact_k); the portable set serves every processor.
// Exact only when every total and product is an integer below 2^53 in magnitude, which exact
// (exact.hpp) checks before it values anything. Cost: O(1) per candidate staged, one product per
// choice valued. Checked by tests/typed_pick/routes_test.cpp (every set this processor runs, in
// process) and prune_test.cpp.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/cpu.hpp"
#include "typed_pick/walk.hpp"

namespace typed_pick::detail {

// Two doubles, or two unsigned 64-bit integers, as one value of the compiler's vector extensions:
// an SSE2 register on x86-64 and a plain pair where there is none, so the portable kernels have
// one source for every machine. Arithmetic and comparisons act lane by lane; a cast between the
// two reinterprets the bits.
using f64x2 = double __attribute__((vector_size(16)));
using u64x2 = std::uint64_t __attribute__((vector_size(16)));
inline f64x2 load2(const double* p) {
  f64x2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline f64x2 max2(f64x2 a, f64x2 b) { return a > b ? a : b; }
inline f64x2 min2(f64x2 a, f64x2 b) { return a < b ? a : b; }

// The staged levels: coordinate j of candidate r of a level at d[j][o + r], o the level's offset
// (a multiple of the kernel set's pad), its weighted sum w . a at wa[o + r] (where stage sets
// it: see there); each level padded to a multiple of pad slots, the last level's pad slots with
// copies of its candidates (a copy leaves every largest value and bound as it is), the others'
// with anything (only their first num slots are read). h is the table of exact_all.
constexpr double exact_attr = 0x1p40;  // largest magnitude of an attribute or a start total
constexpr double exact_max = 0x1p53;   // every integer of smaller magnitude is a double
constexpr int exact_lanes = 4;         // the largest pad of a kernel set
constexpr int exact_cap = int(exact_below) + exact_lanes * W;  // levels of >= 2, with pads
constexpr int exact_small = 128;  // up to this many choices every one is valued, without bounds
struct exact_store {
  alignas(64) double d[4][exact_cap];
  alignas(64) double wa[exact_cap];
  double h[exact_small / 2][4];  // the totals of each choice of the levels but the last
};
inline exact_store xs;

// The test of the double-precision route on the totals' ranges [lo_j, hi_j] of a case: the
// product of M_j = max(|lo_j|, |hi_j|, 1) below 2^53, computed in double (a product that reaches
// 2^53 can round, but only to a value >= 2^53, so the test never passes wrongly).
inline bool products_exact(const double (&lo)[4], const double (&hi)[4]) {
  double m = 1;
  for (int j = 0; j < 4; ++j) m *= std::max({-lo[j], hi[j], 1.0});
  return m < exact_max;
}

// What staging gathers over the levels, per coordinate: the sums of their least attributes
// (lo), of their largest ones (hi), and of the larger magnitude of the two (mag).
struct level_sums {
  double lo[4], hi[4], mag[4];
};

// The kernels of one vector unit.
// stage: stages the levels l < q, level l the c[l] >= 2 records whose attributes (four i64)
// start at p[l], p[l] + stride, ..., into xs at offset off[l] (a multiple of pad, the levels in
// ascending order); sets *t to the sums of the levels' boxes (not reading it); when bounded
// (the search will bound), also gm[l] to each level's largest weighted sum w . a and, for each
// level but the last, the weighted sums into xs.wa and top[l] to a candidate (an index below
// c[l]) that has the largest: what a bounded search reads (it only values the last level, by
// row); what is not set is left unspecified (all3 and exact_all read none of it); false, with
// all of these left unspecified, when an attribute lies outside [-2^40, 2^40).
// O(sum of c[l]).
// row: the largest of best and the values of the totals y + (v0[i], v1[i], v2[i], v3[i]) over
// i in [0, n), n a multiple of pad, and y each of the nx totals x[4e .. 4e + 3]; needs every
// such value, and the products of its first two and last two totals, exact. O(nx n).
// pass: bit i set when max(base + wa[i], 0)^4 > theta, for i in [0, n), n <= 64; reads wa up to
// the next multiple of pad past n. O(n).
// bound3: exact's bounded search of q = 2 or 3 staged levels, as in (in its terms), returning
// the largest value found, at least 0; nullptr in a set that leaves it to exact's own walk.
// all3: the largest of 0 and the values of every choice of one candidate per staged level l < q
// (1 <= q <= 3; level l cnt[l] candidates from off[l], padded to np[l] slots) on the totals x,
// all of them exact (see exact). O(choices).
// The terms of exact's bounded search that bound3 takes: the start totals x, their weighted sum
// wx, the error allowance err, neg and scale, per staged level l < q its offset, candidate count,
// padded count and a candidate of its largest weighted sum, and g[l] the sum of the largest
// weighted sums of the levels from l on (g[q] = 0).
struct bound_in {
  double x[4], wx, err, neg, scale;
  const double* g;
  const int *off, *num, *np, *top;
  int q;
};

// The state of a bounded search: the best value so far and theta, the threshold a subtree's
// bound must pass (exact states the rule). Starts at best 0, theta 0 when neg <= 0, else -1
// (which skips nothing).
struct bound_state {
  double best, theta;
  explicit bound_state(const bound_in& in) : best(0), theta(in.neg <= 0 ? 0.0 : -1.0) {}
};
// Raises st.best to v, and theta with it once neg no longer exceeds the best.
[[gnu::always_inline]] inline void raise_to(bound_state& st, const bound_in& in, double v) {
  if (v <= st.best) return;
  st.best = v;
  if (in.neg <= v) st.theta = v * in.scale;
}
// Whether a subtree whose weighted sums total t (err included) must be tried:
// max(t, 0)^4 > theta.
[[gnu::always_inline]] inline bool hopeful(double t, double theta) {
  const double u = std::max(t, 0.0), u2 = u * u;
  return u2 * u2 > theta;
}

struct exact_kernels {
  int pad;  // a power of 2, at most exact_lanes
  bool (*stage)(const char* const* p, std::size_t stride, const int* c, const int* off, int q,
                const double* w, bool bounded, level_sums* t, double* gm, int* top);
  double (*row)(const double* x, int nx, const double* v0, const double* v1, const double* v2,
                const double* v3, int n, double best);
  std::uint64_t (*pass)(double base, double theta, const double* wa, int n);
  double (*bound3)(const bound_in& in);
  double (*all3)(const double (&x)[4], const int* off, const int* cnt, const int* np, int q);
};

// all3 for the vector V of N doubles (a kernel set's pad), inlined into each set's own: the
// last level is valued N candidates a vector, on the totals of each pair of a candidate of
// each earlier level (a level short of three is one candidate of zeros), from registers: the
// vectors x + (the last level's slots) once per N slots, plus a candidate of the first level
// once per pair loop, plus one of the second for each pair. The totals are formed as
// ((x_j + c_j) + a_j) + b_j, every partial sum an integer below 2^46 in magnitude, and valued as
// (t_0 t_1)(t_2 t_3), as row does: exact under exact's test. Two maxima in turn, so that the
// chain of maxima is half as long.
inline constexpr double exact_zero[1] = {0};  // a level of one candidate of zeros, any coordinate
template <class V, int N>
[[gnu::always_inline]] inline double all3_with(const double (&x)[4], const int* off, const int* cnt,
                                               const int* np, int q) {
  const double* a[4] = {exact_zero, exact_zero, exact_zero, exact_zero};
  const double* b[4] = {exact_zero, exact_zero, exact_zero, exact_zero};
  const double* c[4];
  int na = 1, nb = 1;
  const int oc = off[q - 1], nc = np[q - 1];
  for (int j = 0; j < 4; ++j) {
    c[j] = xs.d[j] + oc;
    if (q == 3) a[j] = xs.d[j] + off[0];
    if (q >= 2) b[j] = xs.d[j] + off[q - 2];
  }
  if (q == 3) na = cnt[0];
  if (q >= 2) nb = cnt[q - 2];
  V best0 = V{} + 0.0, best1 = best0;  // a vector and a scalar: the scalar in every lane
  for (int k = 0; k < nc; k += N) {
    // slot k of the last level, a multiple of N from a multiple of the pad: aligned to V
    const V xc[4] = {
        *reinterpret_cast<const V*>(c[0] + k) + x[0], *reinterpret_cast<const V*>(c[1] + k) + x[1],
        *reinterpret_cast<const V*>(c[2] + k) + x[2], *reinterpret_cast<const V*>(c[3] + k) + x[3]};
    for (int i = 0; i < na; ++i) {
      const V xa[4] = {xc[0] + a[0][i], xc[1] + a[1][i], xc[2] + a[2][i], xc[3] + a[3][i]};
      int m = 0;
      for (; m + 1 < nb; m += 2) {
        const V u0 = xa[0] + b[0][m], u1 = xa[1] + b[1][m];
        const V u2 = xa[2] + b[2][m], u3 = xa[3] + b[3][m];
        const V v0 = xa[0] + b[0][m + 1], v1 = xa[1] + b[1][m + 1];
        const V v2 = xa[2] + b[2][m + 1], v3 = xa[3] + b[3][m + 1];
        const V pu = (u0 * u1) * (u2 * u3), pv = (v0 * v1) * (v2 * v3);
        best0 = pu > best0 ? pu : best0, best1 = pv > best1 ? pv : best1;
      }
      if (m < nb) {
        const V u0 = xa[0] + b[0][m], u1 = xa[1] + b[1][m];
        const V u2 = xa[2] + b[2][m], u3 = xa[3] + b[3][m];
        const V pu = (u0 * u1) * (u2 * u3);
        best0 = pu > best0 ? pu : best0;
      }
    }
  }
  best0 = best1 > best0 ? best1 : best0;
  double r = best0[0];
  for (int i = 1; i < N; ++i) r = std::max(r, best0[i]);
  return r;
}
inline double all3_portable(const double (&x)[4], const int* off, const int* cnt, const int* np,
                            int q) {
  return all3_with<f64x2, 2>(x, off, cnt, np, q);
}

// stage for any pad: two coordinates at a time. a + 2^40 is below 2^41 exactly when a lies in
// [-2^40, 2^40); its high bits are gathered in range. Adding the bits of 1.5 * 2^52 to an
// integer of magnitude < 2^51 gives the bits of the double 1.5 * 2^52 + a, so subtracting that
// constant converts exactly (SSE2 has no conversion of 64-bit integers).
inline int stage_portable(const char* p, std::size_t stride, int c, const double* w, int o, int pad,
                          level_sums* t, double* gm) {
  constexpr std::uint64_t b40 = std::uint64_t(1) << 40, m = 0x4338000000000000 - b40;
  const u64x2 bias = {b40, b40}, magic = {m, m};
  const f64x2 big = {0x1.8p52, 0x1.8p52}, w01 = {w[0], w[1]}, w23 = {w[2], w[3]};
  f64x2 mn01 = {HUGE_VAL, HUGE_VAL}, mn23 = mn01, mx01 = -mn01, mx23 = mx01;
  u64x2 range = {0, 0};
  double gv = -HUGE_VAL;
  int gi = 0;
  for (int r = 0; r < c; ++r, p += stride) {
    u64x2 u01, u23;
    std::memcpy(&u01, p, sizeof u01);
    std::memcpy(&u23, p + sizeof u01, sizeof u23);
    u01 += bias, u23 += bias, range |= u01 | u23;
    const f64x2 d01 = f64x2(u01 + magic) - big, d23 = f64x2(u23 + magic) - big;
    xs.d[0][o + r] = d01[0], xs.d[1][o + r] = d01[1];
    xs.d[2][o + r] = d23[0], xs.d[3][o + r] = d23[1];
    mn01 = min2(mn01, d01), mn23 = min2(mn23, d23);
    mx01 = max2(mx01, d01), mx23 = max2(mx23, d23);
    const f64x2 v = w01 * d01 + w23 * d23;
    const double wa = v[0] + v[1];
    xs.wa[o + r] = wa;
    gi = wa > gv ? r : gi, gv = wa > gv ? wa : gv;
  }
  if ((range[0] | range[1]) >> 41 != 0) return -1;
  for (int r = c; (r & (pad - 1)) != 0; ++r) {
    for (int j = 0; j < 4; ++j) xs.d[j][o + r] = xs.d[j][o];
    xs.wa[o + r] = xs.wa[o];
  }
  const double mn[4] = {mn01[0], mn01[1], mn23[0], mn23[1]};
  const double mx[4] = {mx01[0], mx01[1], mx23[0], mx23[1]};
  for (int j = 0; j < 4; ++j)
    t->lo[j] += mn[j], t->hi[j] += mx[j], t->mag[j] += std::max(-mn[j], mx[j]);
  *gm = gv;
  return gi;
}
inline bool stage_2(const char* const* p, std::size_t stride, const int* c, const int* off, int q,
                    const double* w, bool, level_sums* t, double* gm, int* top) {
  *t = {};
  for (int l = 0; l < q; ++l)
    if ((top[l] = stage_portable(p[l], stride, c[l], w, off[l], 2, t, gm + l)) < 0) return false;
  return true;
}

inline double row_portable(const double* x, int nx, const double* v0, const double* v1,
                           const double* v2, const double* v3, int n, double best) {
  f64x2 b = {best, best};
  for (const double* const xe = x + 4 * nx; x != xe; x += 4) {
    const f64x2 x0 = {x[0], x[0]}, x1 = {x[1], x[1]}, x2 = {x[2], x[2]}, x3 = {x[3], x[3]};
    for (int i = 0; i < n; i += 2)
      b = max2(b, (x0 + load2(v0 + i)) * (x1 + load2(v1 + i)) *
                      ((x2 + load2(v2 + i)) * (x3 + load2(v3 + i))));
  }
  return std::max(b[0], b[1]);
}

inline std::uint64_t pass_portable(double base, double theta, const double* wa, int n) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  // Kept in intrinsics: the compiler's vector extensions have no form of movemask, and
  // extracting the lanes one by one measured 5% slower on bounded cases.
  const __m128d bv = _mm_set1_pd(base), th = _mm_set1_pd(theta);
  for (int r = 0; r < n; r += 2) {
    const __m128d u = _mm_max_pd(_mm_add_pd(bv, _mm_loadu_pd(wa + r)), _mm_setzero_pd());
    const __m128d u2 = _mm_mul_pd(u, u);
    bits |= std::uint64_t(_mm_movemask_pd(_mm_cmpgt_pd(_mm_mul_pd(u2, u2), th))) << r;
  }
#else
  for (int r = 0; r < n; ++r) {
    const double u = std::max(base + wa[r], 0.0), u2 = u * u;
    bits |= std::uint64_t(u2 * u2 > theta) << r;
  }
#endif
  return n < 64 ? bits & ((std::uint64_t(1) << n) - 1) : bits;
}

inline constexpr exact_kernels exact_portable = {2,       stage_2,      row_portable, pass_portable,
                                                 nullptr, all3_portable};

#if defined(__x86_64__)
#define SUITE_EXACT_AVX2 gnu::target("avx2,bmi2,popcnt")

// The range test and exact conversion of four 64-bit integers a in AVX2, which has no conversion
// of them: u = a + 2^40 lies in [0, 2^41) exactly when a lies in [-2^40, 2^40), so or-ing every
// u into range and testing its high bits (biased_in_range) is the range test; adding the bits of
// 1.5 * 2^52 - 2^40 to u gives the bits of the double 1.5 * 2^52 + a, exact for |a| < 2^51, so
// subtracting 1.5 * 2^52 converts.
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline __m256d biased_to_double(__m256i a,
                                                                         __m256i& range) {
  constexpr long long b40 = 1LL << 40, m = 0x4338000000000000 - b40;
  const __m256i u = _mm256_add_epi64(a, _mm256_set1_epi64x(b40));
  range = _mm256_or_si256(range, u);
  return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(u, _mm256_set1_epi64x(m))),
                       _mm256_set1_pd(0x1.8p52));
}
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline bool biased_in_range(__m256i range) {
  return _mm256_testz_si256(range, _mm256_set1_epi64x(~((1LL << 41) - 1))) != 0;
}

// The steps that the AVX2 and AVX-512 staging share, inlined into both (AVX-512 includes AVX2).
// How much of a level stage keeps, by how the search reads it: its box and staged copy alone
// (every choice valued: all3 and exact_all read nothing else); also its largest weighted sum (the
// last level of a bounded search, whose candidates are valued by row, never passed); also every
// candidate's weighted sum, stored, and a candidate that has the largest (the other levels of a
// bounded search). Skipping what is not read measured 5 to 10% off the ranked program's search
// on the 20000 x 50 bench input (box only) and about 3% off the plain one's (the last level).
enum stage_mode { box_only, with_max, with_sums };

// Four converted records d[0, 4) (one coordinate a lane) transposed into one vector per
// coordinate and stored as candidates i .. i + 3 of xs.d (i any slot); from with_max on,
// their weighted sums w . a are returned (else any vector), with with_sums also stored at
// xs.wa + i.
// With window, the four are stored twice: first at the aligned slot j, then at slot i (any),
// which may overlap the first copy and wins where it does.
template <stage_mode mode, bool window = false>
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline __m256d put4_avx2(const __m256d (&d)[4], int i,
                                                                  const __m256d (&w)[4],
                                                                  int j = 0) {
  const __m256d t0 = _mm256_unpacklo_pd(d[0], d[1]), t1 = _mm256_unpackhi_pd(d[0], d[1]);
  const __m256d t2 = _mm256_unpacklo_pd(d[2], d[3]), t3 = _mm256_unpackhi_pd(d[2], d[3]);
  const __m256d c[4] = {_mm256_permute2f128_pd(t0, t2, 0x20), _mm256_permute2f128_pd(t1, t3, 0x20),
                        _mm256_permute2f128_pd(t0, t2, 0x31), _mm256_permute2f128_pd(t1, t3, 0x31)};
  for (int k = 0; k < 4; ++k) {
    if constexpr (window) _mm256_store_pd(xs.d[k] + j, c[k]);
    _mm256_storeu_pd(xs.d[k] + i, c[k]);
  }
  if constexpr (mode == box_only) return c[0];
  const __m256d wa =
      _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(w[0], c[0]), _mm256_mul_pd(w[1], c[1])),
                    _mm256_add_pd(_mm256_mul_pd(w[2], c[2]), _mm256_mul_pd(w[3], c[3])));
  if constexpr (mode == with_sums) {
    if constexpr (window) _mm256_store_pd(xs.wa + j, wa);
    _mm256_storeu_pd(xs.wa + i, wa);
  }
  return wa;
}

// The end of a level whose box is [mn, mx] (one coordinate a lane) and whose lanes hold the
// largest weighted sums gv at the slots gi: the box added to lo, hi and mag; from with_max on,
// the level's largest weighted sum into *gm; with with_sums, a slot that holds it into *top.
// What the mode does not set is not read.
template <stage_mode mode>
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline void close_level_avx2(__m256d mn, __m256d mx,
                                                                      __m256d gv, __m256i gi,
                                                                      __m256d& lo, __m256d& hi,
                                                                      __m256d& mag, double* gm,
                                                                      int* top) {
  lo = _mm256_add_pd(lo, mn), hi = _mm256_add_pd(hi, mx);
  mag = _mm256_add_pd(mag, _mm256_max_pd(_mm256_sub_pd(_mm256_setzero_pd(), mn), mx));
  if constexpr (mode == box_only) return;
  __m256d g = _mm256_max_pd(gv, _mm256_permute4x64_pd(gv, 0x4e));
  g = _mm256_max_pd(g, _mm256_permute_pd(g, 0x5));
  *gm = _mm256_cvtsd_f64(g);
  if constexpr (mode == with_sums) {
    alignas(32) std::int64_t slot[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(slot), gi);
    *top = int(slot[__builtin_ctz(unsigned(_mm256_movemask_pd(_mm256_cmp_pd(gv, g, _CMP_EQ_OQ))))]);
  }
}

// The mode in which stage takes level l of q: box_only unless bounded; else with_sums but the
// last level, which takes with_max; and whether it is the last level (last), whose pad slots
// row and all3 value, while only the first num slots of the others are ever read. Two branches
// per level, which repeat from case to case.
#define SUITE_EXACT_BY_MODE(...)               \
  do {                                         \
    if (l + 1 < q) {                           \
      constexpr bool last = false;             \
      if (!bounded) {                          \
        constexpr stage_mode mode = box_only;  \
        __VA_ARGS__;                           \
      } else {                                 \
        constexpr stage_mode mode = with_sums; \
        __VA_ARGS__;                           \
      }                                        \
    } else {                                   \
      constexpr bool last = true;              \
      if (!bounded) {                          \
        constexpr stage_mode mode = box_only;  \
        __VA_ARGS__;                           \
      } else {                                 \
        constexpr stage_mode mode = with_max;  \
        __VA_ARGS__;                           \
      }                                        \
    }                                          \
  } while (0)

// Four records taken into a level's state for stage_avx2, as take4_avx512 below, but without a
// conversion of 64-bit integers: the range test and the exact conversion of stage_portable
// (bias, magic number) on four attributes at a time, the bits of every attribute plus 2^40
// gathered into range.
template <stage_mode mode, bool window>
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline void take4_avx2(const char* const (&a)[4], int i,
                                                                int j, __m256i at,
                                                                const __m256d (&wv)[4], __m256d& mn,
                                                                __m256d& mx, __m256d& gv,
                                                                __m256i& gi, __m256i& range) {
  __m256d d[4];
  for (int k = 0; k < 4; ++k) {
    d[k] = biased_to_double(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(a[k] + 16),
                                                reinterpret_cast<const __m128i*>(a[k])),
                            range);
    mn = _mm256_min_pd(mn, d[k]), mx = _mm256_max_pd(mx, d[k]);
  }
  const __m256d wa = put4_avx2<mode, window>(d, i, wv, j);
  if constexpr (mode == with_max) gv = _mm256_max_pd(gv, wa);
  if constexpr (mode == with_sums) {
    gi = _mm256_blendv_epi8(gi, at, _mm256_castpd_si256(_mm256_cmp_pd(wa, gv, _CMP_GT_OQ)));
    gv = _mm256_max_pd(gv, wa);
  }
}

// One level of stage_avx2, as level_avx512 below, by take4_avx2. The two walks are written
// apart: one shared walk would be compiled for AVX2, and could not inline take4_avx512.
template <stage_mode mode, bool last>
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline void level_avx2(
    const char* p, std::size_t stride, int c, int o, const __m256d (&wv)[4], __m256d& lo,
    __m256d& hi, __m256d& mag, __m256i& range, double* gm, int* top) {
  const __m256i iota = _mm256_setr_epi64x(0, 1, 2, 3);
  __m256d mn = _mm256_set1_pd(HUGE_VAL), mx = _mm256_set1_pd(-HUGE_VAL), gv = mx;
  __m256i gi = _mm256_setzero_si256();  // per lane, the slot of its largest weighted sum
  const std::size_t s = stride;
  if (c >= 4) [[likely]] {
    const int f = (c - 1) & -4;  // the groups before the last
    const char* e = p;
    for (int r = 0; r < f; r += 4, e += 4 * s) {
      const char* const a[4] = {e, e + s, e + 2 * s, e + 3 * s};
      take4_avx2<mode, false>(a, o + r, 0, _mm256_add_epi64(iota, _mm256_set1_epi64x(r)), wv, mn,
                              mx, gv, gi, range);
    }
    const char* const l = p + s * std::size_t(c - 4);
    const char* const a[4] = {l, l + s, l + 2 * s, l + 3 * s};
    take4_avx2<mode, last>(a, o + c - 4, o + f, _mm256_add_epi64(iota, _mm256_set1_epi64x(c - 4)),
                           wv, mn, mx, gv, gi, range);
  } else {
    const char* const a[4] = {p, p + s, c > 2 ? p + 2 * s : p, p};
    const __m256i at = _mm256_and_si256(iota, _mm256_cmpgt_epi64(_mm256_set1_epi64x(c), iota));
    take4_avx2<mode, false>(a, o, 0, at, wv, mn, mx, gv, gi, range);
  }
  close_level_avx2<mode>(mn, mx, gv, gi, lo, hi, mag, gm, top);
}

// stage in 256-bit lanes without a conversion of 64-bit integers, a level at a time by
// level_avx2; otherwise as stage_avx512 below.
[[SUITE_EXACT_AVX2]] inline bool stage_avx2(const char* const* ps, std::size_t stride,
                                            const int* cs, const int* off, int q, const double* w,
                                            bool bounded, level_sums* t, double* gm, int* top) {
  const __m256d wv[4] = {_mm256_set1_pd(w[0]), _mm256_set1_pd(w[1]), _mm256_set1_pd(w[2]),
                         _mm256_set1_pd(w[3])};
  __m256d lo = _mm256_setzero_pd(), hi = lo, mag = lo;
  __m256i range = _mm256_setzero_si256();  // the bits of every attribute plus 2^40
  for (int l = 0; l < q; ++l)
    SUITE_EXACT_BY_MODE(level_avx2<mode, last>(ps[l], stride, cs[l], off[l], wv, lo, hi, mag, range,
                                               gm + l, top + l));
  _mm256_storeu_pd(t->lo, lo), _mm256_storeu_pd(t->hi, hi), _mm256_storeu_pd(t->mag, mag);
  return biased_in_range(range);
}

// row in 256-bit lanes, for both the AVX2 and the AVX-512 set.
[[SUITE_EXACT_AVX2]] inline double row_avx2(const double* x, int nx, const double* v0,
                                            const double* v1, const double* v2, const double* v3,
                                            int n, double best) {
  __m256d b = _mm256_set1_pd(best);
  for (const double* const xe = x + 4 * nx; x != xe; x += 4) {
    const __m256d x0 = _mm256_set1_pd(x[0]), x1 = _mm256_set1_pd(x[1]);
    const __m256d x2 = _mm256_set1_pd(x[2]), x3 = _mm256_set1_pd(x[3]);
    for (int i = 0; i < n; i += 4) {
      const __m256d a = _mm256_mul_pd(_mm256_add_pd(x0, _mm256_load_pd(v0 + i)),
                                      _mm256_add_pd(x1, _mm256_load_pd(v1 + i)));
      const __m256d c = _mm256_mul_pd(_mm256_add_pd(x2, _mm256_load_pd(v2 + i)),
                                      _mm256_add_pd(x3, _mm256_load_pd(v3 + i)));
      b = _mm256_max_pd(b, _mm256_mul_pd(a, c));
    }
  }
  b = _mm256_max_pd(b, _mm256_permute4x64_pd(b, 0x4e));
  return _mm256_cvtsd_f64(_mm256_max_pd(b, _mm256_permute_pd(b, 0x5)));
}

// pass in 256-bit lanes, for both the AVX2 and the AVX-512 set.
[[SUITE_EXACT_AVX2]] inline std::uint64_t pass_avx2(double base, double theta, const double* wa,
                                                    int n) {
  const __m256d bv = _mm256_set1_pd(base), th = _mm256_set1_pd(theta), z = _mm256_setzero_pd();
  std::uint64_t bits = 0;
  for (int r = 0; r < n; r += 4) {
    const __m256d u = _mm256_max_pd(_mm256_add_pd(bv, _mm256_load_pd(wa + r)), z);
    const __m256d u2 = _mm256_mul_pd(u, u);
    bits |= std::uint64_t(_mm256_movemask_pd(_mm256_cmp_pd(_mm256_mul_pd(u2, u2), th, _CMP_GT_OQ)))
            << r;
  }
  return n < 64 ? bits & ((std::uint64_t(1) << n) - 1) : bits;
}

// bound3 in 256-bit lanes, for both the AVX2 and the AVX-512 set: exact's walk with its two
// levels of recursion unrolled at compile time and its kernels inlined, so that a case that its
// first descent settles (the bucket programs' usual one) costs two passes and a row or two.
// The subtree of level l on the totals y of weighted sum wy (l + 1 the last level when last):
// the level's candidate of the largest weighted sum first, then each one of pass's mask that is
// still hopeful, as exact's walk visits them. A child of the last level but one is a row of the
// last level valued on y plus the child.
template <bool last>
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline void level_avx2(bound_state& st, const bound_in& in,
                                                                int l, const double (&y)[4],
                                                                double wy);
template <bool last>
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline void child_avx2(bound_state& st, const bound_in& in,
                                                                int l, const double (&y)[4],
                                                                double wy, int r) {
  const double z[4] = {y[0] + xs.d[0][r], y[1] + xs.d[1][r], y[2] + xs.d[2][r], y[3] + xs.d[3][r]};
  if constexpr (last) {
    const int o = in.off[l + 1];
    raise_to(
        st, in,
        row_avx2(z, 1, xs.d[0] + o, xs.d[1] + o, xs.d[2] + o, xs.d[3] + o, in.np[l + 1], st.best));
  } else {
    level_avx2<true>(st, in, l + 1, z, wy + xs.wa[r]);
  }
}
template <bool last>
[[SUITE_EXACT_AVX2, gnu::always_inline]] inline void level_avx2(bound_state& st, const bound_in& in,
                                                                int l, const double (&y)[4],
                                                                double wy) {
  const int o = in.off[l], e = o + in.num[l], t = o + in.top[l];
  const double base = wy + in.g[l + 1] + in.err;
  if (hopeful(base + xs.wa[t], st.theta)) child_avx2<last>(st, in, l, y, wy, t);
  for (int c0 = o; c0 < e; c0 += 64) {
    std::uint64_t bits = pass_avx2(base, st.theta, xs.wa + c0, std::min(e - c0, 64));
    if (unsigned(t - c0) < 64) bits &= ~(std::uint64_t(1) << (t - c0));
    for (; bits; bits &= bits - 1) {
      const int r = c0 + __builtin_ctzll(bits);
      if (hopeful(base + xs.wa[r], st.theta)) child_avx2<last>(st, in, l, y, wy, r);
    }
  }
}
[[SUITE_EXACT_AVX2]] inline double bound3_avx2(const bound_in& in) {
  bound_state st(in);
  if (in.q == 2)
    level_avx2<true>(st, in, 0, in.x, in.wx);
  else
    level_avx2<false>(st, in, 0, in.x, in.wx);
  return st.best;
}

// all3 in 256-bit lanes, for both the AVX2 and the AVX-512 set.
using f64x4 = double __attribute__((vector_size(32)));
[[SUITE_EXACT_AVX2]] inline double all3_avx2(const double (&x)[4], const int* off, const int* cnt,
                                             const int* np, int q) {
  return all3_with<f64x4, 4>(x, off, cnt, np, q);
}

inline constexpr exact_kernels exact_avx2 = {4,         stage_avx2,  row_avx2,
                                             pass_avx2, bound3_avx2, all3_avx2};

#define SUITE_EXACT_AVX512 gnu::target("avx512f,avx512dq,avx512vl,avx512bw,bmi2,popcnt")

// Four records of a level taken into its state for stage_avx512: those at a[0, 4), converted,
// staged at slot i (put4_avx2, with window at the aligned slot j too), their box into [mn, mx];
// from with_max on, their weighted sums into gv, and with with_sums the slots at (one a lane) of
// those that beat gv into gi.
template <stage_mode mode, bool window>
[[SUITE_EXACT_AVX512, gnu::always_inline]] inline void take4_avx512(const char* const (&a)[4],
                                                                    int i, int j, __m256i at,
                                                                    const __m256d (&wv)[4],
                                                                    __m256d& mn, __m256d& mx,
                                                                    __m256d& gv, __m256i& gi) {
  __m256d d[4];
  for (int k = 0; k < 4; ++k) {
    d[k] = _mm256_cvtepi64_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a[k])));
    mn = _mm256_min_pd(mn, d[k]), mx = _mm256_max_pd(mx, d[k]);
  }
  const __m256d wa = put4_avx2<mode, window>(d, i, wv, j);
  if constexpr (mode == with_max) gv = _mm256_max_pd(gv, wa);
  if constexpr (mode == with_sums) {
    gi = _mm256_mask_mov_epi64(gi, _mm256_cmp_pd_mask(wa, gv, _CMP_GT_OQ), at);
    gv = _mm256_max_pd(gv, wa);
  }
}

// One level of stage_avx512: the c >= 2 records from p (apart by stride) staged into xs from
// slot o as mode asks (put4_avx2, close_level_avx2), the level's box added to lo, hi and mag and
// taken into amn and amx. From four records on, without a test per record: the groups of four
// before the last one, then the last four records (c - 4 .. c - 1), stored at slot o + c - 4;
// for the last level after a first copy at the pad's group, so that its pad slots past c hold
// copies of records of the level. Below four, one group whose slots past c take record 0
// (index 0). Dropping the test per record measured about 4% off the plain program's search on
// the one-digit bench input.
template <stage_mode mode, bool last>
[[SUITE_EXACT_AVX512, gnu::always_inline]] inline void level_avx512(
    const char* p, std::size_t stride, int c, int o, const __m256d (&wv)[4], __m256d& lo,
    __m256d& hi, __m256d& mag, __m256d& amn, __m256d& amx, double* gm, int* top) {
  const __m256i iota = _mm256_setr_epi64x(0, 1, 2, 3);
  __m256d mn = _mm256_set1_pd(HUGE_VAL), mx = _mm256_set1_pd(-HUGE_VAL), gv = mx;
  __m256i gi = _mm256_setzero_si256();  // per lane, the slot of its largest weighted sum
  const std::size_t s = stride;
  if (c >= 4) [[likely]] {
    const int f = (c - 1) & -4;  // the groups before the last
    const char* e = p;
    for (int r = 0; r < f; r += 4, e += 4 * s) {
      const char* const a[4] = {e, e + s, e + 2 * s, e + 3 * s};
      take4_avx512<mode, false>(a, o + r, 0, _mm256_add_epi64(iota, _mm256_set1_epi64x(r)), wv, mn,
                                mx, gv, gi);
    }
    const char* const l = p + s * std::size_t(c - 4);
    const char* const a[4] = {l, l + s, l + 2 * s, l + 3 * s};
    take4_avx512<mode, last>(a, o + c - 4, o + f, _mm256_add_epi64(iota, _mm256_set1_epi64x(c - 4)),
                             wv, mn, mx, gv, gi);
  } else {
    const char* const a[4] = {p, p + s, c > 2 ? p + 2 * s : p, p};
    const __m256i at = _mm256_maskz_mov_epi64(__mmask8(_bzhi_u32(0xf, unsigned(c))), iota);
    take4_avx512<mode, false>(a, o, 0, at, wv, mn, mx, gv, gi);
  }
  amn = _mm256_min_pd(amn, mn), amx = _mm256_max_pd(amx, mx);
  close_level_avx2<mode>(mn, mx, gv, gi, lo, hi, mag, gm, top);
}

// stage four records at a time, in 256-bit lanes (AVX-512 VL and DQ give the conversion of
// 64-bit integers, vcvtqq2pd, exact up to 2^53 and monotone beyond, so the range test on the
// converted least and largest values is exact): each record converted as it lies, one lane per
// coordinate, so that the box needs no reduction; four records transposed into one vector per
// coordinate for the staged copy and the weighted sums (level_avx512 says which). A record
// is loaded whole, by the one 32-byte load that forwards from the one 32-byte store that filed
// it (the ranked program's sort stores records whole too; loading it in two halves measured
// slower on the one-digit input). All levels in one call, the sums of the boxes and the range
// test kept in registers.
[[SUITE_EXACT_AVX512]] inline bool stage_avx512(const char* const* ps, std::size_t stride,
                                                const int* cs, const int* off, int q,
                                                const double* w, bool bounded, level_sums* t,
                                                double* gm, int* top) {
  const __m256d wv[4] = {_mm256_set1_pd(w[0]), _mm256_set1_pd(w[1]), _mm256_set1_pd(w[2]),
                         _mm256_set1_pd(w[3])};
  __m256d lo = _mm256_setzero_pd(), hi = lo, mag = lo;
  __m256d amn = _mm256_set1_pd(HUGE_VAL), amx = _mm256_set1_pd(-HUGE_VAL);  // over all levels
  for (int l = 0; l < q; ++l)
    SUITE_EXACT_BY_MODE(level_avx512<mode, last>(ps[l], stride, cs[l], off[l], wv, lo, hi, mag, amn,
                                                 amx, gm + l, top + l));
  _mm256_storeu_pd(t->lo, lo), _mm256_storeu_pd(t->hi, hi), _mm256_storeu_pd(t->mag, mag);
  // Every largest value below 2^40 and every least one at least -2^40.
  return (_mm256_cmp_pd_mask(amx, _mm256_set1_pd(exact_attr), _CMP_LT_OQ) &
          _mm256_cmp_pd_mask(amn, _mm256_set1_pd(-exact_attr), _CMP_GE_OQ)) == 0xf;
}

inline constexpr exact_kernels exact_avx512 = {4,         stage_avx512, row_avx2,
                                               pass_avx2, bound3_avx2,  all3_avx2};
#undef SUITE_EXACT_AVX512
#undef SUITE_EXACT_BY_MODE
#undef SUITE_EXACT_AVX2
#endif

// The kernels of the given vector unit ("avx512", "avx2", "portable"; "" for the widest this
// processor runs), or nullptr when the processor lacks it or the name is unknown.
inline const exact_kernels* exact_variant(std::string_view name) {
#if defined(__x86_64__)
  if (name == "avx512" || (name.empty() && cpu::has().avx512))
    return cpu::has().avx512 ? &exact_avx512 : nullptr;
  if (name == "avx2" || (name.empty() && cpu::has().avx2))
    return cpu::has().avx2 ? &exact_avx2 : nullptr;
#endif
  if (name == "portable" || name.empty()) return &exact_portable;
  return nullptr;
}
inline const exact_kernels* exact_k = exact_variant("");  // tests set each variant

// The largest value, or 0 when all are negative, of every choice of one candidate per level
// l < q (q >= 1, at most exact_small choices), level l holding cnt[l] candidates staged from
// off[l] and padded to np[l] slots, on the totals x, all of them exact (see exact). The levels
// but the last are combined into a table of totals (xs.h, written and read a double at a time,
// which the processor forwards from store to load), and the last level's row is valued on each.
// O(choices).
inline double exact_all(const exact_kernels& K, const int* off, const int* cnt, const int* np,
                        int q, const double (&x)[4]) {
  int h = 1;  // entries of the table of totals
  for (int j = 0; j < 4; ++j) xs.h[0][j] = x[j];
  for (int l = 0; l < q - 1; ++l) {
    const int o = off[l], c = cnt[l];
    for (int e = h - 1; e >= 0; --e) {  // entry e becomes entries e c .. e c + c - 1
      const double y[4] = {xs.h[e][0], xs.h[e][1], xs.h[e][2], xs.h[e][3]};
      for (int r = c - 1; r >= 0; --r)
        for (int j = 0; j < 4; ++j) xs.h[e * c + r][j] = y[j] + xs.d[j][o + r];
    }
    h *= c;
  }
  const int o = off[q - 1];
  return K.row(xs.h[0], h, xs.d[0] + o, xs.d[1] + o, xs.d[2] + o, xs.d[3] + o, np[q - 1], 0);
}

}  // namespace typed_pick::detail
