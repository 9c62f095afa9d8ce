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

TEST(TypedPickSortRow, LeavesRowsAsStdSortDoes) {
  const typed_pick::rank_fn chosen = typed_pick::ranks;
  for (const char* name : {"portable", "avx2", "avx512"}) {
    const typed_pick::rank_fn f = typed_pick::rank_variant(name);
    if (f == nullptr) continue;  // not on this processor
    typed_pick::ranks = f;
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
  }
  typed_pick::ranks = chosen;
}

// Scores at and just beyond the ends of the 32-bit range, where the vector kernels change from
// 32-bit lanes to 64-bit ones: the item (P - 100, -99, -99, -99) scores P - 10^8, and its
// permutations score alike. Rows of every kernel's length, within the range or crossing it.
TEST(TypedPickSortRow, ScoresAtTheEndsOfThe32BitRange) {
  const typed_pick::rank_fn chosen = typed_pick::ranks;
  constexpr i64 lo = INT32_MIN, hi = INT32_MAX;
  const i64 inside[] = {lo, lo + 1, -1, 0, 1, hi - 1, hi}, beyond[] = {lo - 1, hi + 1};
  for (const char* name : {"portable", "avx2", "avx512"}) {
    const typed_pick::rank_fn f = typed_pick::rank_variant(name);
    if (f == nullptr) continue;  // not on this processor
    typed_pick::ranks = f;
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
  }
  typed_pick::ranks = chosen;
}

}  // namespace
