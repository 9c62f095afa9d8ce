// range_triangle_sort: reads blocks of 64-bit values and queries, and answers each query l r by
// copying a[l..r], sorting the copy ascending, reversing it and applying triangle_answer to its
// first three entries (-1 when the range holds fewer than three). Nothing is prepared per block.
// Cost: O(L) per query of length L (radix sort; O(L log L) below 192 values); the copy and the
// sort's scratch buffer are reused across queries.
// Checked against a brute force and range_triangle_tree in tests/range_triangle.
#include <utility>

#include "range_triangle/range_triangle.hpp"

using namespace range_triangle;

static std::vector<i64> a, c, t;  // the values; the copy of the current query's range; scratch

// Sorts c ascending by signed value, using t as scratch. Below 192 values std::sort is faster;
// otherwise an LSD radix sort of the keys v - min (unsigned distances, which order every pair of
// 64-bit values as their signed order does, with no sign case) in 11-bit digits: one pass per
// digit of max - min, since every key's higher digits are 0, and none for a digit that is the
// same in every key (seen in its histogram; all histograms come from one counting pass).
// O(L) for L = c.size() >= 192: at most six passes, three for values within 32 bits.
static void sort_copy() {
  constexpr int B = 11, R = 1 << B;
  std::size_t L = c.size();
  if (L < 192) return std::sort(c.begin(), c.end());
  i64 lo = c[0], hi = c[0];
  for (i64 v : c) lo = std::min(lo, v), hi = std::max(hi, v);
  u64 span = u64(hi) - u64(lo);
  int P = 0;  // digits of span
  while (P * B < 64 && span >> (P * B)) ++P;
  static std::uint32_t h[6][R];  // h[p][d]: how many keys have digit d at place p
  std::fill_n(&h[0][0], P * R, 0u);
  for (i64 v : c)
    for (int p = 0; p < P; ++p) ++h[p][(u64(v) - u64(lo)) >> (B * p) & (R - 1)];
  t.resize(L);
  for (int p = 0; p < P; ++p) {
    auto digit = [&](i64 v) { return (u64(v) - u64(lo)) >> (B * p) & (R - 1); };
    if (h[p][digit(c[0])] == L) continue;
    for (std::uint32_t d = 0, s = 0; d < R; ++d) s += std::exchange(h[p][d], s);
    for (i64 v : c) t[h[p][digit(v)]++] = v;  // stable, so lower places keep their order
    c.swap(t);
  }
}

int main() {
  run(
      a, [](int) {},
      [](int l, int r) {
        c.assign(a.begin() + l, a.begin() + r + 1);
        sort_copy();
        std::reverse(c.begin(), c.end());
        return c.size() < 3 ? -1 : triangle_answer(c[0], c[1], c[2]);
      });
}
