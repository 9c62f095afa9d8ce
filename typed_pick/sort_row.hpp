// The ranked program's sort of a row: best score first, in the arrangement std::sort leaves on
// the items with their scores (later cases can see it through the slots that an item cut short
// by end of input reuses, and it decides which items are tried when equal scores straddle the
// cap). The scores and their stable ranks are computed in vector lanes where the processor has
// them, and each record is moved once, from a register to its slot; a long row with equal
// scores first goes through std::sort's own partitioning (in the AVX-512 kernel itself up to
// 32 items); sort_rows takes the rows of a case in one call. O(c^2) up to 64 items, O(c log c)
// for longer rows. Checked by tests/typed_pick/sort_test.cpp against std::sort on rows with ties
// (every kernel variant), and by carry_test.cpp through the slots a cut item reuses.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/cpu.hpp"
#include "typed_pick/instance.hpp"

namespace typed_pick {

// The kernels of one vector unit, chosen once at start-up (ranks); the portable ones serve every
// processor. For a row of 2 <= c <= 64 items, with g[i] = the number of j with sc[j] > sc[i]
// (the first slot of i's group of equal scores in best-first order):
// - sort fills sc[0, c) with the items' scores. When c > 16 and two scores are equal (the rows
//   whose arrangement std::sort's partitioning decides), it either places every record where
//   std::sort leaves it and returns 0 (the AVX-512 kernels, for the rows of up to 32 items that
//   one partitioning step decides), or leaves g in to[0, c), moves nothing and returns nonzero.
//   Otherwise it places every record by its stable rank, g[i] plus the number of j < i with
//   sc[j] == sc[i] (item i's slot in the stable best-first order), and returns 0, with to[0, c)
//   undefined. sc and to must hold 64 values. O(c^2) comparisons; the only branches on the
//   scores are the ones on equal scores and on the partitioning step.
// - place moves row[i] to row[to[i]] for every i < c, to a permutation of 0..c-1. O(c).
// - rows sorts rows[q][0, c[q]) as sort_row does, for every q < n: the rows of one case in one
//   call, with the kernels of the short rows inlined in its loop. Each row must hold at least
//   16 slots (the AVX-512 kernels read the slots past c of a row of at most 16 items and write
//   them back unchanged). O(sum of sort_row's costs).
struct row_kernels {
  int (*sort)(item4* row, int c, i64* sc, int* to);
  void (*place)(item4* row, int c, const int* to);
  void (*rows)(item4* const* rows, const int* c, int n);
};
using rank_fn = const row_kernels*;

inline void sort_row(item4* row, int c);

namespace detail {

// Nonzero when the counts g[0, c) (each below 64) are not all different, that is when two of
// the scores they count for are equal. O(c).
inline int repeats(const int* g, int c) {
  std::uint64_t seen = 0;
  for (int i = 0; i < c; ++i) seen |= std::uint64_t(1) << g[i];
  return std::popcount(seen) != c;
}

// The ranks of sort: 1 with g in to when c > 16 and two scores are equal, else 0 with the
// stable ranks.
inline int rank_portable(const item4* row, int c, i64* sc, int* to) {
  for (int i = 0; i < c; ++i) sc[i] = score(row[i].attr);
  int b[64], ties = 0;
  for (int i = 0; i < c; ++i) {
    const i64 si = sc[i];
    int g = 0, e = 0;
    for (int j = 0; j < c; ++j) g += sc[j] > si, e += j < i && sc[j] == si;
    to[i] = g, b[i] = e, ties |= e;
  }
  if (ties != 0 && c > 16) return 1;
  for (int i = 0; i < c; ++i) to[i] += b[i];
  return 0;
}

inline void place_portable(item4* row, int c, const int* to) {
  item4 tmp[64];
  for (int i = 0; i < c; ++i) std::memcpy(&tmp[to[i]], &row[i], sizeof(item4));
  std::memcpy(row, tmp, std::size_t(c) * sizeof(item4));
}

// The sort of a kernel set from its ranks (as rank_portable) and its place.
template <int (*rank)(const item4*, int, i64*, int*), void (*place)(item4*, int, const int*)>
inline int sort_by(item4* row, int c, i64* sc, int* to) {
  if (rank(row, c, sc, to) != 0) return 1;
  int moves = 0;
  for (int i = 0; i < c; ++i) moves |= to[i] ^ i;
  if (moves != 0) place(row, c, to);
  return 0;
}

// The rows of a kernel set: one sort_row per row.
inline void rows_each(item4* const* rows, const int* c, int n) {
  for (int q = 0; q < n; ++q) sort_row(rows[q], c[q]);
}

inline constexpr row_kernels portable{sort_by<rank_portable, place_portable>, place_portable,
                                      rows_each};

#if defined(__GLIBCXX__)
// The partitioning phase of this standard library's std::sort on the keys at positions [f, l)
// of ks (scores) and ki (slots), l - f <= 64, with the comparison before: while a range holds
// more than 16 keys, the median of its second, middle and last key goes to its front and the
// rest is partitioned around it (the right part first, recursively), as the library's introsort
// does before its final insertion sort; false, with the keys in some arrangement, where the
// library would turn to heap sort (its depth limit, 2 floor(log2 n) levels, reached).
// The library's partition scans up from the second key for one not above the pivot p and down
// from the last for one not below it, swaps them and goes on until the scans meet. Its swaps
// touch only keys that neither scan has passed, so they are found from the keys as they stand:
// with L_0 < L_1 < ... the positions past the front whose score is at most p and R_0 > R_1 > ...
// those (the front included) whose score is at least p, it swaps L_k with R_k for every k with
// L_k < R_k, and the first such k that fails, K, leaves its cut at min(L_K, R_{K-1}) (L_K alone
// when K = 0). Both lists are bit masks, so no step branches on a comparison but the last.
// O(n log n).
inline bool partition_as_std_sort(i64* ks, int* ki, int f, int l, int depth) {
  while (l - f > 16) {
    if (depth == 0) return false;
    --depth;
    const int a = f + 1, b = f + (l - f) / 2, c = l - 1;
    const bool ab = ks[a] > ks[b], bc = ks[b] > ks[c], ac = ks[a] > ks[c];
    const int m = ab ? (bc ? b : ac ? c : a) : (ac ? a : bc ? c : b);  // as the library picks
    std::swap(ks[f], ks[m]), std::swap(ki[f], ki[m]);
    const i64 p = ks[f];
    const int n = l - f;
    std::uint64_t up = 0, down = 0;  // bit q: position f + q in the list L, resp. R
    for (int q = 0; q < n; ++q)
      up |= std::uint64_t(ks[f + q] <= p) << q, down |= std::uint64_t(ks[f + q] >= p) << q;
    up &= ~std::uint64_t(1);
    int cut = n;  // R_{k-1}, n before the first swap
    for (;;) {
      const int lo = std::countr_zero(up), hi = 63 - std::countl_zero(down);  // 64, -1: none
      if (lo >= hi) {
        cut = std::min(lo, cut);
        break;
      }
      std::swap(ks[f + lo], ks[f + hi]), std::swap(ki[f + lo], ki[f + hi]);
      up &= up - 1, down ^= std::uint64_t(1) << hi, cut = hi;
    }
    if (!partition_as_std_sort(ks, ki, f + cut, l, depth)) return false;
    l = f + cut;
  }
  return true;
}
#endif

#if defined(__x86_64__)
#define SUITE_ROW_AVX2 gnu::target("avx2,bmi2,popcnt")
#define SUITE_ROW_AVX512 gnu::target("avx2,bmi2,popcnt,avx512f,avx512dq,avx512vl,avx512bw")

// The ranks with the scores in nv groups of 4 lanes held in registers: first g, each lane
// subtracting the all-ones results of s[j] > s[i] over every j (the scores past c are the lowest
// value, which is above none); then, for a short row with equal scores, the equal s[j] with
// j < i.
template <int nv>
[[SUITE_ROW_AVX2]] inline int ranks_avx2_n(const i64* sc, int c, int* to) {
  __m256i x[nv], n[nv];
  for (int v = 0; v < nv; ++v) {
    x[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(sc) + v);
    n[v] = _mm256_setzero_si256();
  }
  for (int j = 0; j < c; ++j) {
    const __m256i sj = _mm256_set1_epi64x(sc[j]);
    for (int v = 0; v < nv; ++v) n[v] = _mm256_sub_epi64(n[v], _mm256_cmpgt_epi64(sj, x[v]));
  }
  alignas(32) i64 r[4 * nv];
  for (int v = 0; v < nv; ++v) _mm256_store_si256(reinterpret_cast<__m256i*>(r) + v, n[v]);
  for (int i = 0; i < c; ++i) to[i] = int(r[i]);
  if (repeats(to, c) == 0) return 0;
  if (c > 16) return 1;
  const __m256i lane = _mm256_setr_epi64x(0, 1, 2, 3);
  for (int j = 0; j < c; ++j) {
    const __m256i sj = _mm256_set1_epi64x(sc[j]);
    for (int v = 0; v < nv; ++v) {
      const __m256i after = _mm256_cmpgt_epi64(lane, _mm256_set1_epi64x(j - 4 * v));  // i > j
      n[v] = _mm256_sub_epi64(n[v], _mm256_and_si256(_mm256_cmpeq_epi64(sj, x[v]), after));
    }
  }
  for (int v = 0; v < nv; ++v) _mm256_store_si256(reinterpret_cast<__m256i*>(r) + v, n[v]);
  for (int i = 0; i < c; ++i) to[i] = int(r[i]);
  return 0;
}
[[SUITE_ROW_AVX2]] inline int rank_avx2(const item4* row, int c, i64* sc, int* to) {
  for (int i = 0; i < c; ++i) sc[i] = score(row[i].attr);
  for (int i = c; i < 64; ++i) sc[i] = INT64_MIN;
  switch ((c + 7) / 8) {
    case 0:
    case 1:
      return ranks_avx2_n<2>(sc, c, to);
    case 2:
      return ranks_avx2_n<4>(sc, c, to);
    case 3:
      return ranks_avx2_n<6>(sc, c, to);
    case 4:
      return ranks_avx2_n<8>(sc, c, to);
    default:
      return ranks_avx2_n<16>(sc, c, to);
  }
}

// Each record to its slot in a local buffer, then the buffer back, 32 bytes a move.
[[SUITE_ROW_AVX2]] inline void place_avx2(item4* row, int c, const int* to) {
  alignas(32) item4 tmp[64];
  for (int i = 0; i < c; ++i)
    _mm256_store_si256(reinterpret_cast<__m256i*>(&tmp[to[i]]),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&row[i])));
  for (int i = 0; i < c; ++i)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&row[i]),
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(&tmp[i])));
}

inline constexpr row_kernels avx2{sort_by<rank_avx2, place_avx2>, place_avx2, rows_each};

// The AVX-512 kernels hold the whole row in registers, two records a vector (z), from the loads
// that score it to the stores that place it. A row whose scores all lie in the 32-bit range
// (every row of attributes within -100..100 does; for rows of at most 16 items, strictly inside
// it) is ranked by their 32-bit values; any other row goes to the 64-bit lanes of the AVX2
// kernels.

// The scores of the records 8v..8v+7 of a row of c >= 1 items in 64-bit lanes, with the records
// loaded into z[0, 4) (those past c read as zeros; no address outside the row is read, and one
// past it is only formed as an integer). The attributes of 4 records are gathered
// attribute-major into two vectors ((a0, a1) and (a2, a3) of each), whose lane products give
// (100 + a0)(100 + a2) and (100 + a1)(100 + a3); the halves of 8 records are then paired and
// multiplied. Lane products wrap modulo 2^64 as score's do, and the order of the factors does
// not change the result. No branch on c.
// With roomy, the records past c are loaded as they stand: the row must then hold 8v + 8 slots.
template <bool roomy = false>
[[SUITE_ROW_AVX512, gnu::always_inline]] inline __m512i scores8_avx512(const item4* row, int c,
                                                                       int v, __m512i* z) {
  const __m512i hundred = _mm512_set1_epi64(100);
  const __m512i even = _mm512_setr_epi64(0, 4, 8, 12, 1, 5, 9, 13);
  const __m512i odd = _mm512_setr_epi64(2, 6, 10, 14, 3, 7, 11, 15);
  const int t = std::max(0, std::min(4 * (c - 8 * v), 32));  // the qwords in the row
  const std::uint64_t q = _bzhi_u64(~std::uint64_t(0), unsigned(t));
  const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(row) + std::uintptr_t(v) * 256;
  __m512i half[2];
  for (int h = 0; h < 2; ++h) {
    for (int k = 0; k < 2; ++k)
      z[2 * h + k] =
          roomy ? _mm512_loadu_si512(reinterpret_cast<const void*>(p + 128 * h + 64 * k))
                : _mm512_maskz_loadu_epi64(__mmask8(q >> (16 * h + 8 * k)),
                                           reinterpret_cast<const void*>(p + 128 * h + 64 * k));
    const __m512i lo =
        _mm512_add_epi64(_mm512_permutex2var_epi64(z[2 * h], even, z[2 * h + 1]), hundred);
    const __m512i hi =
        _mm512_add_epi64(_mm512_permutex2var_epi64(z[2 * h], odd, z[2 * h + 1]), hundred);
    half[h] = _mm512_mullo_epi64(lo, hi);
  }
  const __m512i prod = _mm512_mullo_epi64(_mm512_maskz_shuffle_i64x2(0xFF, half[0], half[1], 0x44),
                                          _mm512_maskz_shuffle_i64x2(0xFF, half[0], half[1], 0xEE));
  return _mm512_sub_epi64(prod, _mm512_set1_epi64(empty_value));
}

// The lanes of the 8 scores x of the records 8v.. that lie in the row (i < c).
[[SUITE_ROW_AVX512, gnu::always_inline]] inline __mmask8 in_row8(int c, int v) {
  return _mm512_cmplt_epi64_mask(_mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7),
                                 _mm512_set1_epi64(c - 8 * v));
}

// Nonzero when some of the scores in row lanes lie outside the 32-bit range.
[[SUITE_ROW_AVX512, gnu::always_inline]] inline __mmask8 wide8(__m512i x, __mmask8 in) {
  return _mm512_mask_cmpgt_epi64_mask(in, x, _mm512_set1_epi64(INT32_MAX)) |
         _mm512_mask_cmplt_epi64_mask(in, x, _mm512_set1_epi64(INT32_MIN));
}

// Stores record i of z (m <= 8 ng records) to row[r[i]] for i < c, where r holds the slots in
// 64-bit lanes, 8 a vector: the addresses are computed in lanes (those past c aim at a local dump)
// and taken out of the register two lanes at a time (storing them and loading each back waited
// on the store: measured 7% slower over the whole sort), and each record is stored once. O(ng).
template <int ng, int m = 8 * ng>
[[SUITE_ROW_AVX512, gnu::always_inline]] inline void place8_avx512(item4* row, int c,
                                                                   const __m512i* z,
                                                                   const __m512i* r) {
  alignas(32) item4 dump;
  std::uintptr_t to[8 * ng];
  const __m512i base = _mm512_set1_epi64(i64(reinterpret_cast<std::uintptr_t>(row)));
  const __m512i sink = _mm512_set1_epi64(i64(reinterpret_cast<std::uintptr_t>(&dump)));
  for (int v = 0; v < ng; ++v) {
    const __m512i a =
        _mm512_mask_add_epi64(sink, in_row8(c, v), base, _mm512_maskz_slli_epi64(0xFF, r[v], 5));
    const __m128i h[4] = {
        _mm512_maskz_extracti64x2_epi64(0xFF, a, 0), _mm512_maskz_extracti64x2_epi64(0xFF, a, 1),
        _mm512_maskz_extracti64x2_epi64(0xFF, a, 2), _mm512_maskz_extracti64x2_epi64(0xFF, a, 3)};
    for (int q = 0; q < 4 && 8 * v + 2 * q < m; ++q) {
      to[8 * v + 2 * q] = std::uintptr_t(_mm_cvtsi128_si64(h[q]));
      to[8 * v + 2 * q + 1] = std::uintptr_t(_mm_extract_epi64(h[q], 1));
    }
  }
#pragma GCC unroll 64
  for (int i = 0; i < m; ++i) {
    const __m256i x = i % 2 ? _mm512_maskz_extracti64x4_epi64(0xFF, z[i / 2], 1)
                            : _mm512_maskz_extracti64x4_epi64(0xFF, z[i / 2], 0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to[i]), x);
  }
}

// Stores record i of z (m <= 8 ng records) to row[r[i]] for every i < m, where r holds the
// slots in 32-bit lanes, 8 a vector: the byte offsets 32 r[i] are narrowed to 8 bits (m <= 8) or
// 16 and taken out of the register 8 or 4 at a time as one integer, so that each address is a
// shift and a mask of it. O(ng).
template <int ng, int m>
[[SUITE_ROW_AVX512, gnu::always_inline]] inline void place_roomy(item4* row, const __m512i* z,
                                                                 const __m256i* r) {
  char* const base = reinterpret_cast<char*>(row);
  std::uint64_t o[4];
  int bits;
  if constexpr (ng == 1) {
    o[0] = std::uint64_t(_mm_cvtsi128_si64(
        _mm256_maskz_cvtepi32_epi8(0xFF, _mm256_maskz_slli_epi32(0xFF, r[0], 5)))),
    bits = 8;
  } else {
    const __m128i w0 = _mm256_maskz_cvtepi32_epi16(0xFF, _mm256_maskz_slli_epi32(0xFF, r[0], 5));
    const __m128i w1 = _mm256_maskz_cvtepi32_epi16(0xFF, _mm256_maskz_slli_epi32(0xFF, r[1], 5));
    o[0] = std::uint64_t(_mm_cvtsi128_si64(w0)), o[1] = std::uint64_t(_mm_extract_epi64(w0, 1));
    o[2] = std::uint64_t(_mm_cvtsi128_si64(w1)), o[3] = std::uint64_t(_mm_extract_epi64(w1, 1));
    bits = 16;
  }
  const int per = 64 / bits;
  const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
#pragma GCC unroll 16
  for (int i = 0; i < m; ++i) {
    const __m256i x = i % 2 ? _mm512_maskz_extracti64x4_epi64(0xFF, z[i / 2], 1)
                            : _mm512_maskz_extracti64x4_epi64(0xFF, z[i / 2], 0);
    const std::size_t off = std::size_t((o[i / per] >> (bits * (i % per))) & mask);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(base + off), x);
  }
}

// A row of c <= m <= 16 items (m = 8, 12 or 16; rows of 9 to 12 items, common where 50 items
// spread over five types, place 12 records, not 16). The scores, once they lie strictly inside
// the 32-bit range (so that s + 1 does not wrap; a row of 16 or fewer items with an INT32_MIN or
// INT32_MAX score takes the AVX2 kernels), are ranked in 32-bit lanes of one register, A (the
// lanes past c hold INT32_MIN, below every score). Item i's stable rank is the number of j > i
// with s[j] > s[i] plus the number of j < i with s[j] >= s[i], that is s[j] + 1 > s[i]: each
// pair is compared once per side by a rotation of A whose lanes that wrap around (j < i) come
// from A + 1. For m = 8 the two halves of A hold the same 8 scores and four rotations by 0..3
// and 4..7 cover every pair; for more items, the 15 rotations of 16 lanes do. No memory lies
// between the scoring loads and the placing stores (one 64-bit key per item, score * 2^32 +
// (2^32 - 1 - i), compared with broadcasts from memory, measured 5 to 8% slower over the sort of
// the bench's rows). O(c^2) lane comparisons.
// With roomy (the row must then hold 8 ceil(m / 8) slots), the records past c are loaded as they
// stand and stored back to their own slots, so that every record's slot is taken from the
// register as a plain offset (place_roomy).
template <int m, bool roomy = false>
[[SUITE_ROW_AVX512, gnu::always_inline]] inline int sort_short_avx512(item4* row, int c, i64* sc,
                                                                     int* to) {
  constexpr int nv = (m + 7) / 8;
  __m512i z[4 * nv], x[nv];
  __mmask8 wide = 0;
  for (int v = 0; v < nv; ++v) {
    x[v] = scores8_avx512<roomy>(row, c, v, z + 4 * v);
    const __mmask8 in = in_row8(c, v);
    wide |= _mm512_mask_cmpge_epi64_mask(in, x[v], _mm512_set1_epi64(INT32_MAX)) |
            _mm512_mask_cmple_epi64_mask(in, x[v], _mm512_set1_epi64(INT32_MIN));
    x[v] = _mm512_mask_mov_epi64(_mm512_set1_epi64(INT32_MIN), in, x[v]);
  }
  if (wide != 0) {
    for (int v = 0; v < nv; ++v) _mm512_store_si512(sc + 8 * v, x[v]);
    return avx2.sort(row, c, sc, to);
  }
  const __m512i one = _mm512_set1_epi32(1);
  __m512i n = _mm512_setzero_si512();
  __m256i rank8[nv];
  if constexpr (m == 8) {
    const __m512i a = _mm512_maskz_broadcast_i64x4(0xFF, _mm512_maskz_cvtepi64_epi32(0xFF, x[0]));
    const __m512i a1 = _mm512_add_epi32(a, one);
    // Lane l of rotation r pairs i = l mod 8 with j = (i + r + 4 (l >= 8)) mod 8, from a1 where
    // j < i.
    struct rotations {
      alignas(64) std::int32_t idx[4][16];
    };
    static constexpr rotations rot = [] {
      rotations t{};
      for (int r = 0; r < 4; ++r)
        for (int l = 0; l < 16; ++l) {
          const int i = l % 8, j = i + r + 4 * (l >= 8);
          t.idx[r][l] = j % 8 + 16 * (j >= 8);
        }
      return t;
    }();
    __m512i idx[4];
    for (int r = 0; r < 4; ++r) idx[r] = _mm512_load_si512(rot.idx[r]);
    for (int r = 0; r < 4; ++r)
      n = _mm512_mask_add_epi32(
          n, _mm512_cmpgt_epi32_mask(_mm512_permutex2var_epi32(a, idx[r], a1), a), n, one);
    rank8[0] = _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xFF, n, 0),
                                _mm512_maskz_extracti64x4_epi64(0xFF, n, 1));
  } else {
    const __m512i a = _mm512_maskz_inserti64x4(
        0xFF, _mm512_castsi256_si512(_mm512_maskz_cvtepi64_epi32(0xFF, x[0])),
        _mm512_maskz_cvtepi64_epi32(0xFF, x[1]), 1);
    const __m512i a1 = _mm512_add_epi32(a, one);
#define SUITE_ROT(r)         \
  n = _mm512_mask_add_epi32( \
      n, _mm512_cmpgt_epi32_mask(_mm512_maskz_alignr_epi32(0xFFFF, a1, a, r), a), n, one)
    SUITE_ROT(1), SUITE_ROT(2), SUITE_ROT(3), SUITE_ROT(4), SUITE_ROT(5);
    SUITE_ROT(6), SUITE_ROT(7), SUITE_ROT(8), SUITE_ROT(9), SUITE_ROT(10);
    SUITE_ROT(11), SUITE_ROT(12), SUITE_ROT(13), SUITE_ROT(14), SUITE_ROT(15);
#undef SUITE_ROT
    rank8[0] = _mm512_maskz_extracti64x4_epi64(0xFF, n, 0),
    rank8[1] = _mm512_maskz_extracti64x4_epi64(0xFF, n, 1);
  }
  if constexpr (roomy) {
    __mmask8 moved = 0;
    for (int v = 0; v < nv; ++v) {
      const __m256i lane = _mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                            _mm256_set1_epi32(8 * v));
      rank8[v] = _mm256_mask_mov_epi32(lane, in_row8(c, v), rank8[v]);
      moved |= _mm256_cmpneq_epi32_mask(rank8[v], lane);
    }
    if (moved != 0) place_roomy<nv, m>(row, z, rank8);
    return 0;
  }
  __m512i r[nv];
  __mmask8 moved = 0;
  for (int v = 0; v < nv; ++v) {
    r[v] = _mm512_maskz_cvtepu32_epi64(0xFF, rank8[v]);
    moved |= _mm512_mask_cmpneq_epi64_mask(
        in_row8(c, v), r[v],
        _mm512_add_epi64(_mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7), _mm512_set1_epi64(8 * v)));
  }
  if (moved != 0) place8_avx512<nv, m>(row, c, z, r);
  return 0;
}

#if defined(__GLIBCXX__)
// The slots std::sort (this standard library's) gives the items of a row of 16 < c <= 32 items
// with equal scores, where the one partitioning step it takes before its final insertion sort
// leaves both parts at most 16 items (else false: it would partition a part again): fin[i],
// item i's slot, from the 32-bit scores s[0, 32) (those past c the lowest value), the same
// scores in lanes x (16 a vector) and g[0, c) (as row_kernels::sort leaves it). The step is
// partition_as_std_sort's, with its lists of positions at most and at least the pivot taken as
// bit masks from lane comparisons: the median of the second, middle and last score goes to the
// front, and the k-th position counted up from the second whose score is at most the pivot is
// swapped with the k-th counted down whose score is at least it while the first lies below the
// second. Then, as the insertion sort is stable, a group of equal scores starting at slot g
// takes its slots in the order its items stand after the step. O(c).
[[SUITE_ROW_AVX512, gnu::always_inline]] inline bool order_as_std_sort(const std::int32_t* s,
                                                                       const __m512i* x, int c,
                                                                       const int* g, int* fin) {
  const int a = 1, b = c / 2, l = c - 1;
  const bool ab = s[a] > s[b], bl = s[b] > s[l], al = s[a] > s[l];
  const int m = ab ? (bl ? b : al ? l : a) : (al ? a : bl ? l : b);  // as the library picks
  const __m512i pv = _mm512_set1_epi32(s[m]);
  const std::uint64_t row = _bzhi_u64(~std::uint64_t(0), unsigned(c));
  const std::uint64_t le = (_mm512_cmple_epi32_mask(x[0], pv) |
                            std::uint64_t(_mm512_cmple_epi32_mask(x[1], pv)) << 16) &
                           row;
  const std::uint64_t ge = (_mm512_cmpge_epi32_mask(x[0], pv) |
                            std::uint64_t(_mm512_cmpge_epi32_mask(x[1], pv)) << 16) &
                           row;
  // Once the pivot has moved to the front, position m holds the front's item and 0 the pivot.
  const std::uint64_t bit = std::uint64_t(1) << m;
  std::uint64_t up = (le & ~bit & ~std::uint64_t(1)) | ((le & 1) << m);
  std::uint64_t down = (ge & ~bit) | 1 | ((ge & 1) << m);
  int at[32];  // at[q]: the item at position q
  for (int q = 0; q < c; ++q) at[q] = q;
  at[0] = m, at[m] = 0;
  int cut = c;  // the last position counted down and swapped, c before the first swap
  for (;;) {
    const int lo = std::countr_zero(up), hi = 63 - std::countl_zero(down);  // 64, -1: none
    if (lo >= hi) {
      cut = std::min(lo, cut);
      break;
    }
    std::swap(at[lo], at[hi]);
    up &= up - 1, down ^= std::uint64_t(1) << hi, cut = hi;
  }
  if (cut > 16 || c - cut > 16) return false;
  int next[32];  // by first slot of a group: the group's next slot
  for (int i = 0; i < c; ++i) next[g[i]] = g[i];
  for (int q = 0; q < c; ++q) fin[at[q]] = next[g[at[q]]]++;
  return true;
}
#endif

// A row of 16 < c <= 8 ng items: g counted in 32-bit lanes, 16 at a time (the lanes past c
// score as the lowest value, above none, so every count runs over all 8 ng scores without a
// branch on c). The scores are all different exactly when the counts are 0..c-1, that is when
// they add up to c(c-1)/2 (equal scores share one count, below the ranks of all but the first).
// With equal scores, a row of at most 32 items whose one partitioning step leaves parts of at
// most 16 (order_as_std_sort) is placed here from the registers that scored it; any other
// returns 1.
template <int ng>
[[SUITE_ROW_AVX512]] inline int sort_long_avx512(item4* row, int c, i64* sc, int* to) {
  constexpr int nb = (ng + 1) / 2;  // blocks of 16 lanes
  __m512i z[4 * ng], x64[ng];
  __mmask8 wide = 0;
  for (int v = 0; v < ng; ++v) {
    x64[v] = scores8_avx512(row, c, v, z + 4 * v);
    _mm512_store_si512(sc + 8 * v, x64[v]);
    wide |= wide8(x64[v], in_row8(c, v));
  }
  if (wide != 0) return avx2.sort(row, c, sc, to);
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i one = _mm512_set1_epi32(1);
  __m512i x[nb], n[nb];
  __mmask16 in[nb];
  alignas(64) std::int32_t s[16 * nb];
  for (int b = 0; b < nb; ++b) {
    const __m512i both = _mm512_maskz_inserti64x4(
        0xFF, _mm512_castsi256_si512(_mm512_maskz_cvtepi64_epi32(0xFF, x64[2 * b])),
        _mm512_maskz_cvtepi64_epi32(0xFF, 2 * b + 1 < ng ? x64[2 * b + 1] : x64[2 * b]), 1);
    in[b] = _mm512_cmplt_epi32_mask(lane, _mm512_set1_epi32(c - 16 * b));
    x[b] = _mm512_mask_mov_epi32(_mm512_set1_epi32(INT32_MIN), in[b], both);
    _mm512_store_si512(s + 16 * b, x[b]);
    n[b] = _mm512_setzero_si512();
  }
  asm volatile("" ::: "memory");  // each score broadcast from memory, not permuted out of a lane
#pragma GCC unroll 64
  for (int j = 0; j < 8 * ng; ++j) {
    const __m512i sj = _mm512_set1_epi32(s[j]);
    for (int b = 0; b < nb; ++b)
      n[b] = _mm512_mask_add_epi32(n[b], _mm512_cmpgt_epi32_mask(sj, x[b]), n[b], one);
  }
  __m512i sum = _mm512_setzero_si512();
  for (int b = 0; b < nb; ++b) {
    _mm512_store_si512(to + 16 * b, n[b]);
    sum = _mm512_mask_add_epi32(sum, in[b], sum, n[b]);
  }
  const __m256i s8 = _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xFF, sum, 0),
                                      _mm512_maskz_extracti64x4_epi64(0xFF, sum, 1));
  const __m128i s4 = _mm_add_epi32(_mm256_castsi256_si128(s8), _mm256_extracti128_si256(s8, 1));
  const __m128i s2 = _mm_add_epi32(s4, _mm_shuffle_epi32(s4, 0x4E));
  const int total = _mm_cvtsi128_si32(_mm_add_epi32(s2, _mm_shuffle_epi32(s2, 0xB1)));
  if (total != c * (c - 1) / 2) {
#if defined(__GLIBCXX__)
    if constexpr (ng <= 4) {
      alignas(64) int fin[32];
      if (order_as_std_sort(s, x, c, to, fin)) {
        alignas(32) item4 dump;
#pragma GCC unroll 32
        for (int i = 0; i < 8 * ng; ++i) {
          const __m256i r = i % 2 ? _mm512_maskz_extracti64x4_epi64(0xFF, z[i / 2], 1)
                                  : _mm512_maskz_extracti64x4_epi64(0xFF, z[i / 2], 0);
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(i < c ? row + fin[i] : &dump), r);
        }
        return 0;
      }
    }
#endif
    return 1;
  }
  __m512i r[2 * nb];
  for (int b = 0; b < nb; ++b) {
    r[2 * b] = _mm512_maskz_cvtepi32_epi64(0xFF, _mm512_maskz_extracti64x4_epi64(0xFF, n[b], 0));
    r[2 * b + 1] =
        _mm512_maskz_cvtepi32_epi64(0xFF, _mm512_maskz_extracti64x4_epi64(0xFF, n[b], 1));
  }
  place8_avx512<ng>(row, c, z, r);
  return 0;
}

[[SUITE_ROW_AVX512]] inline int sort_avx512(item4* row, int c, i64* sc, int* to) {
  if (c <= 8) return sort_short_avx512<8>(row, c, sc, to);
  if (c <= 12) return sort_short_avx512<12>(row, c, sc, to);
  if (c <= 16) return sort_short_avx512<16>(row, c, sc, to);
  if (c <= 24) return sort_long_avx512<3>(row, c, sc, to);
  if (c <= 32) return sort_long_avx512<4>(row, c, sc, to);
  return sort_long_avx512<8>(row, c, sc, to);
}

// The rows of up to 16 items by the short kernels inlined here, on the rows' room (a row of at
// most one item too, which none of its lanes moves), longer ones by sort_row.
[[SUITE_ROW_AVX512]] inline void rows_avx512(item4* const* rows, const int* c, int n) {
  alignas(64) i64 sc[64];
  alignas(64) int to[64];
  for (int q = 0; q < n; ++q) {
    item4* const row = rows[q];
    const int cq = c[q];
    if (cq <= 8)
      sort_short_avx512<8, true>(row, cq, sc, to);
    else if (cq <= 12)
      sort_short_avx512<12, true>(row, cq, sc, to);
    else if (cq <= 16)
      sort_short_avx512<16, true>(row, cq, sc, to);
    else
      sort_row(row, cq);
  }
}

inline constexpr row_kernels avx512{sort_avx512, place_avx2, rows_avx512};
#undef SUITE_ROW_AVX2
#undef SUITE_ROW_AVX512
#endif

}  // namespace detail

// The kernels of the given vector unit ("avx512", "avx2", "portable"; "" for the widest this
// processor runs), or nullptr when the processor lacks it or the name is unknown.
inline rank_fn rank_variant(std::string_view name) {
#if defined(__x86_64__)
  if (name == "avx512" || (name.empty() && cpu::has().avx512))
    return cpu::has().avx512 ? &detail::avx512 : nullptr;
  if (name == "avx2" || (name.empty() && cpu::has().avx2))
    return cpu::has().avx2 ? &detail::avx2 : nullptr;
#endif
  if (name == "portable" || name.empty()) return &detail::portable;
  return nullptr;
}
inline rank_fn ranks = rank_variant("");  // tests set each variant

namespace detail {

// The comparison sort_row sorts by, as std::sort sees it: a before b when a's score is higher.
struct key {
  i64 score;
  std::int64_t slot;
};
inline bool before(const key& a, const key& b) { return a.score > b.score; }

}  // namespace detail

// Sorts row[0, c) best score first, leaving the records exactly as std::sort leaves them sorted
// with their scores. The scores are computed here, for the rows that are sorted only: half the
// items of a case may lie outside types 1..k, and filing them unscored measured faster than
// scoring every item as it is filed. Each record moves once (place):
// - The stable order (sort's own ranks): up to 16 items std::sort is an insertion sort, which
//   is stable, so this is its arrangement; so it is for a longer row whose scores all differ,
//   which every sort leaves alike.
// - A longer row with equal scores: std::sort's arrangement depends only on the outcomes of its
//   comparisons, so (score, slot) pairs sorted with the same comparison on the score alone end
//   in exactly the order it would leave the records. With this standard library the pairs go
//   through its partitioning phase (partition_as_std_sort) and then, since its final insertion
//   sort is stable, take the stable ranks of the partitioned scores: a group of equal scores
//   starts at g (left by sort), and its items take the group's slots in their partitioned
//   order (the AVX-512 kernels do this themselves for rows of up to 32 items that one
//   partitioning step splits into parts of at most 16). Elsewhere, or where its depth limit
//   would be reached, they go through std::sort itself. O(c log c) comparisons plus the ranks.
// Rows beyond 64 items (outside the input's contract) take std::sort at once.
// tests/typed_pick/sort_test.cpp compares every road, on every kernel variant, with std::sort on
// rows with ties.
inline void sort_row(item4* row, int c) {
  constexpr int most = 64;
  if (c <= 1) return;
  alignas(64) i64 sc[most];
  alignas(64) int to[most];
  if (c <= most) {
    if (ranks->sort(row, c, sc, to) == 0) return;
#if defined(__GLIBCXX__)
    i64 ks[most];
    int ki[most];
    for (int i = 0; i < c; ++i) ks[i] = sc[i], ki[i] = i;
    if (detail::partition_as_std_sort(ks, ki, 0, c, 2 * (31 - __builtin_clz(unsigned(c))))) {
      alignas(64) int next[most], fin[most];  // by first slot of a group: the group's next slot
      for (int i = 0; i < c; ++i) next[to[i]] = to[i];
      for (int q = 0; q < c; ++q) fin[ki[q]] = next[to[ki[q]]]++;
      ranks->place(row, c, fin);
      return;
    }
#endif
  }
  using detail::key;
  static std::vector<key> keys;  // kept from call to call
  static std::vector<item4> moved;
  keys.resize(std::size_t(c)), moved.resize(std::size_t(c));
  for (int i = 0; i < c; ++i) keys[std::size_t(i)] = {score(row[i].attr), i};
  std::sort(keys.begin(), keys.end(), detail::before);
  for (int i = 0; i < c; ++i) moved[std::size_t(i)] = row[keys[std::size_t(i)].slot];
  std::copy(moved.begin(), moved.end(), row);
}

// Sorts rows[q][0, c[q]) for every q < n, each exactly as sort_row would: the rows of one case
// in one call (through the kernels' rows), so that the short rows' kernels run inlined in one
// loop. Each row must hold max(c[q], 16) slots; those past c[q] keep their contents (they may
// be read and written back). O(sum of sort_row's costs).
inline void sort_rows(item4* const* rows, const int* c, int n) { ranks->rows(rows, c, n); }

}  // namespace typed_pick
