// The branch and bound of the shared search, its route from prune_from choices when no total or
// product can leave the signed 64-bit range (fits): the box bound (corner_max), the weighted
// bound for choices of positive totals and negative_max for those of two or four negative
// totals; it skips only subtrees proven unable to raise the answer, so it prints what walk
// prints. Given a budget of bounded nodes it gives up once that is spent (search.hpp then hands
// the case to the sign-pattern route of signs.hpp, with the best value found). Cost:
// O(candidates) to set up, then a few tens of operations per node visited.
// Checked by tests/typed_pick/routes_test.cpp (each sign pattern with a tight bound) and
// prune_test.cpp (deep random cases against the brute force, near and beyond the wrap limit).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "typed_pick/walk.hpp"

namespace typed_pick::detail {

// A node is bounded only when its subtree holds at least this many choices; smaller subtrees are
// cheaper to walk than to bound (a bound costs up to ten products).
constexpr i64 bound_from = 8;

// Largest of the 16 products x0 x1 x2 x3 with each x_j one end of [lo_j, hi_j], lo_j <= hi_j:
// the largest product over the box, since the product is linear in each x_j. Needs every such
// product, and every product of fewer ends, inside the signed 64-bit range (plain signed
// arithmetic, so a sanitizer build checks it). Three products when every lo_j >= 0, else ten:
// the extremes over two intervals, then over the third, then the largest with the fourth.
inline i64 corner_max(const i64 (&lo)[4], const i64 (&hi)[4]) {
  if (lo[0] >= 0 && lo[1] >= 0 && lo[2] >= 0 && lo[3] >= 0) return hi[0] * hi[1] * hi[2] * hi[3];
  i64 mn = lo[0] * lo[1], mx = mn;
  for (i64 x : {lo[0] * hi[1], hi[0] * lo[1], hi[0] * hi[1]})
    mn = std::min(mn, x), mx = std::max(mx, x);
  const i64 a = mn * lo[2], b = mn * hi[2], c = mx * lo[2], d = mx * hi[2];
  mn = std::min({a, b, c, d}), mx = std::max({a, b, c, d});
  return std::max({mn * lo[3], mn * hi[3], mx * lo[3], mx * hi[3]});
}

// Largest product x0 x1 x2 x3 with x_j in [lo_j, hi_j] over the x with exactly two or four
// negative factors, 0 when there are none. Needs what corner_max needs.
inline i64 negative_max(const i64 (&lo)[4], const i64 (&hi)[4]) {
  i64 r = 0;
  if (lo[0] < 0 && lo[1] < 0 && lo[2] < 0 && lo[3] < 0) r = lo[0] * lo[1] * lo[2] * lo[3];
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      if (lo[a] >= 0 || lo[b] >= 0) continue;
      i64 p = lo[a] * lo[b];
      for (int c = 0; c < 4; ++c)
        if (c != a && c != b) p = hi[c] > 0 ? p * hi[c] : 0;
      r = std::max(r, p);
    }
  return r;
}

// Whether no arithmetic of pruned, on top of the totals s, can leave the signed 64-bit range.
// Every total it forms for attribute j (of a partial or complete choice, or with some levels at
// their least or largest attribute) lies in [s_j + sum of min(0, level least), s_j + sum of
// max(0, level largest)]; true when those ranges fit and the product of the four largest
// magnitudes (each taken as at least 1) fits, which bounds every product of such totals.
// Overflow-checked, so false whenever anything could leave the range. O(candidates).
inline bool fits(levels& L, const totals& s) {
  i64 p = 1;
  for (int j = 0; j < 4; ++j) {
    i64 a = s.v[j], b = s.v[j];
    for (int i = 0; i < L.nt; ++i) {
      i64 mn = 0, mx = 0;
      for (const item* r = L.begin(i); r != L.finish(i); ++r)
        mn = std::min(mn, r->attr[j]), mx = std::max(mx, r->attr[j]);
      if (__builtin_add_overflow(a, mn, &a) || __builtin_add_overflow(b, mx, &b)) return false;
    }
    if (a == INT64_MIN || __builtin_mul_overflow(p, std::max({-a, b, i64(1)}), &p)) return false;
  }
  return true;
}


// walk's answer by branch and bound, or -1 when it gives up: after budget bounded nodes (the
// search then stops at once). *found, when given, receives the best value it found, the value of
// a choice or 0, whether it finished or not. Needs L.nt >= 1 and fits(L, s), so that every value
// below is the exact integer. Reorders each level best score first and the levels widest first (the
// largest sum of the four attribute spreads), and skips a node when neither bound lets its
// subtree hold a value above the best so far:
// - the box bound: each final total j lies in [s_j + lo_j, s_j + hi_j], with lo, hi the sums of
//   the least and the largest attribute j over the levels still to choose, and no product over
//   that box exceeds corner_max;
// - the weighted bound, for weights w_j = 1 / x_j taken from the totals x of a good first answer
//   (when they are positive): a choice whose four totals are positive has product at most
//   (sum_j w_j x_j / 4)^4 / prod_j w_j (arithmetic against geometric mean), and sum_j w_j x_j is
//   at most w . s plus, per level still to choose, its largest w . attr; a choice with one or three
//   totals <= 0 is worth <= 0, and one with two or four negative totals at most negative_max. It
//   is computed in double with an error term far above its rounding (see below), so it too only
//   skips subtrees that cannot raise the answer.
// The first answer is the best-score choice, improved one level at a time while a single change
// raises its value (at most 16 rounds). Cost: O(candidates) per round, then per node visited at
// most a few tens of operations.
inline i64 pruned(levels& L, totals s, i64 budget = INT64_MAX, i64* found = nullptr) {
  const int nt = L.nt;
  int ord[W], pick[W];
  for (int i = 0; i < nt; ++i) {
    for (item* r = L.begin(i); r != L.finish(i); ++r) r->score = score(r->attr);
    std::sort(L.begin(i), L.finish(i));
    ord[i] = i, pick[i] = 0;
  }
  totals x = s;
  for (int i = 0; i < nt; ++i) x.take(L.begin(i)->attr);
  i64 ans = x.value();
  for (int round = 0, better = 1; better && round < 16; ++round) {
    better = 0;
    for (int i = 0; i < nt; ++i) {
      const item* const b = L.begin(i);
      x.give(b[pick[i]].attr);
      for (int c = 0; c != L.finish(i) - b; ++c)
        if (i64 v = x.value_with(b[c].attr); v > ans) ans = v, pick[i] = c, better = 1;
      x.take(b[pick[i]].attr);
    }
  }
  ans = std::max(ans, i64(0));
  const bool weighted = x.v[0] > 0 && x.v[1] > 0 && x.v[2] > 0 && x.v[3] > 0;
  double w[4], wprod = 1;  // wprod = 1 / prod w_j, up to rounding
  for (int j = 0; j < 4; ++j) w[j] = weighted ? 1 / double(x.v[j]) : 0, wprod *= double(x.v[j]);

  // Per level: least and largest attribute, spread, largest w . attr and largest sum_j |w_j
  // attr_j|.
  i64 mn[W][4], mx[W][4];
  double width[W], gm[W], ga[W];
  for (int i = 0; i < nt; ++i) {
    width[i] = 0, gm[i] = -HUGE_VAL, ga[i] = 0;
    for (int j = 0; j < 4; ++j) mn[i][j] = mx[i][j] = L.begin(i)->attr[j];
    for (const item* r = L.begin(i); r != L.finish(i); ++r) {
      double v = 0, va = 0;
      for (int j = 0; j < 4; ++j) {
        mn[i][j] = std::min(mn[i][j], r->attr[j]), mx[i][j] = std::max(mx[i][j], r->attr[j]);
        v += w[j] * double(r->attr[j]), va += std::abs(w[j] * double(r->attr[j]));
      }
      gm[i] = std::max(gm[i], v), ga[i] = std::max(ga[i], va);
    }
    for (int j = 0; j < 4; ++j) width[i] += double(mx[i][j]) - double(mn[i][j]);
  }
  std::stable_sort(ord, ord + nt, [&](int a, int b) { return width[a] > width[b]; });

  // By depth d (level ord[d]): its candidates; sums over depths >= d of the least and largest
  // attribute j (lo, hi), of the largest w . attr (g) and of the largest |w . attr| terms (gabs);
  // whether nodes at depth d are bounded (their subtrees hold at least bound_from choices).
  const item* beg[W] = {};
  const item* fin[W] = {};
  i64 lo[W][4], hi[W][4];
  double g[W], gabs[W];
  bool bound[W];
  i64 below = 1;
  for (int d = nt - 1; d >= 0; --d) {
    const int i = ord[d];
    const bool last = d == nt - 1;
    beg[d] = L.begin(i), fin[d] = L.finish(i);
    for (int j = 0; j < 4; ++j) {
      lo[d][j] = last ? mn[i][j] : add(lo[d + 1][j], mn[i][j]);
      hi[d][j] = last ? mx[i][j] : add(hi[d + 1][j], mx[i][j]);
    }
    g[d] = last ? gm[i] : g[d + 1] + gm[i];
    gabs[d] = last ? ga[i] : gabs[d + 1] + ga[i];
    below = std::min(below * (fin[d] - beg[d]), prune_from * bound_from);
    bound[d] = !last && below >= bound_from;
  }

  // Whether no choice of the subtree at depth d, on the totals s, is worth more than ans.
  auto hopeless = [&](int d) {
    i64 l[4], h[4];
    for (int j = 0; j < 4; ++j) l[j] = add(s.v[j], lo[d][j]), h[j] = add(s.v[j], hi[d][j]);
    if (corner_max(l, h) <= ans) return true;
    if (!weighted) return false;
    // t = w . s + g[d] in double; each rounding errs by at most 2^-53 of a partial sum, whose
    // magnitude is at most ta, over fewer than 300 operations: 1e-12 * ta covers them all. The
    // last products err by a few 2^-53 more, far inside the factor 1 + 1e-9.
    double t = g[d], ta = gabs[d];
    for (int j = 0; j < 4; ++j) t += w[j] * double(s.v[j]), ta += std::abs(w[j] * double(s.v[j]));
    const double q = std::max(t + 1e-12 * ta, 0.0) / 4;
    return q * q * q * q * wprod * (1 + 1e-9) <= double(ans) && negative_max(l, h) <= ans;
  };
  auto dfs = [&](auto& self, int d) -> void {
    const item* r = beg[d];
    const item* const e = fin[d];
    if (d == nt - 1) {  // the last level: value each candidate on the totals without taking it
      for (; r != e; ++r) ans = std::max(ans, s.value_with(r->attr));
      return;
    }
    if (bound[d] && (--budget < 0 || hopeless(d))) return;
    for (; r != e && budget >= 0; ++r) {
      s.take(r->attr);
      self(self, d + 1);
      s.give(r->attr);
    }
  };
  dfs(dfs, 0);
  if (found) *found = ans;
  return budget >= 0 ? ans : -1;
}

}  // namespace typed_pick::detail
