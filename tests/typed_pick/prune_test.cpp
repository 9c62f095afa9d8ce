// Deep cross-checks of the three typed-item programs, where their searches skip subtrees: 10 to 20
// types of 2 to 4 items (plain and ranked, which then agree), types of 5 to 12 items (the ranked
// cap), levels of tied permutations (sets), and 3 to 6 types with 129 to 65535 choices (plain),
// searched in double precision (with every kernel set of that route in process), also with
// totals whose products straddle 2^53. Everyday
// attributes are checked against the exhaustive brute force of brute.hpp; attributes near the
// size where totals and products could leave the signed 64-bit range, on both sides of it, and
// beyond it (where values wrap), against the wrapping brute forces below. One batch per table;
// the seed is printed on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

#include "tests/harness.hpp"
#include "tests/typed_pick/brute.hpp"
#include "tests/typed_pick/kernels.hpp"

namespace {

using brute::tuple, brute::wrap_plain, brute::wrap_ranked, brute::wrap_sets;
using rows_t = std::vector<std::vector<tuple>>;

// log2 of the product over j of the largest magnitude that a total of attribute j can reach
// over the rows (totals from 100, any subset of the rows taking their least or largest
// attribute): at most 63 means no total or product of totals leaves the signed 64-bit range.
double wrap_margin(const rows_t& r) {
  double bits = 0;
  for (int j = 0; j < 4; ++j) {
    __int128 lo = 100, hi = 100;
    for (const auto& row : r) {
      long long mn = 0, mx = 0;
      for (const tuple& a : row) mn = std::min(mn, a[j]), mx = std::max(mx, a[j]);
      lo += mn, hi += mx;
    }
    bits += std::log2(std::max<double>({double(-lo), double(hi), 1.0}));
  }
  return bits;
}

// log2 of M_0 M_1 M_2 M_3, M_j the largest magnitude that total j of a choice can reach (from
// 100, every row taking its least or largest attribute j), each taken as at least 1: below 53
// every total and every product of totals is an integer of magnitude below 2^53.
double double_margin(const rows_t& r) {
  double bits = 0;
  for (int j = 0; j < 4; ++j) {
    __int128 lo = 100, hi = 100;
    for (const auto& row : r) {
      long long mn = row[0][j], mx = row[0][j];
      for (const tuple& a : row) mn = std::min(mn, a[j]), mx = std::max(mx, a[j]);
      lo += mn, hi += mx;
    }
    bits += std::log2(std::max<double>({double(-lo), double(hi), 1.0}));
  }
  return bits;
}

struct gen {
  std::mt19937_64 g;
  long long pick(long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  }

  // Types 1..nt with count(t) items each, attributes from attr(), in shuffled order, plus a few
  // items of type 0 and above k that never take part.
  template <class Count, class Attr>
  brute::instance deep(int nt, Count count, Attr attr) {
    brute::instance c;
    c.k = nt;
    for (int t = 1; t <= nt; ++t)
      for (int i = count(t); i > 0; --i) c.items.push_back({t, {attr(), attr(), attr(), attr()}});
    for (int i = int(pick(0, 3)); i > 0; --i)
      c.items.push_back({int(pick(0, 1)) * (nt + 1), {attr(), attr(), attr(), attr()}});
    std::shuffle(c.items.begin(), c.items.end(), g);
    return c;
  }

  // 3..6 types of 2..12 items with 129 to 1023 choices, or 3..5 types of 2..40 items with 1024
  // to 65535 choices when wide (searched in double precision, with bounds, when the totals are
  // small enough).
  template <class Attr>
  brute::instance shallow(Attr attr, bool wide = false) {
    for (;;) {
      const int nt = int(wide ? pick(3, 5) : pick(3, 6));
      std::vector<int> cnt(std::size_t(nt) + 1);
      double choices = 1;
      for (int t = 1; t <= nt; ++t)
        cnt[std::size_t(t)] = int(pick(2, wide ? 40 : 12)), choices *= cnt[std::size_t(t)];
      if (wide ? choices < 1024 || choices >= 65536 : choices <= 128 || choices >= 1024) continue;
      return deep(
          nt, [&](int t) { return cnt[std::size_t(t)]; }, attr);
    }
  }

  // 10..20 types of 2..4 items, with between 2^11 and 2^17 choices (enough to search with
  // bounds, few enough for the brute force).
  template <class Attr>
  brute::instance small_rows(Attr attr) {
    for (;;) {
      const int nt = int(pick(10, 20));
      std::vector<int> cnt(std::size_t(nt) + 1);
      double choices = 1;
      for (int t = 1; t <= nt; ++t)
        cnt[std::size_t(t)] = int(pick(2, 4)), choices *= cnt[std::size_t(t)];
      if (choices < 2048 || choices > 131072) continue;
      return deep(
          nt, [&](int t) { return cnt[std::size_t(t)]; }, attr);
    }
  }
};

std::string batch(const std::vector<brute::instance>& cs) {
  std::string in = std::to_string(cs.size()) + "\n";
  for (const auto& c : cs) in += c.text();
  return in;
}

using harness::answers;

// Runs each program on the batch and expects, case by case, the value of want(case).
template <class F>
void expect_all(unsigned seed, const std::vector<brute::instance>& cs,
                std::initializer_list<const char*> programs, F want) {
  const std::string in = batch(cs);
  for (const char* p : programs) {
    const auto got = answers(p, in);
    ASSERT_EQ(got.size(), cs.size()) << p << ", seed " << seed;
    int bad = 0;
    for (std::size_t i = 0; i < cs.size() && bad < 3; ++i)
      if (long long w = want(cs[i]); got[i] != w)
        ++bad, ADD_FAILURE() << p << ", seed " << seed << ", case " << i << ": got " << got[i]
                             << ", want " << w << "\n"
                             << cs[i].text();
  }
}

TEST(TypedPickPrune, DeepCasesMatchTheBruteForce) {
  constexpr unsigned seed = 20240701;
  gen G{std::mt19937_64(seed)};
  std::vector<brute::instance> cs;
  for (int i = 0; i < 60; ++i) {
    if (i % 3 == 2) {
      // Specialists: one attribute of 50..200, the others of -60..-20, or (every other such
      // case) near-equal ones, 100 and -40 give or take 3, with many choices of almost equal
      // value. The best-score start and single changes seldom reach the best choice here, so
      // the bounds decide the answer.
      const bool near = i % 2 == 0;
      cs.push_back(G.small_rows([&, n = 0]() mutable {
        const bool strong = n++ % 4 == 0;
        if (near) return (strong ? 100 : -40) + G.pick(-3, 3);
        return strong ? G.pick(50, 200) : G.pick(-60, -20);
      }));
      auto& c = cs.back();
      for (auto& x : c.items) std::rotate(x.a.begin(), x.a.begin() + G.pick(0, 3), x.a.end());
      continue;
    }
    // Everyday attributes, some cases mostly negative (many products below 0).
    const long long lo = i % 3 == 1 ? -150 : -50, hi = i % 3 == 1 ? 40 : 100;
    cs.push_back(G.small_rows([&] { return G.pick(lo, hi); }));
  }
  // Ranked and plain agree when no type has more than four items.
  expect_all(seed, cs, {"typed_pick_plain", "typed_pick_ranked"}, brute::plain);
}

TEST(TypedPickPrune, NearAndBeyondTheWrapThreshold) {
  constexpr unsigned seed = 20240702;
  gen G{std::mt19937_64(seed)};
  std::vector<brute::instance> cs;
  int below = 0, above = 0;
  while (below < 15 || above < 15) {
    // Largest totals around 2^15.75 each (a row's largest of c uniform attributes averages
    // about 0.67 hi), so that their products straddle 2^63.
    const int nt = int(G.pick(10, 16));
    const long long hi =
        (long long)(55109 / (0.67 * nt) * std::exp2(double(G.pick(-30, 30)) / 100));
    auto c = G.small_rows([&] { return G.pick(-hi / 4, hi); });
    const double m = wrap_margin(brute::rows(c));
    if (std::abs(m - 63) > 0.3 || (m <= 63 ? below : above) >= 15) continue;
    ++(m <= 63 ? below : above), cs.push_back(c);
  }
  for (int i = 0; i < 10; ++i) {  // far beyond: totals near 2^22, products wrap
    cs.push_back(G.small_rows([&] { return G.pick(1 << 17, 1 << 20); }));
    // one attribute of both signs near 2^34, the others small: the weights of the bound differ
    // by some 2^30
    const long long a = G.pick(1LL << 33, 1LL << 35);
    int j = 0;
    cs.push_back(
        G.small_rows([&] { return j++ % 4 == 0 ? (G.pick(0, 1) ? a : -a) : G.pick(0, 3); }));
  }
  expect_all(seed, cs, {"typed_pick_plain", "typed_pick_ranked"}, wrap_plain);
}

TEST(TypedPickPrune, ShallowCasesOfManyChoices) {
  constexpr unsigned seed = 20240705;
  gen G{std::mt19937_64(seed)};
  std::vector<brute::instance> cs;
  for (int i = 0; i < 400; ++i) {
    const bool wide = i >= 200;
    switch (i % 4) {
      case 0:  // everyday attributes
        cs.push_back(G.shallow([&] { return G.pick(-50, 100); }, wide));
        break;
      case 1:  // mostly negative: many choices with two or four negative totals
        cs.push_back(G.shallow([&] { return G.pick(-150, 40); }, wide));
        break;
      case 2: {  // specialists of near-equal value, as in DeepCasesMatchTheBruteForce
        auto c = G.shallow(
            [&, n = 0]() mutable { return (n++ % 4 == 0 ? 100 : -40) + G.pick(-3, 3); }, wide);
        for (auto& x : c.items) std::rotate(x.a.begin(), x.a.begin() + G.pick(0, 3), x.a.end());
        cs.push_back(c);
        break;
      }
      default:  // attribute 0 mostly negative, so that its totals centre on a negative value
        cs.push_back(G.shallow(
            [&, n = 0]() mutable { return n++ % 4 == 0 ? G.pick(-300, 30) : G.pick(-50, 100); },
            wide));
    }
  }
  int below = 0, above = 0;
  while (below < 20 || above < 20) {
    // Largest totals around 2^13.25 each, so that their products straddle 2^53.
    const long long hi = (long long)(2400 * std::exp2(double(G.pick(-120, 120)) / 100));
    auto c = G.shallow([&] { return G.pick(-hi / 4, hi); }, G.pick(0, 1) == 1);
    const double m = double_margin(brute::rows(c));
    if (std::abs(m - 53) > 0.3 || (m < 53 ? below : above) >= 20) continue;
    ++(m < 53 ? below : above), cs.push_back(c);
  }
  expect_all(seed, cs, {"typed_pick_plain"}, wrap_plain);
  // The program runs the widest kernel set; every other one in process.
  for (const auto& [name, k] : kernels::sets())
    for (std::size_t i = 0, bad = 0; i < cs.size() && bad < 3; ++i)
      if (const long long got = kernels::search_with(k, brute::rows(cs[i])),
          want = wrap_plain(cs[i]);
          got != want)
        ++bad, ADD_FAILURE() << "kernels " << name << ", seed " << seed << ", case " << i
                             << ": got " << got << ", want " << want << "\n"
                             << cs[i].text();
}

TEST(TypedPickPrune, RankedCapOnDeepCases) {
  constexpr unsigned seed = 20240703;
  gen G{std::mt19937_64(seed)};
  std::vector<brute::instance> cs;
  while (cs.size() < 30) {
    // 6..9 types of 5..12 items: 4..6 candidates each, so 4^6 and more choices.
    const bool wide = cs.size() % 3 == 2;
    auto c = G.deep(
        int(G.pick(6, 9)), [&](int) { return int(G.pick(5, 12)); },
        [&] { return wide ? G.pick(-(1LL << 40), 1LL << 40) : G.pick(-50, 100); });
    bool tie = false;
    wrap_ranked(c, &tie);
    if (!tie) cs.push_back(c);
  }
  expect_all(seed, cs, {"typed_pick_ranked"}, [](const brute::instance& c) {
    bool tie = false;
    return wrap_ranked(c, &tie);
  });
}

TEST(TypedPickPrune, SetsLevelsOfTiedPermutations) {
  constexpr unsigned seed = 20240704;
  gen G{std::mt19937_64(seed)};
  std::vector<brute::instance> cs;
  while (cs.size() < 30) {
    // Per type: 2..4 distinct permutations of one tuple (equal scores), one lower-score item,
    // and sometimes a single top item (a fixed type). Scores are symmetric in the attributes.
    const int nt = int(G.pick(10, 16));
    const bool big = cs.size() % 5 == 4;  // fixed totals that wrap around to small values
    brute::instance c;
    c.k = nt;
    double choices = 1;
    for (int t = 1; t <= nt; ++t) {
      tuple a{G.pick(-50, 100), G.pick(-50, 100), G.pick(-50, 100), G.pick(-50, 100)};
      if (a[0] == a[1]) ++a[1];
      if (G.pick(0, 4) == 0) {
        if (big) a[0] = LLONG_MAX - G.pick(0, 50);
        c.items.push_back({t, a});
        continue;
      }
      std::vector<tuple> perms;
      std::sort(a.begin(), a.end());
      do perms.push_back(a);
      while (std::next_permutation(a.begin(), a.end()));
      std::shuffle(perms.begin(), perms.end(), G.g);
      const int m = int(G.pick(2, 4));
      for (int i = 0; i < m; ++i) c.items.push_back({t, perms[std::size_t(i)]});
      c.items.push_back({t, perms[0]});  // a duplicate, merged
      c.items.push_back({t, {a[0] - 1, a[1], a[2], a[3]}});
      choices *= m;
    }
    if (choices < 2048 || choices > 131072) continue;
    std::shuffle(c.items.begin(), c.items.end(), G.g);
    cs.push_back(c);
  }
  expect_all(seed, cs, {"typed_pick_sets"}, wrap_sets);
}

}  // namespace
