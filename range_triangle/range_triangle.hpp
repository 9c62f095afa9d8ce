// What the two range-triangle programs share: the block format (n and q, n values, q query
// pairs l r, until end of input, every number through the checked scanner), the answer line
// ("%lld\n" per query, printed before the next query is read) and the answer rule
// triangle_answer. Storage for the values grows with the values actually read, never from n.
// Checked in tests/range_triangle.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/input.hpp"
#include "common/output.hpp"
#include "common/wrap.hpp"

namespace range_triangle {

using i64 = std::int64_t;
using u64 = std::uint64_t;

using wrap::add;

// For the three largest values x >= y >= z of a range: -1 when x > y + z, otherwise x + y + z.
// Sums wrap modulo 2^64 (exact for values within 32 bits, where both programs agree). O(1).
constexpr i64 triangle_answer(i64 x, i64 y, i64 z) {
  i64 yz = add(y, z);
  return x > yz ? -1 : add(x, yz);
}

// Sorts v[0..L) stably by key(v[i]), an unsigned 64-bit number, with t[0..L) as scratch: an
// LSD radix sort of the distances key - (least key) in 11-bit digits, one pass per digit of the
// largest distance (every higher digit is 0) and none for a digit that is the same in every key
// (seen in its histogram; all histograms come from one counting pass). True when the sorted
// values end in t (an odd number of passes), false when in v. O(L), at most six passes, three
// for keys within 32 bits. Needs L >= 1.
template <class T, class K>
bool radix_sort(T* v, T* t, std::size_t L, K key) {
  constexpr int B = 11, R = 1 << B;
  u64 lo = key(v[0]), hi = lo;  // std::min and std::max, not minmax_element: no data branch
  for (std::size_t i = 1; i < L; ++i) {
    const u64 k = key(v[i]);
    lo = std::min(lo, k), hi = std::max(hi, k);
  }
  const u64 span = hi - lo;
  int P = 0;  // digits of span
  while (P * B < 64 && span >> (P * B)) ++P;
  static std::uint32_t h[6][R];  // h[p][d]: how many keys have digit d at place p
  std::fill_n(&h[0][0], P * R, 0u);
  for (std::size_t i = 0; i < L; ++i) {
    const u64 k = key(v[i]) - lo;
    for (int p = 0; p < P; ++p) ++h[p][k >> (B * p) & (R - 1)];
  }
  bool swapped = false;
  for (int p = 0; p < P; ++p) {
    const int shift = B * p;
    std::uint32_t* const at = h[p];
    if (at[(key(v[0]) - lo) >> shift & (R - 1)] == L) continue;
    for (std::uint32_t d = 0, s = 0; d < R; ++d) s += std::exchange(at[d], s);
    for (std::size_t i = 0; i < L; ++i)  // stable, so lower places keep their order
      t[at[(key(v[i]) - lo) >> shift & (R - 1)]++] = v[i];
    std::swap(v, t), swapped = !swapped;
  }
  return swapped;
}

// Runs the block loop. a[0] stays 0; a block stores its values in a[1..n], growing a as they
// arrive (a never shrinks, so a longer earlier block leaves values above n). After the values,
// build(n) prepares the block (n >= 0). Each query's bounds are cut to 1..n; an empty range
// prints -1, otherwise answer(l, r) with 1 <= l <= r <= n gives the line. The run ends where a
// header, value or query cannot be read (end of input, or a token that is not an integer of the
// target's width); a negative q runs no query. Cost: O(bytes read) plus build and answer.
template <class V, class Build, class Answer>
void run(std::vector<V>& a, Build build, Answer answer) {
  using io::in;
  if (a.empty()) a.push_back(0);
  for (int n, q;;) {
    if (!in.number(n) || !in.number(q)) return;
    for (int i = 1; i <= n; ++i) {
      V v;
      if (!in.number(v)) return;
      if (std::size_t(i) == a.size())
        a.push_back(v);
      else
        a[i] = v;
    }
    build(std::max(n, 0));
    for (int j = 0; j < q; ++j) {
      int l, r;
      if (!in.number(l) || !in.number(r)) return;
      l = std::max(l, 1), r = std::min(r, n);
      io::out.line(l > r ? i64(-1) : i64(answer(l, r)));
    }
  }
}

}  // namespace range_triangle
