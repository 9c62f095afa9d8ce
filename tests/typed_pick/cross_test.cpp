// Randomized cross-checks of the three typed-item programs on one batch of small complete cases
// (ties, duplicates, permuted attributes, negative values, empty types, types 0 and above k):
// typed_pick_plain equals the exhaustive brute force, typed_pick_ranked equals the brute force
// over the best-ranked items of each type wherever no score tie straddles its cut (and never
// exceeds the exhaustive one), and typed_pick_sets equals the brute force over the top-score
// items of each type. A second batch of long types, c >= 10 items mostly, pins the ranked cap and
// sort. One run per program and batch; the seed is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/harness.hpp"
#include "tests/typed_pick/brute.hpp"

namespace {

constexpr unsigned seed = 20240611;
constexpr int cases = 4000;

// A small case whose items are drawn mostly from a pool of a few tuples, often permuted, so that
// equal scores and equal attributes are common.
brute::instance random_case(std::mt19937& g) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  static const int vals[] = {-200, -100, -40, -3, -1, 0, 0, 1, 2, 3, 5, 10, 40, 150};
  brute::instance c;
  c.k = pick(0, 9) == 0 ? 0 : pick(1, 5);
  std::vector<brute::tuple> pool(std::size_t(pick(1, 4)));
  for (auto& a : pool)
    for (long long& x : a) x = vals[pick(0, 13)];
  int n = pick(0, 14);
  for (int i = 0; i < n; ++i) {
    brute::tuple a = pool[std::size_t(pick(0, int(pool.size()) - 1))];
    if (pick(0, 1)) std::shuffle(a.begin(), a.end(), g);
    if (pick(0, 7) == 0)
      for (long long& x : a) x = pick(-120, 120);
    c.items.push_back({pick(0, c.k + 1), a});
  }
  return c;
}

using harness::answers;

bool at_most_four_per_type(const brute::instance& c) {
  for (const auto& row : brute::rows(c))
    if (row.size() > 4) return false;
  return true;
}

// A case whose type 1 holds one or two items large in attribute q, and whose types 2..k (k = 2 or
// 3) hold 5 to 24 items each (a few 0 to 4), each large in one attribute among small ones: mostly
// q, and then larger. Such an item ranks high alone but adds little beside type 1, so the best
// choice often lies beyond the cap. Items come in random order; some are permuted copies of others,
// which tie on the score.
brute::instance long_types_case(std::mt19937& g) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  brute::instance c;
  c.k = pick(2, 3);
  const std::size_t q = std::size_t(pick(0, 3));
  for (int i = pick(1, 2); i-- > 0;) {
    brute::tuple a{};
    a[q] = pick(300, 1000);
    c.items.push_back({1, a});
  }
  for (int t = 2; t <= c.k; ++t)
    for (int i = pick(0, 5) == 0 ? pick(0, 4) : pick(5, 24); i-- > 0;) {
      brute::tuple a;
      if (pick(0, 5) == 0) {
        a = c.items[std::size_t(pick(0, int(c.items.size()) - 1))].a;
        std::shuffle(a.begin(), a.end(), g);
      } else {
        for (long long& x : a) x = pick(-8, 8);
        if (pick(0, 4) < 3)
          a[q] = pick(100, 250);
        else
          a[(q + std::size_t(pick(1, 3))) % 4] = pick(0, 100);
      }
      c.items.push_back({t, a});
    }
  std::shuffle(c.items.begin(), c.items.end(), g);
  return c;
}

TEST(TypedPickCross, AgainstBruteForce) {
  std::mt19937 g(seed);
  std::vector<brute::instance> cs;
  std::string in = std::to_string(cases) + "\n";
  for (int i = 0; i < cases; ++i) cs.push_back(random_case(g)), in += cs.back().text();
  auto plain = answers("typed_pick_plain", in), ranked = answers("typed_pick_ranked", in),
       sets = answers("typed_pick_sets", in);
  ASSERT_EQ(plain.size(), std::size_t(cases)) << "seed " << seed;
  ASSERT_EQ(ranked.size(), std::size_t(cases)) << "seed " << seed;
  ASSERT_EQ(sets.size(), std::size_t(cases)) << "seed " << seed;
  int bad = 0, capped = 0, exact_capped = 0;
  for (std::size_t i = 0; i < cs.size() && bad < 5; ++i) {
    const auto& c = cs[i];
    const long long p = brute::plain(c), s = brute::sets(c);
    const bool clear = brute::clear_cut(c), small = at_most_four_per_type(c);
    const long long r = clear ? brute::ranked(c) : p;
    capped += !small;
    exact_capped += clear && !small;
    bool ok = plain[i] == p && ranked[i] <= p && (!clear || ranked[i] == r) && sets[i] == s;
    if (!ok)
      ++bad, ADD_FAILURE() << "seed " << seed << ", case " << i << ":\n"
                           << c.text() << "plain " << plain[i] << " (brute " << p << "), ranked "
                           << ranked[i] << " (brute " << (clear ? std::to_string(r) : "unclear")
                           << "), sets " << sets[i] << " (brute " << s << ")";
  }
  EXPECT_GT(capped, cases / 20) << "too few cases exercise the ranked program's cap";
  EXPECT_GT(exact_capped, cases / 40) << "too few capped cases compared exactly";
}

TEST(TypedPickCross, RankedOnLongTypes) {
  const unsigned seed2 = seed + 1;
  const int n = 1500;
  std::mt19937 g(seed2);
  std::vector<brute::instance> cs;
  std::string in = std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) cs.push_back(long_types_case(g)), in += cs.back().text();
  auto ranked = answers("typed_pick_ranked", in);
  ASSERT_EQ(ranked.size(), std::size_t(n)) << "seed " << seed2;
  int bad = 0, checked = 0, cut_below_plain = 0;
  for (std::size_t i = 0; i < cs.size() && bad < 5; ++i) {
    const auto& c = cs[i];
    if (!brute::clear_cut(c)) continue;
    ++checked;
    const long long r = brute::ranked(c);
    cut_below_plain += r < brute::plain(c);
    if (ranked[i] != r)
      ++bad, ADD_FAILURE() << "seed " << seed2 << ", case " << i << ":\n"
                           << c.text() << "ranked " << ranked[i] << ", brute " << r;
  }
  EXPECT_GT(checked, n * 3 / 4) << "too many cases with a tie across the cut";
  EXPECT_GT(cut_below_plain, n / 10) << "too few cases where the cap decides the answer";
}

}  // namespace
