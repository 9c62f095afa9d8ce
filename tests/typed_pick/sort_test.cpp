// sort_row, the ranked program's sort of a row: on rows of 1 to 60 items, most with equal scores
// among different items (permutations of one tuple score alike), it leaves exactly the
// arrangement that std::sort leaves on the items with their scores, with every ranking variant
// this processor runs. Later cases can observe that arrangement through the slots an item cut
// short by end of input reuses, and it decides which items are tried when equal scores straddle
// the cap. The seed is printed on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "typed_pick/sort_row.hpp"

namespace {

using typed_pick::i64, typed_pick::item;

// The first slot where sort_row leaves row otherwise than std::sort on the items with their
// scores, or -1.
int first_difference(const std::vector<item>& row) {
  const int c = int(row.size());
  std::vector<item> want = row;
  for (item& x : want) x.score = typed_pick::score(x.attr);
  std::sort(want.begin(), want.end());
  std::vector<typed_pick::item4> got(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) std::copy_n(row[i].attr, 4, got[i].attr);
  typed_pick::sort_row(got.data(), c);
  for (int i = 0; i < c; ++i)
    if (!std::equal(std::begin(got[std::size_t(i)].attr), std::end(got[std::size_t(i)].attr),
                    std::begin(want[std::size_t(i)].attr)))
      return i;
  return -1;
}

// Runs body(name) with sort_row on each ranking variant this processor runs, by name, and puts
// the chosen one back afterwards; stops at the first variant whose body fails fatally.
template <class F>
void each_variant(F body) {
  const typed_pick::rank_fn chosen = typed_pick::ranks;
  for (const char* name : {"portable", "avx2", "avx512"}) {
    const typed_pick::rank_fn f = typed_pick::rank_variant(name);
    if (f == nullptr) continue;  // not on this processor
    typed_pick::ranks = f;
    body(name);
    if (::testing::Test::HasFatalFailure()) break;
  }
  typed_pick::ranks = chosen;
}

TEST(TypedPickSortRow, LeavesRowsAsStdSortDoes) {
  each_variant([&](const char* name) {
    constexpr unsigned seed = 20240801;
    std::mt19937_64 g(seed);
    auto pick = [&](i64 lo, i64 hi) { return std::uniform_int_distribution<i64>(lo, hi)(g); };
    int tied = 0, distinct_long = 0;
    for (int n = 0; n < 20000; ++n) {
      const int c = int(pick(0, 3)) == 0 ? int(pick(25, 60)) : int(pick(1, 24));
      // Each item a permutation of one of a few tuples, or now and then any tuple; some tuples
      // so large that the score wraps around.
      std::vector<item> pool(std::size_t(pick(1, 4)));
      for (item& p : pool)
        for (i64& a : p.attr) a = pick(0, 9) == 0 ? pick(INT64_MIN, INT64_MAX) : pick(-60, 60);
      const bool distinct = pick(0, 5) == 0;  // every item drawn afresh: ties are rare
      std::vector<item> row(static_cast<std::size_t>(c));
      for (item& x : row) {
        x = pool[std::size_t(pick(0, int(pool.size()) - 1))];
        std::shuffle(std::begin(x.attr), std::end(x.attr), g);
        if (distinct || pick(0, 7) == 0)
          for (i64& a : x.attr) a = pick(-100, 100);
      }
      std::vector<item> want = row;
      for (item& x : want) x.score = typed_pick::score(x.attr);
      std::sort(want.data(), want.data() + c);
      bool tie = false;  // between different items
      for (int i = 0; i + 1 < c; ++i)
        tie |=
            want[std::size_t(i)].score == want[std::size_t(i) + 1].score &&
            !std::equal(std::begin(want[std::size_t(i)].attr), std::end(want[std::size_t(i)].attr),
                        std::begin(want[std::size_t(i) + 1].attr));
      tied += tie;
      distinct_long += !tie && c > 16;
      const int slot = first_difference(row);
      ASSERT_EQ(slot, -1) << name << ", seed " << seed << ", row " << n << " of " << c << " items";
    }
    EXPECT_GT(tied, 10000) << name << ": too few rows where different items tie";
    EXPECT_GT(distinct_long, 500) << name << ": too few long rows without ties";
  });
}

// Rows of every length from 2 to 70 (beyond the kernels' 64 items too) whose items share two to
// four scores, in shapes that steer std::sort's partitioning: each item drawn at random, the
// scores ascending or descending, all equal but one, and the pivot's candidates (the second,
// middle and last item) made the extremes. Rows of 17 to 32 items with such ties are where the
// AVX-512 kernel takes std::sort's partitioning step itself, and where it hands a row with a
// part of more than 16 items back to the general road.
TEST(TypedPickSortRow, TieHeavyRowsOfEveryLength) {
  each_variant([&](const char* name) {
    constexpr unsigned seed = 20261222;
    std::mt19937_64 g(seed);
    // (a, a, b, b) and its permutations score alike; a few such tuples, one per score.
    const i64 tuples[4][4] = {{1, 1, 0, 0}, {2, 0, 1, 0}, {3, 3, 3, 3}, {-5, 7, 0, 2}};
    for (int c = 2; c <= 70; ++c)
      for (int shape = 0; shape < 6; ++shape)
        for (int rep = 0; rep < 12; ++rep) {
          const int kinds = 2 + int(g() % 3);
          std::vector<item> row(static_cast<std::size_t>(c));
          for (int i = 0; i < c; ++i) {
            int t = int(g() % unsigned(kinds));
            if (shape == 1) t = i * kinds / c;                // ascending groups
            if (shape == 2) t = kinds - 1 - i * kinds / c;    // descending groups
            if (shape == 3) t = i == int(g() % unsigned(c));  // nearly all equal
            if (shape == 4 && (i == 1 || i == c / 2 || i == c - 1)) t = kinds - 1;
            if (shape == 5 && (i == 1 || i == c / 2 || i == c - 1)) t = 0;
            std::copy_n(tuples[t], 4, row[std::size_t(i)].attr);
            std::shuffle(std::begin(row[std::size_t(i)].attr), std::end(row[std::size_t(i)].attr),
                         g);
          }
          ASSERT_EQ(first_difference(row), -1) << name << ", seed " << seed << ", " << c
                                               << " items, shape " << shape << ", rep " << rep;
        }
  });
}

// Scores at and just beyond the ends of the 32-bit range, where the vector kernels change from
// 32-bit lanes to 64-bit ones: the item (P - 100, -99, -99, -99) scores P - 10^8, and its
// permutations score alike. Rows of every kernel's length, within the range or crossing it.
TEST(TypedPickSortRow, ScoresAtTheEndsOfThe32BitRange) {
  constexpr i64 lo = INT32_MIN, hi = INT32_MAX;
  const i64 inside[] = {lo, lo + 1, -1, 0, 1, hi - 1, hi}, beyond[] = {lo - 1, hi + 1};
  each_variant([&](const char* name) {
    constexpr unsigned seed = 20261221;
    std::mt19937_64 g(seed);
    for (int n = 0; n < 400; ++n) {
      const int c = int(std::uniform_int_distribution<int>(2, 40)(g));
      const bool cross = n % 2 == 1;
      std::vector<item> row(static_cast<std::size_t>(c));
      for (item& x : row) {
        const i64 s = cross && g() % 4 == 0 ? beyond[g() % 2] : inside[g() % 7];
        x.attr[0] = s + typed_pick::empty_value - 100, x.attr[1] = x.attr[2] = x.attr[3] = -99;
        std::shuffle(std::begin(x.attr), std::end(x.attr), g);
      }
      ASSERT_EQ(first_difference(row), -1)
          << name << ", seed " << seed << ", row " << n << " of " << c << " items";
    }
  });
}

// sort_rows, the rows of one case in one call: batches of 1 to 6 rows of 0 to 40 items (the
// short rows' inlined kernels, one after another, and the longer ones' road between them), tied
// as above, each row left as std::sort leaves it and every row's length honoured (the slots past
// a row's length, which the short rows' kernels read and write back, keep their items).
TEST(TypedPickSortRow, RowsOfACaseInOneCall) {
  each_variant([&](const char* name) {
    constexpr unsigned seed = 20261223;
    std::mt19937_64 g(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    for (int n = 0; n < 3000; ++n) {
      const int rows = pick(1, 6);
      std::vector<std::vector<typed_pick::item4>> got(static_cast<std::size_t>(rows));
      std::vector<std::vector<item>> want(static_cast<std::size_t>(rows));
      std::vector<typed_pick::item4*> at;
      std::vector<int> c;
      for (int q = 0; q < rows; ++q) {
        const int cq = pick(0, 3) == 0 ? pick(17, 40) : pick(0, 16);
        auto& w = want[std::size_t(q)];
        w.resize(std::size_t(std::max(cq, 16)) + 2);  // the room sort_rows asks, and two more
        for (item& x : w)
          for (i64& a : x.attr) a = pick(0, 2) == 0 ? pick(-100, 100) : pick(0, 2);
        for (item& x : w) x.score = typed_pick::score(x.attr);
        auto& r = got[std::size_t(q)];
        r.resize(w.size());
        for (std::size_t i = 0; i < w.size(); ++i) std::copy_n(w[i].attr, 4, r[i].attr);
        std::sort(w.begin(), w.begin() + cq);
        at.push_back(r.data()), c.push_back(cq);
      }
      typed_pick::sort_rows(at.data(), c.data(), rows);
      for (int q = 0; q < rows; ++q)
        for (std::size_t i = 0; i < want[std::size_t(q)].size(); ++i)
          ASSERT_TRUE(std::equal(std::begin(got[std::size_t(q)][i].attr),
                                 std::end(got[std::size_t(q)][i].attr),
                                 std::begin(want[std::size_t(q)][i].attr)))
              << name << ", seed " << seed << ", batch " << n << ", row " << q << " of "
              << c[std::size_t(q)] << " items, slot " << i;
    }
  });
}

}  // namespace
