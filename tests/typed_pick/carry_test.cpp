// typed_pick_ranked at end of input, where a cut-short item exposes how earlier cases left the
// rows: its unread attributes are whatever its slot held, which is the arrangement the sort of
// an earlier case left (rows of up to 30 items, most scores tied between permutations of a few
// tuples). Random multi-case inputs, cut at a random byte, against a plain model of the rules:
// fixed slots, std::sort on the records with their scores, the capped search by brute force.
// The seed is printed on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/typed_pick/brute.hpp"

namespace {

struct rec {
  long long attr[4];
  long long score;
  bool operator<(const rec& o) const { return score > o.score; }
};

long long score(const long long (&a)[4]) {
  return (100 + a[0]) * (100 + a[1]) * (100 + a[2]) * (100 + a[3]) - 100000000;
}

// The ranked program's answers for in, by its rules, read from whitespace-separated numbers (a
// number cut by the end of input reads as the digits it has).
std::string model(const std::string& in) {
  brute::numbers nums(in);
  auto next = [&](auto& x) { return nums.next(x); };
  static std::vector<std::vector<rec>> v;
  v.assign(51, std::vector<rec>(64, rec{{0, 0, 0, 0}, 0}));
  std::string out;
  int T, n = 0, k = 0;
  next(T);
  for (; T > 0; --T) {
    if (next(n)) next(k);
    int sz[51] = {};
    for (int i = 0; i < n; ++i) {
      int t;
      if (!next(t)) break;  // every later item is of type 0: it changes nothing
      rec& r = v[std::size_t(t)][std::size_t(sz[t]++)];
      bool got = true;
      for (long long& a : r.attr)
        if (!(got = next(a))) break;
      r.score = score(r.attr);
      if (!got) break;
    }
    std::vector<std::vector<rec>> rows;
    for (int t = 1; t <= k; ++t) {
      std::sort(v[std::size_t(t)].begin(), v[std::size_t(t)].begin() + sz[t]);
      const int c = sz[t], m = c <= 4 ? c : c <= 9 ? 4 : c / 2;
      if (c > 0) rows.emplace_back(v[std::size_t(t)].begin(), v[std::size_t(t)].begin() + m);
    }
    long long best = 0;
    auto walk = [&](auto& self, std::size_t i, std::array<long long, 4> s) -> void {
      if (i == rows.size()) {
        best = std::max(best, s[0] * s[1] * s[2] * s[3]);
        return;
      }
      for (const rec& r : rows[i]) {
        std::array<long long, 4> u = s;
        for (int j = 0; j < 4; ++j) u[std::size_t(j)] += r.attr[j];
        self(self, i + 1, u);
      }
    };
    walk(walk, 0, {100, 100, 100, 100});
    out += std::to_string(best) + "\n";
  }
  return out;
}

TEST(TypedPickRankedCarry, CutItemsSeeTheEarlierArrangement) {
  constexpr unsigned seed = 20261221;
  std::mt19937 g(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  const std::string path = harness::bin("typed_pick_ranked");
  for (int run = 0; run < 150; ++run) {
    const int T = pick(2, 4);
    std::string in = std::to_string(T) + "\n";
    for (int cs = 0; cs < T; ++cs) {
      const int k = pick(1, 3);
      // A few tuples per case; items are their permutations (equal scores) or fresh ones.
      std::vector<std::array<int, 4>> pool(std::size_t(pick(1, 3)));
      for (auto& a : pool)
        for (int& x : a) x = pick(-9, 9);
      std::vector<std::string> items;
      for (int t = 0; t <= k + 1; ++t)
        for (int c = pick(t == 0 || t > k ? 0 : 1, 30); c > 0; --c) {
          std::array<int, 4> a = pool[std::size_t(pick(0, int(pool.size()) - 1))];
          std::shuffle(a.begin(), a.end(), g);
          if (pick(0, 5) == 0)
            for (int& x : a) x = pick(-9, 9);
          std::string s = std::to_string(t);
          for (int x : a) s += ' ', s += std::to_string(x);
          items.push_back(s + "\n");
        }
      std::shuffle(items.begin(), items.end(), g);
      in += std::to_string(items.size()) + " " + std::to_string(k) + "\n";
      for (const std::string& s : items) in += s;
    }
    // Cut in the last case's items, often inside an item.
    const std::size_t from = in.rfind('\n', in.size() - 2) / 2;
    const std::size_t cut = from + std::size_t(pick(0, int(in.size() - from)));
    const std::string part = in.substr(0, cut);
    auto r = harness::run(path, part);
    harness::expect_clean(r);
    ASSERT_EQ(r.out, model(part)) << "seed " << seed << ", run " << run << ", input:\n" << part;
  }
}

}  // namespace
