// The levels of one case's search and the plain walk over them: every choice of one candidate
// per level, valued in 64-bit wrapping arithmetic, one product per choice. The walk is the
// search's route below prune_from choices when the totals are too large for double precision,
// and at any size when something could wrap; the other routes must print what it prints. Also
// the choice counts at which the search changes route. Checked by tests/typed_pick/routes_test.cpp
// (each rule on each route) and the cross tests against the brute forces.
#pragma once
#include <algorithm>
#include <vector>

#include "typed_pick/instance.hpp"

namespace typed_pick {

// The levels of one case's search, each a non-empty run of candidates, stored level after level.
// A candidate carries its attributes; its score is set only by the pruned search, which orders
// by it. Storage grows as needed and is kept from case to case.
struct levels {
  std::vector<item> c;  // the candidates of every level, level after level
  int end[W];           // level i is c[i == 0 ? 0 : end[i - 1], end[i])
  int nt = 0;           // number of levels, at most one per type

  void clear() { c.clear(), nt = 0; }
  // Appends a level holding the attributes of [first, last), in that order. Needs a non-empty
  // range and fewer than 51 levels so far.
  template <class It>
  void add(It first, It last) {
    for (; first != last; ++first)
      c.push_back({{first->attr[0], first->attr[1], first->attr[2], first->attr[3]}, 0});
    end[nt++] = int(c.size());
  }
  item* begin(int i) { return c.data() + (i == 0 ? 0 : end[i - 1]); }
  item* finish(int i) { return c.data() + end[i]; }
};

namespace detail {

// Below this many choices a case is searched without a bound: sorting and bounding cost more
// than they save there.
constexpr i64 prune_from = 1024;
// Below this many choices a case whose totals are small enough is searched in double precision
// (exact): its bounds are cheaper than pruned's, and its cost stays one product per choice.
constexpr i64 exact_below = 65536;
// Every choice of one candidate per level, on top of s, in stored order. The largest value, or 0
// when all are negative. Needs L.nt >= 1. One product per choice.
inline i64 walk(levels& L, totals s) {
  const int nt = L.nt;
  i64 ans = 0;
  auto dfs = [&](auto& self, int i) -> void {
    const item* r = L.begin(i);
    const item* const e = L.finish(i);
    if (i == nt - 1) {  // the last level: value each candidate on the totals without taking it
      for (; r != e; ++r) ans = std::max(ans, s.value_with(r->attr));
      return;
    }
    for (; r != e; ++r) {
      s.take(r->attr);
      self(self, i + 1);
      s.give(r->attr);
    }
  };
  dfs(dfs, 0);
  return ans;
}

}  // namespace detail
}  // namespace typed_pick
