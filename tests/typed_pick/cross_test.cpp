// Randomized cross-checks of the three typed-item programs on one batch of small complete cases
// (ties, duplicates, permuted attributes, negative values, empty types, types 0 and above k):
// typed_pick_plain equals the exhaustive brute force, typed_pick_ranked never exceeds it and
// equals it when every searched type holds at most four items, and typed_pick_sets equals the
// brute force over the top-score items of each type. One run per program; the seed is printed.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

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

std::vector<long long> answers(const std::string& program, const std::string& in) {
  auto r = harness::run(harness::bin(program), in);
  harness::expect_clean(r);
  std::vector<long long> v;
  std::istringstream ss(r.out);
  for (long long x; ss >> x;) v.push_back(x);
  return v;
}

bool at_most_four_per_type(const brute::instance& c) {
  for (const auto& row : brute::rows(c))
    if (row.size() > 4) return false;
  return true;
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
  int bad = 0, capped = 0;
  for (std::size_t i = 0; i < cs.size() && bad < 5; ++i) {
    const auto& c = cs[i];
    const long long p = brute::plain(c), s = brute::sets(c);
    const bool small = at_most_four_per_type(c);
    capped += !small;
    bool ok = plain[i] == p && ranked[i] <= p && (!small || ranked[i] == p) && sets[i] == s;
    if (!ok)
      ++bad, ADD_FAILURE() << "seed " << seed << ", case " << i << ":\n"
                           << c.text() << "plain " << plain[i] << " (brute " << p << "), ranked "
                           << ranked[i] << ", sets " << sets[i] << " (brute " << s << ")";
  }
  EXPECT_GT(capped, cases / 20) << "too few cases exercise the ranked program's cap";
}

}  // namespace
