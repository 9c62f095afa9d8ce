// The top-three pass of range_triangle_sort, every variant this machine can run called
// directly (the programs run only the widest): against sorting a copy, on every length up to
// 300 (each count of whole vectors, of the two sets of lanes, and each tail) at several
// offsets, with the three largest placed in every lane and in the tail, and over values with
// heavy duplicates, negatives only, the 64-bit extremes, runs of the least value (which also
// stands in for missing lanes) and sorted input both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "range_triangle/top3.hpp"

namespace {

using range_triangle::three;

std::vector<range_triangle::top3_variant> runnable() {
  std::size_t n;
  const range_triangle::top3_variant* v = range_triangle::top3_variants(n);
  std::vector<range_triangle::top3_variant> r;
  for (std::size_t i = 0; i < n; ++i)
    if (v[i].runs) r.push_back(v[i]);
  return r;
}

// The top three of a[0..L) by sorting a copy descending.
three sorted(const std::int64_t* a, std::size_t L) {
  std::vector<std::int64_t> c(a, a + L);
  std::sort(c.begin(), c.end(), std::greater<>());
  return {c[0], c[1], c[2]};
}

// Expects every runnable variant to give the top three of every range [o, o + L) of v with
// 3 <= L <= maxlen, o taken from offsets (cut to fit).
void expect_all(const std::vector<std::int64_t>& v, std::size_t maxlen, const std::string& what) {
  for (const auto& var : runnable())
    for (std::size_t L = 3; L <= std::min(maxlen, v.size()); ++L)
      for (std::size_t o : {std::size_t(0), std::size_t(1), std::size_t(5), v.size() - L}) {
        if (o + L > v.size()) continue;
        three got = var.fn(v.data() + o, L), want = sorted(v.data() + o, L);
        ASSERT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z)
            << var.name << ", " << what << ": length " << L << " at " << o << ": got " << got.x
            << " " << got.y << " " << got.z << ", want " << want.x << " " << want.y << " "
            << want.z;
      }
}

TEST(RangeTriangleTop3, EveryVariantIsAvailable) {
  auto r = runnable();
  ASSERT_FALSE(r.empty());
  EXPECT_STREQ(r.back().name, "plain");  // the portable variant runs everywhere
  for (const auto& v : r) std::printf("top3 variant run here: %s\n", v.name);
}

TEST(RangeTriangleTop3, RandomValuesOfEveryKind) {
  const unsigned seed = 5;
  std::mt19937_64 g(seed);
  for (int kind = 0; kind < 6; ++kind) {
    std::vector<std::int64_t> v(340);
    for (std::int64_t& t : v) {
      switch (kind) {
        case 0:
          t = (std::int64_t)(g() % 5) - 2;
          break;  // heavy duplicates
        case 1:
          t = -(std::int64_t)(g() % 1000) - 1;
          break;  // negatives only
        case 2:
          t = (std::int64_t)g();
          break;  // the full 64-bit spread
        case 3:
          t = g() % 3 ? INT64_MIN : (std::int64_t)g();
          break;  // runs of the least value
        case 4:
          t = g() % 2 ? INT64_MAX : INT64_MIN;
          break;  // only the extremes
        default:
          t = (std::int64_t)(g() >> 2);  // large positives
      }
    }
    expect_all(v, 300, "kind " + std::to_string(kind) + ", seed " + std::to_string(seed));
  }
}

TEST(RangeTriangleTop3, LargestInEveryPosition) {
  // Three large values at positions p, p + d, p + 2d among small ones: each lane, each set of
  // lanes and the tail holds them in turn.
  for (std::size_t L : {3u, 7u, 16u, 17u, 31u, 32u, 33u, 47u, 64u, 100u})
    for (std::size_t d : {1u, 3u, 8u})
      for (std::size_t p = 0; p + 2 * d < L; ++p) {
        std::vector<std::int64_t> v(L);
        for (std::size_t i = 0; i < L; ++i) v[i] = (std::int64_t)(i % 4);
        v[p] = 1000, v[p + d] = 1000 - (std::int64_t)d, v[p + 2 * d] = 1000;
        expect_all(v, L, "largest at " + std::to_string(p) + " step " + std::to_string(d));
      }
}

TEST(RangeTriangleTop3, SortedAndConstantInput) {
  std::vector<std::int64_t> up(200), down(200), same(200, INT64_MIN), top(200, INT64_MAX);
  for (int i = 0; i < 200; ++i) up[i] = i - 100, down[i] = 100 - i;
  expect_all(up, 200, "ascending");
  expect_all(down, 200, "descending");
  expect_all(same, 200, "only the least value");
  expect_all(top, 200, "only the largest value");
}

}  // namespace
