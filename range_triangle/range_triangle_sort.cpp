// range_triangle_sort: reads blocks of 64-bit values and queries, and answers each query l r by
// copying a[l..r], sorting the copy ascending, reversing it and applying triangle_answer to its
// first three entries (-1 when the range holds fewer than three). Nothing is prepared per block.
// Cost: O(L) per query of length L (radix sort; below 192 values a merge sort of network-sorted
// runs of eight, free of data-dependent branches, O(L log L)); the copy and the sort's scratch
// buffer are reused across queries.
// Checked against a brute force and range_triangle_tree in tests/range_triangle.
#include <utility>

#include "range_triangle/range_triangle.hpp"

using namespace range_triangle;

static std::vector<i64> a, c, t;  // the values; the copy of the current query's range; scratch

// Puts x, y in ascending order; on values held in registers the compiler emits conditional
// moves, not a branch.
static inline void order(i64& x, i64& y) {
  i64 lo = x < y ? x : y, hi = x < y ? y : x;
  x = lo, y = hi;
}

// Sorts v[0..8) ascending: a 19-comparator network over the values loaded into locals, so no
// branch depends on the data.
static inline void sort8(i64* v) {
  i64 a0 = v[0], a1 = v[1], a2 = v[2], a3 = v[3], a4 = v[4], a5 = v[5], a6 = v[6], a7 = v[7];
  order(a0, a2), order(a1, a3), order(a4, a6), order(a5, a7);
  order(a0, a4), order(a1, a5), order(a2, a6), order(a3, a7);
  order(a0, a1), order(a2, a3), order(a4, a5), order(a6, a7);
  order(a2, a4), order(a3, a5);
  order(a1, a4), order(a3, a6);
  order(a1, a2), order(a3, a4), order(a5, a6);
  v[0] = a0, v[1] = a1, v[2] = a2, v[3] = a3, v[4] = a4, v[5] = a5, v[6] = a6, v[7] = a7;
}

// Merges the ascending runs x[0..n) and y[0..m) into out, choosing each value by a select, so
// the loop's only branch is its end. O(n + m).
static inline void merge(const i64* x, std::size_t n, const i64* y, std::size_t m, i64* out) {
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    bool right = y[j] < x[i];
    *out++ = right ? y[j] : x[i];
    j += right, i += !right;
  }
  for (; i < n; ++i) *out++ = x[i];
  for (; j < m; ++j) *out++ = y[j];
}

// Merges the ascending runs x[0..n) and y[0..n) of one length into out[0..2n) from both ends at
// once, two independent chains of selects. After s < n steps from the front, fewer than n values
// of either run are taken, so neither end runs out and no bound is tested; the front takes x
// first among equal values and the back y first, as one stable merge would. O(n).
static inline void merge_even(const i64* x, const i64* y, std::size_t n, i64* out) {
  std::size_t i = 0, j = 0, p = n - 1, q = n - 1;  // p, q wrap below 0 only after the last step
  for (std::size_t s = 0; s < n; ++s) {
    bool right = y[j] < x[i];
    out[s] = right ? y[j] : x[i];
    j += right, i += !right;
    bool left = x[p] > y[q];
    out[2 * n - 1 - s] = left ? x[p] : y[q];
    p -= left, q -= !left;
  }
}

// Sorts c ascending, with t as scratch, for the short ranges that are the common case: runs of
// eight by the network (a last shorter run by insertion), then bottom-up merges of the runs
// between c and t. Mispredicted branches, not comparisons, are what a general sort pays on a
// few dozen values, and this has almost none. O(L log L) for L = c.size().
static void sort_short() {
  std::size_t L = c.size(), full = L / 8 * 8;
  for (std::size_t i = 0; i < full; i += 8) sort8(&c[i]);
  std::sort(c.begin() + std::ptrdiff_t(full), c.end());  // fewer than 8: insertion sort
  if (L <= 8) return;
  t.resize(L);
  for (std::size_t w = 8; w < L; w *= 2) {
    // Pointers, not c[i + m]: a last run without a partner starts at the end (n = 0).
    const i64* const x = c.data();
    i64* const y = t.data();
    for (std::size_t i = 0; i < L; i += 2 * w) {
      std::size_t m = std::min(w, L - i), n = std::min(w, L - i - m);
      if (m == n)
        merge_even(x + i, x + i + m, n, y + i);
      else
        merge(x + i, m, x + i + m, n, y + i);
    }
    c.swap(t);
  }
}

// Sorts c ascending by signed value, using t as scratch: below 192 values sort_short, otherwise
// radix_sort on the values with the sign bit flipped (their order as unsigned numbers is the
// signed order). O(L) for L = c.size() >= 192.
static void sort_copy() {
  std::size_t L = c.size();
  if (L < 192) return sort_short();
  t.resize(L);
  // Local pointers inside: no store through them can be taken to move c's data.
  if (radix_sort(c.data(), t.data(), L, [](i64 x) { return u64(x) ^ u64(1) << 63; })) c.swap(t);
}

int main() {
  run(
      a,
      [](int n) {  // room for the longest range of the block, so no query grows the buffers
        c.reserve(std::size_t(n)), t.reserve(std::size_t(n));
      },
      [](int l, int r) {
        c.assign(a.begin() + l, a.begin() + r + 1);
        sort_copy();
        std::reverse(c.begin(), c.end());
        return c.size() < 3 ? -1 : triangle_answer(c[0], c[1], c[2]);
      });
}
