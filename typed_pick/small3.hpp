// The shared search's route for the smallest cases: at most three levels of at most 8
// candidates each (search sends it those of at most exact_small choices, the ranked program's
// usual case), every choice valued in double precision
// from vector registers, with no staging to memory, no bound and no branch on the candidates.
// Exact under the test of the double-precision route (exact.hpp), which it makes itself, so it
// returns what walk returns; it declines every other case. One kernel for AVX2 (which the
// AVX-512 set shares: its 512-bit work splits in two on the processors measured), none for
// other processors, which take the double-precision route. Cost: O(choices), about a dozen
// vector operations per four choices. Checked by tests/typed_pick/routes_test.cpp (random cases
// and the edges of the test against the brute force, with and without the kernel).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/cpu.hpp"
#include "typed_pick/exact_rows.hpp"

namespace typed_pick::detail {

constexpr int small_cap = 8;  // the most candidates of a level this route takes

// The route: for the levels i < nt (1 <= nt <= 3), level i the cnt[i] records (1 <= cnt[i] <=
// small_cap) whose attributes (four i64) start at p[i], p[i] + stride, ..., on the totals s:
// true, with the largest value of a choice floored at 0 in *ans, when every attribute and every
// s_j lies in [-2^40, 2^40) and M_0 M_1 M_2 M_3 < 2^53, M_j and lo_j, hi_j as exact states
// them; else false, *ans untouched. O(choices).
using small3_fn = bool (*)(const char* const* p, std::size_t stride, const int* cnt, int nt,
                           const i64 (&s)[4], i64* ans);

#if defined(__x86_64__)
#define SUITE_SMALL_AVX2 gnu::target("avx2,bmi2,popcnt")

// The candidates of one level as the kernel holds them: record r's attributes as doubles in the
// lanes of a[r] (r < n, n = 4 or 8, slots past the level's count holding its record 0: a copy
// changes no largest value), the level's least and largest attribute j in lane j of mn, mx, and
// the range bits (each attribute plus 2^40, or-ed).
struct small_level {
  __m256d a[small_cap];
  __m256d mn, mx;
  __m256i range;
};

// Loads level l of c records at p (stride bytes apart) into L, n slots, with the range test
// and conversion of the AVX2 staging (biased_to_double). A level of no records (c = 0) is one
// record of zeros.
template <int n>
[[SUITE_SMALL_AVX2, gnu::always_inline]] inline void small_load(const char* p, std::size_t stride,
                                                                int c, small_level& L) {
  L.range = _mm256_setzero_si256();
  for (int r = 0; r < n; ++r)
    L.a[r] = biased_to_double(c > 0 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                          p + stride * std::size_t(r < c ? r : 0)))
                                    : _mm256_setzero_si256(),
                              L.range);
  __m256d mn = L.a[0], mx = L.a[0];
  for (int r = 1; r < n; ++r) mn = _mm256_min_pd(mn, L.a[r]), mx = _mm256_max_pd(mx, L.a[r]);
  L.mn = mn, L.mx = mx;
}
// The same in 4 slots for c <= 4, else in 8.
[[SUITE_SMALL_AVX2, gnu::always_inline]] inline void small_load(const char* p, std::size_t stride,
                                                                int c, small_level& L) {
  if (c > 4)
    small_load<8>(p, stride, c, L);
  else
    small_load<4>(p, stride, c, L);
}

// The largest value over every choice of one of the first na slots of A, of nb of B and of the
// nc slots of C (nc = 4 or 8), on the totals x (one per lane): C is taken four candidates a
// vector, one coordinate a vector (a transpose), and each pair of A and B as the vector
// x + A[a] + B[b], whose lanes are broadcast. The totals are ((x_j + A_j) + B_j) + C_j and the
// value ((t_0 t_1)(t_2 t_3)), as the double-precision route forms them; exact under its test.
// Two maxima in turn, so that the chain of maxima is half as long.
template <int nc>
[[SUITE_SMALL_AVX2, gnu::always_inline]] inline double small_all(const small_level& A, int na,
                                                                 const small_level& B, int nb,
                                                                 const small_level& C, __m256d x) {
  __m256d c[nc / 4][4];
  for (int g = 0; g < nc / 4; ++g) {
    const __m256d* r = C.a + 4 * g;
    const __m256d t0 = _mm256_unpacklo_pd(r[0], r[1]), t1 = _mm256_unpackhi_pd(r[0], r[1]);
    const __m256d t2 = _mm256_unpacklo_pd(r[2], r[3]), t3 = _mm256_unpackhi_pd(r[2], r[3]);
    c[g][0] = _mm256_permute2f128_pd(t0, t2, 0x20), c[g][1] = _mm256_permute2f128_pd(t1, t3, 0x20);
    c[g][2] = _mm256_permute2f128_pd(t0, t2, 0x31), c[g][3] = _mm256_permute2f128_pd(t1, t3, 0x31);
  }
  __m256d best0 = _mm256_set1_pd(-HUGE_VAL), best1 = best0;
  for (int i = 0; i < na; ++i) {
    const __m256d xa = _mm256_add_pd(x, A.a[i]);
    for (int k = 0; k < nb; ++k) {
      const __m256d t = _mm256_add_pd(xa, B.a[k]);
      const __m256d t0 = _mm256_permute4x64_pd(t, 0x00), t1 = _mm256_permute4x64_pd(t, 0x55);
      const __m256d t2 = _mm256_permute4x64_pd(t, 0xAA), t3 = _mm256_permute4x64_pd(t, 0xFF);
      const __m256d v =
          _mm256_mul_pd(_mm256_mul_pd(_mm256_add_pd(t0, c[0][0]), _mm256_add_pd(t1, c[0][1])),
                        _mm256_mul_pd(_mm256_add_pd(t2, c[0][2]), _mm256_add_pd(t3, c[0][3])));
      best0 = _mm256_max_pd(best0, v);
      if constexpr (nc == 8) {
        const __m256d w =
            _mm256_mul_pd(_mm256_mul_pd(_mm256_add_pd(t0, c[1][0]), _mm256_add_pd(t1, c[1][1])),
                          _mm256_mul_pd(_mm256_add_pd(t2, c[1][2]), _mm256_add_pd(t3, c[1][3])));
        best1 = _mm256_max_pd(best1, w);
      }
    }
  }
  __m256d b = _mm256_max_pd(best0, best1);
  b = _mm256_max_pd(b, _mm256_permute4x64_pd(b, 0x4e));
  return _mm256_cvtsd_f64(_mm256_max_pd(b, _mm256_permute_pd(b, 0x5)));
}

[[SUITE_SMALL_AVX2]] inline bool small3_avx2(const char* const* p, std::size_t stride,
                                             const int* cnt, int nt, const i64 (&s)[4], i64* ans) {
  // The level valued four candidates a vector (C): one of at most 4 candidates where there is
  // one, the largest such (a single vector, its lanes the fullest), else the smallest (two
  // vectors); A and B, the others, are looped over their own counts. A missing level is one
  // record of zeros.
  int c[3], ic = 0;
  for (int i = 0; i < 3; ++i) c[i] = i < nt ? cnt[i] : 0;
  for (int i = 1; i < 3; ++i)
    if (c[ic] > 4 ? c[i] < c[ic] : c[i] <= 4 && c[i] > c[ic]) ic = i;
  const int ia = ic == 0 ? 1 : 0, ib = ic == 2 ? 1 : 2;
  const int ca = c[ia], cb = c[ib], cc = c[ic];
  small_level A, B, C;
  small_load(ia < nt ? p[ia] : nullptr, stride, ca, A);
  small_load(ib < nt ? p[ib] : nullptr, stride, cb, B);
  small_load(ic < nt ? p[ic] : nullptr, stride, cc, C);
  // The test of the double-precision route: every attribute and s_j in [-2^40, 2^40), and
  // products_exact on the totals' ranges.
  for (int j = 0; j < 4; ++j)
    if (s[j] < -(i64(1) << 40) || s[j] >= (i64(1) << 40)) return false;
  if (!biased_in_range(_mm256_or_si256(_mm256_or_si256(A.range, B.range), C.range))) return false;
  const __m256d x = _mm256_setr_pd(double(s[0]), double(s[1]), double(s[2]), double(s[3]));
  alignas(32) double lo[4], hi[4];
  _mm256_store_pd(lo, _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(x, A.mn), B.mn), C.mn));
  _mm256_store_pd(hi, _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(x, A.mx), B.mx), C.mx));
  if (!products_exact(lo, hi)) return false;
  const int na = std::max(ca, 1), nb = std::max(cb, 1);
  const double v = cc <= 4 ? small_all<4>(A, na, B, nb, C, x) : small_all<8>(A, na, B, nb, C, x);
  *ans = std::max(i64(0), i64(v));
  return true;
}
#undef SUITE_SMALL_AVX2
#endif

// The kernel of the given vector unit ("avx512" and "avx2" share one; "portable" has none, and
// takes the double-precision route; "" for the widest this processor runs): nullptr when there
// is none, the processor lacks the unit or the name is unknown.
inline small3_fn small3_variant(std::string_view name) {
#if defined(__x86_64__)
  if (name == "avx512") return cpu::has().avx512 ? small3_avx2 : nullptr;
  if (name == "avx2" || name.empty()) return cpu::has().avx2 ? small3_avx2 : nullptr;
#endif
  return nullptr;
}
inline small3_fn small3_k = small3_variant("");  // tests set each variant

}  // namespace typed_pick::detail
