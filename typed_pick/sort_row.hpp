// The ranked program's sort of a row: best score first, in the arrangement std::sort leaves on
// the items with their scores (later cases can see it through the slots that an item cut short
// by end of input reuses, and it decides which items are tried when equal scores straddle the
// cap). The records are placed by the stable ranks of their scores, counted in vector lanes
// where the processor has them; a long row with equal scores first goes through std::sort's own
// partitioning. O(c^2) up to 64 items, O(c log c) for longer rows. Checked by
// tests/typed_pick/sort_test.cpp against std::sort on rows with ties (every ranking variant),
// and by carry_test.cpp through the slots a cut item reuses.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/cpu.hpp"
#include "typed_pick/instance.hpp"

namespace typed_pick {

// The stable ranks of c <= 64 scores s[0, c): to[i] = the number of j with s[j] > s[i] plus
// the number of j < i with s[j] == s[i], so that item i goes to slot to[i] in the stable
// best-first order. Returns nonzero when two scores are equal. s must be readable up to the next
// multiple of 8 past c, and for 64 values when c > 32 (those past c are ignored). One version per
// vector unit, chosen once at start-up (ranks); the portable one serves every processor. O(c^2)
// comparisons, with no branch on the data.
using rank_fn = int (*)(const i64* s, int c, int* to);

namespace detail {

inline int ranks_portable(const i64* s, int c, int* to) {
  int ties = 0;
  for (int i = 0; i < c; ++i) {
    const i64 si = s[i];
    int r = 0, e = 0;
    for (int j = 0; j < i; ++j) r += s[j] >= si, e += s[j] == si;
    for (int j = i + 1; j < c; ++j) r += s[j] > si;
    to[i] = r, ties |= e;
  }
  return ties;
}

#if defined(__x86_64__)
#define SUITE_RANK_AVX2 gnu::target("avx2,popcnt")
#define SUITE_RANK_AVX512 gnu::target("avx512f,avx512dq,avx512vl,avx512bw,popcnt")

// The ranks with the scores in nv groups of lanes held in registers: per score, one comparison
// for "higher" and one for "equal" per group, the results gathered as bit masks (bit j for
// s[j]) and counted.
template <int nv>
[[SUITE_RANK_AVX2]] inline int ranks_avx2_n(const i64* s, int c, int* to) {
  __m256i x[nv];
  for (int v = 0; v < nv; ++v)
    x[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * v));
  const std::uint64_t valid = c == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << c) - 1;
  std::uint64_t ties = 0;
  for (int i = 0; i < c; ++i) {
    const __m256i si = _mm256_set1_epi64x(s[i]);
    std::uint64_t gt = 0, eq = 0;
    for (int v = 0; v < nv; ++v) {
      const int g = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(x[v], si)));
      const int e = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(x[v], si)));
      gt |= std::uint64_t(unsigned(g)) << (4 * v), eq |= std::uint64_t(unsigned(e)) << (4 * v);
    }
    const std::uint64_t before = (std::uint64_t(1) << i) - 1;
    to[i] = __builtin_popcountll(gt & valid) + __builtin_popcountll(eq & before);
    ties |= eq & before;
  }
  return ties != 0;
}
[[SUITE_RANK_AVX2]] inline int ranks_avx2(const i64* s, int c, int* to) {
  switch ((c + 7) / 8) {
    case 0:
    case 1:
      return ranks_avx2_n<2>(s, c, to);
    case 2:
      return ranks_avx2_n<4>(s, c, to);
    case 3:
      return ranks_avx2_n<6>(s, c, to);
    case 4:
      return ranks_avx2_n<8>(s, c, to);
    default:
      return ranks_avx2_n<16>(s, c, to);
  }
}

template <int nv>
[[SUITE_RANK_AVX512]] inline int ranks_avx512_n(const i64* s, int c, int* to) {
  __m512i x[nv];
  for (int v = 0; v < nv; ++v) x[v] = _mm512_loadu_si512(s + 8 * v);
  const std::uint64_t valid = c == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << c) - 1;
  std::uint64_t ties = 0;
  for (int i = 0; i < c; ++i) {
    const __m512i si = _mm512_set1_epi64(s[i]);
    std::uint64_t gt = 0, eq = 0;
    for (int v = 0; v < nv; ++v) {
      gt |= std::uint64_t(_mm512_cmpgt_epi64_mask(x[v], si)) << (8 * v);
      eq |= std::uint64_t(_mm512_cmpeq_epi64_mask(x[v], si)) << (8 * v);
    }
    const std::uint64_t before = (std::uint64_t(1) << i) - 1;
    to[i] = __builtin_popcountll(gt & valid) + __builtin_popcountll(eq & before);
    ties |= eq & before;
  }
  return ties != 0;
}
[[SUITE_RANK_AVX512]] inline int ranks_avx512(const i64* s, int c, int* to) {
  switch ((c + 7) / 8) {
    case 0:
    case 1:
      return ranks_avx512_n<1>(s, c, to);
    case 2:
      return ranks_avx512_n<2>(s, c, to);
    case 3:
      return ranks_avx512_n<3>(s, c, to);
    case 4:
      return ranks_avx512_n<4>(s, c, to);
    default:
      return ranks_avx512_n<8>(s, c, to);
  }
}
#undef SUITE_RANK_AVX2
#undef SUITE_RANK_AVX512
#endif

}  // namespace detail

// The ranking of the given vector unit ("avx512", "avx2", "portable"; "" for the widest this
// processor runs), or nullptr when the processor lacks it or the name is unknown.
inline rank_fn rank_variant(std::string_view name) {
#if defined(__x86_64__)
  if (name == "avx512" || (name.empty() && cpu::has().avx512))
    return cpu::has().avx512 ? detail::ranks_avx512 : nullptr;
  if (name == "avx2" || (name.empty() && cpu::has().avx2))
    return cpu::has().avx2 ? detail::ranks_avx2 : nullptr;
#endif
  if (name == "portable" || name.empty()) return detail::ranks_portable;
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

#if defined(__GLIBCXX__)
// The partitioning phase of this standard library's std::sort on k[0, n), with the comparison
// before: while a range holds more than 16 keys, the median of its second, middle and last key
// goes to its front and the rest is partitioned around it (the right part first, recursively),
// as the library's introsort does before its final insertion sort; false, with k in some
// arrangement, where the library would turn to heap sort (its depth limit, 2 floor(log2 n)
// levels, reached). O(n log n).
inline bool partition_as_std_sort(key* first, key* last, int depth) {
  while (last - first > 16) {
    if (depth == 0) return false;
    --depth;
    key *a = first + 1, *b = first + (last - first) / 2, *c = last - 1;
    key* m;  // the median of a, b, c as the library picks it
    if (before(*a, *b))
      m = before(*b, *c) ? b : before(*a, *c) ? c : a;
    else
      m = before(*a, *c) ? a : before(*b, *c) ? c : b;
    std::swap(*first, *m);
    key *lo = first + 1, *hi = last;
    for (;;) {
      while (before(*lo, *first)) ++lo;
      --hi;
      while (before(*first, *hi)) --hi;
      if (!(lo < hi)) break;
      std::swap(*lo, *hi);
      ++lo;
    }
    if (!partition_as_std_sort(lo, last, depth)) return false;
    last = lo;
  }
  return true;
}
#endif

}  // namespace detail

// Sorts row[0, c) best score first, leaving the records exactly as std::sort leaves them sorted
// with their scores. The scores are computed here, for the rows that are sorted only: half the
// items of a case may lie outside types 1..k, and filing them unscored measured faster than
// scoring every item as it is filed. Each record moves twice at most:
// - The stable order first (ranks): up to 16 items std::sort is an insertion sort, which is
//   stable, so this is its arrangement; so it is for a longer row whose scores all differ,
//   which every sort leaves alike.
// - A longer row with equal scores: std::sort's arrangement depends only on the outcomes of its
//   comparisons, so (score, slot) pairs sorted with the same comparison on the score alone end
//   in exactly the order it would leave the records. With this standard library the pairs go
//   through its partitioning phase (partition_as_std_sort) and then, since its final insertion
//   sort is stable, take the stable ranks of the partitioned scores (derived in O(c) from the
//   row's own ranks, which differ only in the order within each group of equal scores);
//   elsewhere, or where its depth limit would be reached, they go through std::sort itself. The
//   row is then permuted once. O(c log c) comparisons plus the ranks.
// Rows beyond 64 items (outside the input's contract) take std::sort at once.
// tests/typed_pick/sort_test.cpp compares every road, on every ranking variant, with std::sort on
// rows with ties.
template <class R>
void sort_row(R* row, int c) {
  constexpr int most = 64;
  R tmp[most];
  alignas(64) i64 sc[most];
  int to[most];
  if (c <= most) {
    for (int i = 0; i < c; ++i) sc[i] = score(row[i].attr);
    for (int i = c, e = c <= 32 ? (c + 7) / 8 * 8 : most; i < e; ++i) sc[i] = 0;  // read by ranks
    if (ranks(sc, c, to) == 0 || c <= 16) {
      int moves = 0;
      for (int i = 0; i < c; ++i) moves |= to[i] ^ i;
      if (moves == 0) return;
      for (int i = 0; i < c; ++i) tmp[i] = row[i];
      for (int i = 0; i < c; ++i) row[to[i]] = tmp[i];
      return;
    }
  }
  using detail::key;
#if defined(__GLIBCXX__)
  if (c <= most) {
    key k[most];
    for (int i = 0; i < c; ++i) k[i] = {sc[i], i};
    if (detail::partition_as_std_sort(k, k + c, 2 * (31 - __builtin_clz(unsigned(c))))) {
      // The stable ranks of the partitioned keys follow from those of the row (to): a group of
      // equal scores starts at the same rank in both orders (the count of higher scores), and
      // its items take the group's ranks in their partitioned order. O(c).
      int by[most], first[most], next[most];  // by rank: the item, its group's first rank
      for (int i = 0; i < c; ++i) by[to[i]] = i;
      for (int r = 0; r < c; ++r)
        first[r] = r > 0 && sc[by[r]] == sc[by[r - 1]] ? first[r - 1] : r, next[r] = r;
      for (int i = 0; i < c; ++i) tmp[i] = row[i];
      for (int i = 0; i < c; ++i) {
        const int slot = int(k[i].slot);
        row[next[first[to[slot]]]++] = tmp[slot];
      }
      return;
    }
  }
#endif
  static std::vector<key> keys;  // kept from call to call
  static std::vector<R> moved;
  keys.resize(std::size_t(c)), moved.resize(std::size_t(c));
  for (int i = 0; i < c; ++i) keys[std::size_t(i)] = {score(row[i].attr), i};
  std::sort(keys.begin(), keys.end(), detail::before);
  for (int i = 0; i < c; ++i) moved[std::size_t(i)] = row[keys[std::size_t(i)].slot];
  std::copy(moved.begin(), moved.end(), row);
}

}  // namespace typed_pick
