// top3: the three largest values of a[0..L) as a multiset (equal values count separately), by
// one pass with a running top three that has no branch on the values: each value goes in by
// max and min steps. One source of the pass, compiled for each unit: vectors of W 64-bit lanes
// (each lane keeps the top three of its own values, two sets of lanes for independent chains),
// whose lanes' top threes are then merged, and the values after the last whole vector. Variants:
// AVX-512 (W = 8) and AVX2 (W = 4) on x86-64, and the portable one (W = 1) everywhere; widest()
// picks, once, the widest this processor and its operating system can run. Cost: O(L).
// Checked in tests/range_triangle (top3_test runs every variant this machine can run).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/cpu.hpp"

namespace range_triangle {

// The top three x >= y >= z of a multiset of at least three values.
struct three {
  std::int64_t x, y, z;
};

namespace top3_detail {

using i64 = std::int64_t;

template <int W>
struct lanes {
  using type [[gnu::vector_size(8 * W)]] = i64;
};
template <>
struct lanes<1> {
  using type = i64;
};

// Puts v into x >= y >= z, lane by lane: afterwards they are the top three of {x, y, z, v}.
// Selects, not branches; by reference, since a vector passed by value would take the calling
// convention of the unit being compiled for.
template <class V>
[[gnu::always_inline]] inline void put(V& x, V& y, V& z, const V& v) {
  const V t = x < v ? x : v;
  x = x < v ? v : x;
  const V u = y < t ? y : t;
  y = y < t ? t : y;
  z = z < u ? u : z;
}

// The top three of a[0..L), with the least 64-bit value standing in for missing ones (so they
// are exact when L >= 3). Inlined into each variant, which fixes the instructions. O(L).
template <int W>
[[gnu::always_inline]] inline three scan(const i64* a, std::size_t L) {
  using V = typename lanes<W>::type;
  const V lo = V{} + std::numeric_limits<i64>::min();
  V x0 = lo, y0 = lo, z0 = lo, x1 = lo, y1 = lo, z1 = lo;
  std::size_t i = 0;
  for (; i + 2 * W <= L; i += 2 * W) {
    V v0, v1;
    std::memcpy(&v0, a + i, sizeof v0), std::memcpy(&v1, a + i + W, sizeof v1);
    put(x0, y0, z0, v0), put(x1, y1, z1, v1);
  }
  put(x0, y0, z0, x1), put(x0, y0, z0, y1), put(x0, y0, z0, z1);
  i64 xs[W], ys[W], zs[W];
  std::memcpy(xs, &x0, sizeof xs), std::memcpy(ys, &y0, sizeof ys), std::memcpy(zs, &z0, sizeof zs);
  i64 x = xs[0], y = ys[0], z = zs[0];
  for (int j = 1; j < W; ++j) put(x, y, z, xs[j]), put(x, y, z, ys[j]), put(x, y, z, zs[j]);
  for (; i < L; ++i) put(x, y, z, a[i]);
  return {x, y, z};
}

}  // namespace top3_detail

// The top three of a[0..L), for L >= 3, by the variant named. O(L).
using top3_fn = three (*)(const std::int64_t* a, std::size_t L);
inline three top3_plain(const std::int64_t* a, std::size_t L) { return top3_detail::scan<1>(a, L); }
#if defined(__x86_64__)
[[gnu::target("avx2")]] inline three top3_avx2(const std::int64_t* a, std::size_t L) {
  return top3_detail::scan<4>(a, L);
}
[[gnu::target("avx512f")]] inline three top3_avx512(const std::int64_t* a, std::size_t L) {
  return top3_detail::scan<8>(a, L);
}
#endif

// Every variant with whether this machine runs it, widest first; the last (portable) always runs.
struct top3_variant {
  const char* name;
  top3_fn fn;
  bool runs;
};
inline const top3_variant* top3_variants(std::size_t& count) {
#if defined(__x86_64__)
  static const top3_variant v[] = {
      {"avx512", top3_avx512, cpu::has().avx512},
      {"avx2", top3_avx2, cpu::has().avx2},
      {"plain", top3_plain, true},
  };
#else
  static const top3_variant v[] = {{"plain", top3_plain, true}};
#endif
  count = sizeof v / sizeof v[0];
  return v;
}

// The widest variant this machine runs.
inline top3_fn widest() {
  std::size_t n;
  const top3_variant* v = top3_variants(n);
  while (!v->runs) ++v;
  return v->fn;
}

}  // namespace range_triangle
