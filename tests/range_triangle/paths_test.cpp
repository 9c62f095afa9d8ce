// range_triangle_sort and range_triangle_tree where their fast paths could slip. For the tree
// (both its descents): the three largest in one leaf, parting at every depth in either order,
// one or two distinct values, a block of one value after a block of many, distinct counts at
// and around powers of two, blocks of one to three values, shorter blocks after a long one,
// and random blocks whose number of distinct values takes every tree height up to 13, with
// short and long ranges. For the sort: every range length up to 200 (each count of whole
// vectors and each tail of the top-three pass, for every vector width) over 64-bit values with
// duplicates and the extremes. All against a plain brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "tests/harness.hpp"

namespace {

// The tree program twice: with the descent this processor takes, and with the portable one.
const char* const all[] = {"range_triangle_sort", "range_triangle_tree",
                            "range_triangle_tree_portable"};

// The answer for the values of one range: sort a copy, take the last three, then the rule with
// sums wrapping modulo 2^64.
long long brute(std::vector<long long> v) {
  if (v.size() < 3) return -1;
  std::sort(v.begin(), v.end());
  unsigned long long x = v.end()[-1], y = v.end()[-2], z = v.end()[-3];
  return (long long)x > (long long)(y + z) ? -1 : (long long)(x + y + z);
}

struct input {
  std::string in, out;
  // Adds a block of values v[0..n) and queries 1-based [l, r], with their expected answers.
  void block(const std::vector<long long>& v, const std::vector<std::pair<int, int>>& q) {
    in += std::to_string(v.size()) + " " + std::to_string(q.size()) + "\n";
    for (std::size_t i = 0; i < v.size(); ++i)
      in += std::to_string(v[i]) + (i % 16 == 15 || i + 1 == v.size() ? "\n" : " ");
    for (auto [l, r] : q) {
      in += std::to_string(l) + " " + std::to_string(r) + "\n";
      out += std::to_string(brute({v.begin() + l - 1, v.begin() + r})) + "\n";
    }
  }
};

void expect_all(const input& x, const std::string& what) {
  for (const char* p : all) {
    auto r = harness::run(harness::bin(p), x.in);
    harness::expect_clean(r);
    EXPECT_TRUE(r.out == x.out) << p << " differs from the brute force: " << what;
  }
}

TEST(RangeTrianglePaths, Shapes) {
  for (const char* p : all)
    harness::expect_table(
        p, {
               {"the three largest in one leaf", "5 2\n1 9 9 2 9\n1 5\n2 4\n", "27\n20\n"},
               {"two distinct values", "6 3\n5 3 5 3 3 5\n1 6\n2 5\n4 6\n", "15\n11\n11\n"},
               {"one distinct value after a block of many",
                "9 1\n1 2 3 4 5 6 7 8 9\n1 9\n4 2\n6 6 6 6\n1 4\n2 3\n", "24\n18\n-1\n"},
               {"two of the three largest in one leaf, the third apart",
                "6 2\n2 7 1 7 6 3\n1 6\n3 6\n", "20\n16\n"},
           });
}

// Blocks of the values 0..511 (ranks equal values: a tree of nine levels) where a range holds
// the fillers 0..39 and three larger values x = 511, y and z, for every depth d: y leaves the
// path of x at depth d and z = y - 1 stays with y (the lower two part from the largest), or y
// is a second 511 and z leaves their path at depth d (the smallest parts from the two, which
// share a leaf).
TEST(RangeTrianglePaths, LargestThreePartAtEveryDepth) {
  input x;
  for (int d = 0; d < 9; ++d)
    for (bool lower_two : {true, false}) {
      long long y = lower_two ? 511 - (1LL << (8 - d)) : 511;
      long long z = lower_two ? y - 1 : 511 - (1LL << (8 - d));
      std::vector<long long> v;
      for (long long f = 0; f < 40; ++f) v.push_back(f);
      for (long long t : {z, 511LL, y}) v.push_back(t);
      for (long long t = 40; t < 511; ++t)
        if (t != y && t != z) v.push_back(t);
      int n = int(v.size());
      x.block(v, {{1, 43}, {41, 43}, {2, 42}, {42, 43}, {40, 44}, {1, n}});
    }
  expect_all(x, "three largest parting at each depth");
}

// Blocks whose distinct values number m = 2^j - 1, 2^j and 2^j + 1 (a full tree, one level
// more with one rank alone in its upper half) for j up to 11, and m = 1, each value present at
// least once and some repeated, in random order; queries of the whole block, short ranges and
// random ranges.
TEST(RangeTrianglePaths, DistinctCountsAroundPowersOfTwo) {
  const unsigned seed = 55;
  std::mt19937_64 g(seed);
  auto u = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  input x;
  for (int j = 0; j <= 11; ++j)
    for (long long m : {(1LL << j) - 1, 1LL << j, (1LL << j) + 1}) {
      if (m < 1) continue;
      long long base = u(-1000000, 1000000), gap = u(1, 1000);
      std::vector<long long> v;
      for (long long i = 0; i < m; ++i) v.push_back(base + i * gap);
      for (long long e = u(0, m / 2 + 3); e > 0; --e) v.push_back(base + u(0, m - 1) * gap);
      std::shuffle(v.begin(), v.end(), g);
      int n = int(v.size());
      std::vector<std::pair<int, int>> q = {{1, n}};
      for (int k = 0; k < 40; ++k) {
        int len = int(std::min<long long>(k % 2 ? u(1, 8) : u(1, n), n));
        int l = int(u(1, n - len + 1));
        q.push_back({l, l + len - 1});
      }
      x.block(v, q);
    }
  expect_all(x, "seed " + std::to_string(seed));
}

// Blocks of one, two and three values, every range of each (the empty ones l = r + 1 too).
TEST(RangeTrianglePaths, TinyBlocks) {
  const std::vector<std::vector<long long>> blocks = {
      {5}, {-3}, {7, 7}, {1, 2}, {2, 1}, {3, 4, 5}, {5, 4, 3}, {1, 1, 3}, {3, 1, 1}, {0, 0, 0},
      {-1, -1, -1}, {9, 5, 5}, {2147483647, 2147483647, 2147483647}, {-2147483648, 0, 2147483647},
  };
  input x;
  for (const auto& v : blocks) {
    int n = int(v.size());
    std::vector<std::pair<int, int>> q;
    for (int l = 1; l <= n + 1; ++l)
      for (int r = l - 1; r <= n; ++r) q.push_back({l, r});
    x.block(v, q);
  }
  expect_all(x, "blocks of one to three values");
}

// A long block of many distinct values, then shorter blocks of fewer levels whose lengths end
// on both sides of a 32-position boundary of the storage, each queried on the ranges ending at
// its last position and on random ranges: what the long block left in the storage is never read.
TEST(RangeTrianglePaths, ShorterBlocksAfterALongOne) {
  const unsigned seed = 66;
  std::mt19937_64 g(seed);
  auto u = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  input x;
  for (int n : {5000, 97, 96, 95, 65, 64, 63, 33, 32, 31, 4, 3, 3000, 2, 1}) {
    auto v = std::vector<long long>(std::size_t(n));
    long long spread = n >= 3000 ? INT32_MAX : u(1, 40);
    for (long long& t : v) t = u(-spread, spread);
    std::vector<std::pair<int, int>> q;
    for (int l = 1; l <= n; l += std::max(1, n / 40)) q.push_back({l, n});
    for (int k = 0; k < 20; ++k) {
      int l = int(u(1, n));
      q.push_back({l, int(u(l, n))});
    }
    x.block(v, q);
  }
  expect_all(x, "seed " + std::to_string(seed));
}

// Random blocks whose distinct values number 1 to 8192 (tree heights 0 to 13), values from a
// narrow domain (many duplicates) or the full 32-bit range, then queries of short ranges (3 to
// 40 values) and of random ranges. Block sizes go up and down, so storage is reused.
TEST(RangeTrianglePaths, RandomHeights) {
  const unsigned seed = 77;
  std::mt19937_64 g(seed);
  auto u = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  input x;
  for (int h = 0; h <= 13; ++h)
    for (int rep = 0; rep < 3; ++rep) {
      long long m = std::max(1LL, u((1LL << h) / 2 + 1, 1LL << h));  // distinct values wanted
      int n = int(std::min<long long>(m * u(1, 3) + u(0, 20), 12000));
      bool wide = rep == 1;
      std::vector<long long> pool;
      for (long long i = 0; i < m; ++i)
        pool.push_back(wide ? u(INT32_MIN, INT32_MAX) : i * (rep == 2 ? -1 : 1));
      std::vector<long long> v(std::size_t(std::max(n, 1)));
      for (long long& t : v) t = pool[std::size_t(u(0, m - 1))];
      n = int(v.size());
      std::vector<std::pair<int, int>> q;
      for (int k = 0; k < 60; ++k) {
        int len = int(k % 2 ? u(3, 40) : u(1, n));
        len = std::min(len, n);
        int l = int(u(1, n - len + 1));
        q.push_back({l, l + len - 1});
      }
      x.block(v, q);
    }
  expect_all(x, "seed " + std::to_string(seed));
}

// Every range length 1..200 at several offsets, over 64-bit values with duplicates and the
// extremes: each count of whole vectors of the top-three pass and each tail after them.
TEST(RangeTrianglePaths, SortEveryShortLength) {
  const unsigned seed = 91;
  std::mt19937_64 g(seed);
  input x;
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<long long> v(700);
    for (long long& t : v) {
      if (kind == 0) t = (long long)(g() % 7) - 3;  // heavy duplicates, negatives
      if (kind == 1) t = (long long)g();            // full 64-bit spread
      if (kind == 2) t = (long long)(g() >> 2);     // large positives: sums that fit
      if (g() % 50 == 0) t = g() % 2 ? LLONG_MAX : LLONG_MIN;
    }
    std::vector<std::pair<int, int>> q;
    for (int len = 1; len <= 200; ++len)
      for (int o : {1, 37, 700 - len + 1}) q.push_back({o, o + len - 1});
    x.block(v, q);
  }
  auto r = harness::run(harness::bin("range_triangle_sort"), x.in);
  harness::expect_clean(r);
  EXPECT_TRUE(r.out == x.out) << "range_triangle_sort differs from the brute force, seed " << seed;
}

}  // namespace
