// What the two range-triangle programs share: the block format (n and q, n values, q query
// pairs l r, until end of input, every number through the checked scanner), the answer line
// ("%lld\n" per query, printed before the next query is read) and the answer rule
// triangle_answer. Storage for the values grows with the values actually read, never from n.
// Checked in tests/range_triangle.
#pragma once
#include <algorithm>
#include <cstdint>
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
