// What the three typed-item programs share: the instance format (T; per case n, k and n items of
// a type and four signed 64-bit attributes, all through read), the item record and its ranking
// score, the four running totals and the value of a choice, all in two's-complement arithmetic
// modulo 2^64 (done unsigned, so wrapping is defined), and the per-type buckets and the
// depth-first search that the ranked program (capped) and the plain program (uncapped) use.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/input.hpp"
#include "common/output.hpp"
#include "common/wrap.hpp"

namespace typed_pick {

using i64 = std::int64_t;
using u64 = std::uint64_t;

constexpr int W = 51;                   // stored types 0..50; searched types 1..min(k, 50)
constexpr i64 empty_value = 100000000;  // value of the empty choice, 100^4

using wrap::add, wrap::sub, wrap::mul;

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
  // v0 * v1 * v2 * v3, left to right, wrapping.
  i64 value() const { return mul(mul(mul(v[0], v[1]), v[2]), v[3]); }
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

  // Empties every row and files the next n items in input order; each filed item is passed to
  // done (the ranked program computes its score there). Stops at end of input: every later item
  // would read as type 0, which is never searched, so nothing needs filing. O(n + digits).
  template <class F>
  void fill(int n, F done) {
    std::fill(sz, sz + W, 0);
    for (int i = 0; i < n; ++i) {
      int t;
      if (!read(t)) return;
      R* r = &spare;
      if (t >= 0 && t < W) {
        if (std::size_t(sz[t]) == v[t].size()) v[t].emplace_back();
        r = &v[t][sz[t]++];
      }
      bool ok = read(r->attr[0], r->attr[1], r->attr[2], r->attr[3]);
      done(*r);
      if (!ok) return;
    }
  }
};

// Depth-first search over the non-empty types 1..min(k, 50) of b, trying the first cap(c) slots
// of each row (c its item count). Returns the largest value of the choices examined, or 0 when
// all are negative; the empty choice (k <= 0 or every type empty) gives 100000000.
// Cost: one product per leaf, the product of the per-type candidate counts; depth <= 51.
template <class R, class Cap>
i64 best(const buckets<R>& b, int k, Cap cap) {
  struct level {
    const R* row;
    int m;
  } lv[W];
  int nt = 0;
  for (int t = 1; t <= std::min(k, W - 1); ++t)
    if (b.sz[t] > 0) lv[nt++] = {b.v[t].data(), cap(b.sz[t])};
  totals sum;
  i64 ans = 0;
  auto dfs = [&](auto& self, int i) -> void {
    if (i == nt) {
      ans = std::max(ans, sum.value());
      return;
    }
    if (i == nt - 1) {  // the last type: value each item on the totals without taking it
      const i64* s = sum.v;
      for (const R* r = lv[i].row; r != lv[i].row + lv[i].m; ++r) {
        const i64* a = r->attr;
        ans = std::max(
            ans, mul(mul(mul(add(s[0], a[0]), add(s[1], a[1])), add(s[2], a[2])), add(s[3], a[3])));
      }
      return;
    }
    for (const R* r = lv[i].row; r != lv[i].row + lv[i].m; ++r) {
      sum.take(r->attr);
      self(self, i + 1);
      sum.give(r->attr);
    }
  };
  dfs(dfs, 0);
  return ans;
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
