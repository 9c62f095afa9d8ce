// What the three typed-item programs share: the instance format (T; per case n, k and n items of
// a type and four signed 64-bit attributes, all through read), the types that take part, the item
// record and its ranking score, the four running totals and the value of a choice, all in
// two's-complement arithmetic modulo 2^64 (done unsigned, so wrapping is defined), the per-type
// buckets, and the depth-first search over levels of candidates that all three programs run.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/read.hpp"

namespace typed_pick {

using i64 = std::int64_t;
using u64 = std::uint64_t;

constexpr int W = 51;                   // stored types 0..50
constexpr i64 empty_value = 100000000;  // value of the empty choice, 100^4

constexpr i64 add(i64 a, i64 b) { return i64(u64(a) + u64(b)); }
constexpr i64 sub(i64 a, i64 b) { return i64(u64(a) - u64(b)); }
constexpr i64 mul(i64 a, i64 b) { return i64(u64(a) * u64(b)); }

// The highest type that takes part in a case with this k: types 1..last_type(k) are searched,
// type 0 and types above it never are.
constexpr int last_type(int k) { return std::min(k, W - 1); }

// Value of a choice with totals a, b, c, d: their product, left to right, wrapping.
constexpr i64 product(i64 a, i64 b, i64 c, i64 d) { return mul(mul(mul(a, b), c), d); }

// An item of the ranked and ordered-set programs: "less" means the higher score, so sorting puts
// the best-ranked item first.
struct item {
  i64 attr[4];
  i64 score;
  friend bool operator<(const item& a, const item& b) { return a.score > b.score; }
};

// An item of the plain program: the attributes alone.
struct item4 {
  i64 attr[4];
};

// Value of choosing only the item a: (100+a0)(100+a1)(100+a2)(100+a3) - 100^4, wrapping. Equal
// under wrap-around to the expanded form 10^6 * (sum) + 10^4 * (pair products) + ...
constexpr i64 score(const i64 (&a)[4]) {
  i64 p = 1;
  for (i64 x : a) p = mul(p, add(100, x));
  return sub(p, empty_value);
}

// The four running totals of a choice; 100 each before anything is chosen.
struct totals {
  i64 v[4] = {100, 100, 100, 100};
  void take(const i64 (&a)[4]) {
    for (int j = 0; j < 4; ++j) v[j] = add(v[j], a[j]);
  }
  void give(const i64 (&a)[4]) {
    for (int j = 0; j < 4; ++j) v[j] = sub(v[j], a[j]);
  }
  i64 value() const { return product(v[0], v[1], v[2], v[3]); }
  // The value once a is taken too, leaving the totals as they are.
  i64 value_with(const i64 (&a)[4]) const {
    return product(add(v[0], a[0]), add(v[1], a[1]), add(v[2], a[2]), add(v[3], a[3]));
  }
};

// Per-type buckets of one case. Row t holds the case's items of type t in slots 0..sz[t]-1;
// later slots keep leftovers of earlier cases (they matter only to an item cut short by end of
// input, whose unread attributes stay as the slot had them). Rows grow past 51 slots instead of
// overflowing; they never shrink, so a slot's leftovers survive as in a fixed array.
template <class R>
struct buckets {
  int sz[W] = {};
  std::vector<R> v[W];
  R spare{};  // receives the attributes of an item whose type lies outside 0..50

  // Empties every row and files the next n items in input order. Stops at end of input: every
  // later item would read as type 0, which is never searched, so nothing needs filing.
  // O(n + digits).
  void fill(int n) {
    std::fill(sz, sz + W, 0);
    for (int i = 0; i < n; ++i) {
      int t;
      if (!read(t)) return;
      R* r = &spare;
      if (t >= 0 && t < W) {
        if (std::size_t(sz[t]) == v[t].size()) v[t].emplace_back();
        r = &v[t][sz[t]++];
      }
      if (!read(r->attr[0], r->attr[1], r->attr[2], r->attr[3])) return;
    }
  }
};

// The levels of one case's search, each a non-empty run of candidates (their attributes alone),
// stored level after level. Storage grows as needed and is kept from case to case.
struct levels {
  std::vector<item4> c;  // the candidates of every level, level after level
  int end[W];            // level i is c[i == 0 ? 0 : end[i - 1], end[i])
  int nt = 0;            // number of levels, at most one per type

  void clear() { c.clear(), nt = 0; }
  // Appends a level holding the attributes of [first, last), in that order. Needs a non-empty
  // range and fewer than 51 levels so far.
  template <class It>
  void add(It first, It last) {
    for (; first != last; ++first)
      c.push_back({{first->attr[0], first->attr[1], first->attr[2], first->attr[3]}});
    end[nt++] = int(c.size());
  }
};

// Depth-first search over every choice of one candidate per level of L, on top of the totals s.
// Returns the largest value of those choices, or 0 when all are negative (with no level: the
// value of s, floored at 0). Cost: one product per choice; depth <= 51.
inline i64 search(const levels& L, totals s) {
  const int nt = L.nt;
  const item4* const c = L.c.data();
  i64 ans = 0;
  if (nt == 0) return std::max(ans, s.value());
  auto dfs = [&](auto& self, int i) -> void {
    const item4* const e = c + L.end[i];
    const item4* r = c + (i == 0 ? 0 : L.end[i - 1]);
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

// The search of the bucket programs: one level per non-empty type 1..last_type(k) of b, holding
// the first P::candidates(row, c) slots of its row (c its item count; the policy may reorder the
// row first). Returns search's answer from totals of 100 each; the empty choice (k <= 0 or every
// type empty) gives 100000000. Cost: the policy's, plus one product per choice.
template <class P, class R>
i64 best(buckets<R>& b, int k, levels& L) {
  L.clear();
  for (int t = 1; t <= last_type(k); ++t)
    if (b.sz[t] > 0) L.add(b.v[t].data(), b.v[t].data() + P::candidates(b.v[t].data(), b.sz[t]));
  return search(L, totals{});
}

// Runs the count-first case loop: reads T, then per case n and k (one two-target read; k keeps
// its value when the input ends before n) and calls solve(n, k), which prints the case's line.
// A negative T runs no case.
template <class F>
void run_cases(F solve) {
  int T, n = 0, k = 0;
  read(T);
  for (; T > 0; --T) {
    read(n, k);
    solve(n, k);
  }
}

}  // namespace typed_pick
