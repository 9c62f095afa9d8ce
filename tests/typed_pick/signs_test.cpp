// Cross-checks of the three typed-item programs on cases of 25 to 50 types whose totals trade off
// across both signs, where no brute force reaches: four kinds of attributes (uniform in
// -100..100, uniform in -1000..1000, specialists strong in one attribute, every item of a type a
// permutation of one mixed-sign vector), at 30, 40 and 50 types of 3 items, 25 types of 6 and
// 50 types of 51, and the permutation kind at 25 and 30 types of 10; the ranked program on 30
// and 50 types of 10 items; the ordered-set program on the permutation kind. Each answer is
// checked by an exact method of its own, written apart from the programs' search: verified,
// below, proves that the answer is the largest value. The method itself is checked against the
// brute force first. Seeds are fixed and printed on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/typed_pick/brute.hpp"

namespace {

using brute::tuple;
using rows_t = std::vector<std::vector<tuple>>;
using i128 = __int128;

// The largest value over every choice of one tuple per row, on totals 100 + start, among the
// values of at least claim (claim >= 1), or 0 when no choice is worth that much. Dynamic
// programming, row after row, once per sign pattern p of the final totals (p_j = +-1, an even
// number of -1): a choice of positive value has totals T with every p_j T_j > 0 for exactly one
// such p, and its value is the product of the p_j T_j. In pattern p a layer keeps partial totals
// X (in the pattern's direction, X_j = p_j T_j) and drops:
// - a partial total that another one of its layer matches or beats in every X_j (of equal ones,
//   all but one): every completion of it is matched or beaten by the same completion of the
//   other;
// - one whose completions cannot all be positive, or cannot reach claim: with h_j = X_j plus
//   the largest p_j attr_j of each row still to come, when some h_j <= 0, when the product of
//   the h_j is below claim, when the best product of four positive integers x_j <= h_j of sum at
//   most X's sum plus each remaining row's largest p . attr sum is, or when, for any of a few
//   weights w > 0, (w . X + the remaining rows' largest w . (p attr))^4 / (256 prod w) is below
//   claim (1 - 1e-6), the mean inequality with a margin far above the rounding.
// The last layer's largest value of positive totals is the answer. With the programs' answer
// as claim this is exact: a larger value would be found, and a smaller one would leave nothing.
long long verified(const rows_t& rows, const tuple& start, long long claim) {
  static const int pats[8][4] = {{1, 1, 1, 1},   {-1, -1, 1, 1}, {-1, 1, -1, 1}, {-1, 1, 1, -1},
                                 {1, -1, -1, 1}, {1, -1, 1, -1}, {1, 1, -1, -1}, {-1, -1, -1, -1}};
  const std::size_t n = rows.size();
  long long best = 0;
  for (const auto& p : pats) {
    rows_t r(n);
    for (std::size_t i = 0; i < n; ++i)
      for (tuple a : rows[i]) {
        for (int j = 0; j < 4; ++j) a[std::size_t(j)] *= p[j];
        r[i].push_back(a);
      }
    std::vector<tuple> rest(n + 1, tuple{0, 0, 0, 0});  // sums of the largest per row from i on
    std::vector<long long> rest_sum(n + 1, 0);
    for (std::size_t i = n; i-- > 0;) {
      long long ms = LLONG_MIN;
      for (std::size_t j = 0; j < 4; ++j) {
        long long m = LLONG_MIN;
        for (const tuple& a : r[i]) m = std::max(m, a[j]);
        rest[i][j] = rest[i + 1][j] + m;
      }
      for (const tuple& a : r[i]) ms = std::max(ms, a[0] + a[1] + a[2] + a[3]);
      rest_sum[i] = rest_sum[i + 1] + ms;
    }
    // Whether a partial total x before row i can still complete to claim or more.
    auto hopeful = [&](const tuple& x, std::size_t i) {
      long long h[4];
      i128 box = 1, sum = rest_sum[i];
      for (std::size_t j = 0; j < 4; ++j) {
        h[j] = x[j] + rest[i][j];
        if (h[j] <= 0) return false;
        box *= h[j], sum += x[j];
      }
      if (box < claim) return false;
      std::sort(h, h + 4);  // the best integers under the caps h and the sum
      i128 prod = 1, left = sum;
      for (int k = 0; k < 4; ++k) {
        const int m = 4 - k;
        if (i128(h[k]) * m <= left) {
          prod *= h[k], left -= h[k];
          continue;
        }
        if (left / m < 1) return false;
        for (int t = 0; t < m; ++t) prod *= left / m + (t < left % m);
        break;
      }
      if (prod < claim) return false;
      double w[4];
      for (std::size_t j = 0; j < 4; ++j) w[j] = 1 / double(x[j] + rest[i][j]);
      for (int step = 0; step < 6; ++step) {  // weights toward the best completion's balance
        double g = 0, X[4];
        for (std::size_t j = 0; j < 4; ++j) X[j] = double(x[j]), g += w[j] * X[j];
        for (std::size_t l = i; l < n; ++l) {
          std::size_t bi = 0;
          double bv = -HUGE_VAL;
          for (std::size_t q = 0; q < r[l].size(); ++q) {
            double v = 0;
            for (std::size_t j = 0; j < 4; ++j) v += w[j] * double(r[l][q][j]);
            if (v > bv) bv = v, bi = q;
          }
          g += bv;
          for (std::size_t j = 0; j < 4; ++j) X[j] += double(r[l][bi][j]);
        }
        const double q = std::max(g, 0.0) / 4;
        if (q * q * q * q / (w[0] * w[1] * w[2] * w[3]) < double(claim) * (1 - 1e-6)) return false;
        double mx = 0;
        for (std::size_t j = 0; j < 4; ++j)
          w[j] = X[j] > 0 ? std::sqrt(w[j] * g / (4 * X[j])) : 2 * w[j], mx = std::max(mx, w[j]);
        for (double& v : w) v /= mx;
      }
      return true;
    };
    std::vector<tuple> layer = {{p[0] * (100 + start[0]), p[1] * (100 + start[1]),
                                 p[2] * (100 + start[2]), p[3] * (100 + start[3])}};
    for (std::size_t i = 0; i < n && !layer.empty(); ++i) {
      std::vector<tuple> next;
      for (const tuple& x : layer)
        for (const tuple& a : r[i]) {
          const tuple y{x[0] + a[0], x[1] + a[1], x[2] + a[2], x[3] + a[3]};
          if (hopeful(y, i + 1)) next.push_back(y);
        }
      // Descending, so a partial total can only be matched or beaten by one before it.
      std::sort(next.begin(), next.end(), std::greater<tuple>());
      next.erase(std::unique(next.begin(), next.end()), next.end());
      layer.clear();
      for (const tuple& y : next)
        if (std::none_of(layer.begin(), layer.end(), [&](const tuple& z) {
              return z[1] >= y[1] && z[2] >= y[2] && z[3] >= y[3];
            }))
          layer.push_back(y);
    }
    for (const tuple& x : layer)
      if (x[0] > 0 && x[1] > 0 && x[2] > 0 && x[3] > 0)
        best = std::max(best, x[0] * x[1] * x[2] * x[3]);
  }
  return best >= claim ? best : 0;
}

enum class kind { uniform100, uniform1000, specialist, permutation };
const char* name(kind k) {
  static const char* const n[] = {"uniform -100..100", "uniform -1000..1000", "specialists",
                                  "permutations"};
  return n[int(k)];
}

// A plain case of `types` types of `per` items of the kind: specialists have one attribute in
// 50..300 and the others in -60..0; a permutation type holds permutations of one vector of
// -100..100 with both signs.
brute::instance make(std::mt19937_64& g, kind k, int types, int per) {
  auto pick = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  brute::instance c;
  c.k = types;
  for (int t = 1; t <= types; ++t) {
    tuple base;
    do base = {pick(-100, 100), pick(-100, 100), pick(-100, 100), pick(-100, 100)};
    while (*std::min_element(base.begin(), base.end()) >= 0 ||
           *std::max_element(base.begin(), base.end()) <= 0);
    for (int m = 0; m < per; ++m) {
      tuple a{};
      switch (k) {
        case kind::uniform100:
          a = {pick(-100, 100), pick(-100, 100), pick(-100, 100), pick(-100, 100)};
          break;
        case kind::uniform1000:
          a = {pick(-1000, 1000), pick(-1000, 1000), pick(-1000, 1000), pick(-1000, 1000)};
          break;
        case kind::specialist:
          a = {pick(-60, 0), pick(-60, 0), pick(-60, 0), pick(-60, 0)};
          a[std::size_t(pick(0, 3))] = pick(50, 300);
          break;
        case kind::permutation:
          a = base;
          std::shuffle(a.begin(), a.end(), g);
          break;
      }
      c.items.push_back({t, a});
    }
  }
  std::shuffle(c.items.begin(), c.items.end(), g);
  return c;
}

// Runs the program on the cases and expects each answer to be verified on the levels that
// levels_of gives (with its start totals).
template <class Levels>
void expect_verified(const std::string& program, const std::vector<brute::instance>& cs,
                     const std::vector<std::string>& what, unsigned seed, Levels levels_of) {
  std::string in = std::to_string(cs.size()) + "\n";
  for (const auto& c : cs) in += c.text();
  const auto got = harness::answers(program, in);
  ASSERT_EQ(got.size(), cs.size()) << program;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    tuple start{0, 0, 0, 0};
    const rows_t lv = levels_of(cs[i], &start);
    ASSERT_GT(got[i], 0) << program << ", " << what[i];  // every case here has a positive best
    EXPECT_EQ(verified(lv, start, got[i]), got[i])
        << program << ", " << what[i] << ", seed " << seed << "\n"
        << cs[i].text();
  }
}

// The method against the brute force: 7 to 9 types of 3 or 4 items of each kind; with the best
// value as the claim it returns it, with one more it returns 0.
TEST(TypedPickSigns, VerifierMatchesTheBruteForce) {
  constexpr unsigned seed = 20260101;
  std::mt19937_64 g(seed);
  for (kind k : {kind::uniform100, kind::uniform1000, kind::specialist, kind::permutation})
    for (int i = 0; i < 6; ++i) {
      const auto c = make(g, k, 7 + i % 3, 3 + i % 2);
      const rows_t r = brute::rows(c);
      const long long want = brute::best_choice(r);
      if (want <= 0) continue;
      EXPECT_EQ(verified(r, {0, 0, 0, 0}, want), want) << name(k) << ", seed " << seed;
      EXPECT_EQ(verified(r, {0, 0, 0, 0}, want + 1), 0) << name(k) << ", seed " << seed;
    }
}

auto plain_levels = [](const brute::instance& c, tuple*) { return brute::rows(c); };

// typed_pick_plain on every kind: four cases each of 30, 40 and 50 types of 3 items, two of 25
// types of 6, and of uniform -100..100 three of 50 types of 51 items (the rows' capacity).
TEST(TypedPickSigns, PlainOnEveryKind) {
  constexpr unsigned seed = 20260102;
  std::mt19937_64 g(seed);
  std::vector<brute::instance> cs;
  std::vector<std::string> what;
  for (kind k : {kind::uniform100, kind::uniform1000, kind::specialist, kind::permutation}) {
    for (int types : {30, 40, 50})
      for (int i = 0; i < 4; ++i)
        cs.push_back(make(g, k, types, 3)),
            what.push_back(std::string(name(k)) + ", " + std::to_string(types) + " x 3");
    for (int i = 0; i < 2; ++i)
      cs.push_back(make(g, k, 25, 6)), what.push_back(std::string(name(k)) + ", 25 x 6");
  }
  for (int i = 0; i < 3; ++i)
    cs.push_back(make(g, kind::uniform100, 50, 51)), what.push_back("uniform, 50 x 51");
  expect_verified("typed_pick_plain", cs, what, seed, plain_levels);
}

// typed_pick_plain on permutation types of many items (repeats of up to 24 distinct vectors, so
// that many choices reach the same totals): four cases each of 25 and 30 types of 10 items.
TEST(TypedPickSigns, PlainOnManyPermutationsAType) {
  constexpr unsigned seed = 20260105;
  std::mt19937_64 g(seed);
  std::vector<brute::instance> cs;
  std::vector<std::string> what;
  for (int types : {25, 30})
    for (int i = 0; i < 4; ++i)
      cs.push_back(make(g, kind::permutation, types, 10)),
          what.push_back("permutations, " + std::to_string(types) + " x 10");
  expect_verified("typed_pick_plain", cs, what, seed, plain_levels);
}

// typed_pick_ranked on four cases each of 30 and 50 types of 10 items of distinct scores (its 5
// best-ranked candidates a type), uniform in -100..100.
TEST(TypedPickSigns, RankedOnTenItemsAType) {
  constexpr unsigned seed = 20260103;
  std::mt19937_64 g(seed);
  std::vector<brute::instance> cs;
  std::vector<std::string> what;
  for (int types : {30, 50})
    for (int i = 0; i < 4; ++i) {
      brute::instance c;
      bool tie = true;
      while (tie)
        c = make(g, kind::uniform100, types, 10), tie = false, brute::ranked_rows(c, &tie);
      cs.push_back(c), what.push_back(std::to_string(types) + " x 10");
    }
  expect_verified("typed_pick_ranked", cs, what, seed, [](const brute::instance& c, tuple*) {
    bool tie = false;
    return brute::ranked_rows(c, &tie);
  });
}

// typed_pick_sets on the permutation kind, whose items all tie on score: four cases each of 30,
// 40 and 50 types of 3 items and of 25 of 6, each type a level of its distinct permutations.
TEST(TypedPickSigns, SetsOnPermutations) {
  constexpr unsigned seed = 20260104;
  std::mt19937_64 g(seed);
  std::vector<brute::instance> cs;
  std::vector<std::string> what;
  for (int types : {30, 40, 50, 25})
    for (int i = 0; i < 4; ++i)
      cs.push_back(make(g, kind::permutation, types, types == 25 ? 6 : 3)),
          what.push_back(std::to_string(types) + " types");
  expect_verified("typed_pick_sets", cs, what, seed, [](const brute::instance& c, tuple* start) {
    return brute::sets_levels(c, start);
  });
}

}  // namespace
