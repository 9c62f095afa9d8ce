// The sign-pattern route of the shared search: where no total or product can leave the signed
// 64-bit range (fits) and the totals can end with either sign, the choices worth more than 0 are
// searched one sign pattern of their four totals at a time, with bounds that hold within a
// pattern: the box, an integer bound on the totals' sum, and the weighted bound with weights
// fitted again at every node. It skips only subtrees and items proven unable to raise the
// answer, so it prints what walk prints. Cost: O(candidates^2) per pattern to set up (dominance),
// then per node visited O(candidates still to choose) per weight refit, a few refits a node.
// Checked by tests/typed_pick/routes_test.cpp (its cells, tight bounds per pattern, the sign
// guards) and tests/typed_pick/signs_test.cpp (30 to 50 types of mixed signs against an exact
// method of its own).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "typed_pick/walk.hpp"

namespace typed_pick::detail {

using i128 = __int128;

// The eight sign patterns of four nonzero totals whose product is positive: an even number of
// -1. A choice of positive value has its totals T in exactly one pattern p, with p_j T_j > 0 for
// every j, and its value is the product of the p_j T_j (the signs multiply to +1).
constexpr int sign_patterns[8][4] = {{1, 1, 1, 1},   {-1, -1, 1, 1}, {-1, 1, -1, 1}, {-1, 1, 1, -1},
                                     {1, -1, -1, 1}, {1, -1, 1, -1}, {1, 1, -1, -1}, {-1, -1, -1, -1}};

// Largest product of four integers x_j with 1 <= x_j <= h_j (h_j >= 1) and sum at most S, or 0
// when S < 4 or no product is positive: the best of the integers is to raise the least x_j one
// at a time, which fills the lowest caps and splits the rest as evenly as possible. An upper
// bound on the value of every choice whose totals (in a pattern's direction) are positive, at
// most h_j each and of sum at most S. Needs the product of the h_j inside the signed 64-bit
// range. O(1).
inline i64 sum_bound(const i64 (&h)[4], i128 S) {
  i64 c[4] = {h[0], h[1], h[2], h[3]};
  std::sort(c, c + 4);
  i128 p = 1, rem = S;
  for (int k = 0; k < 4; ++k) {
    const int m = 4 - k;
    if (i128(c[k]) * m <= rem) {
      p *= c[k], rem -= c[k];
      continue;
    }
    const i128 q = rem / m, r = rem % m;  // the last m share rem, r of them one more
    if (q < 1) return 0;
    for (int t = 0; t < m; ++t) p *= t < r ? q + 1 : q;
    return i64(p);
  }
  return i64(p);
}

// One candidate of one level of one pattern: its attributes in the pattern's direction
// (p_j attr_j), as integers and as doubles, their sum, and its index in its level of L.
struct sign_cand {
  i64 y[4];
  double d[4];
  i128 sum;
  int orig;
};

// The storage of one pattern's search, kept from case to case.
struct sign_store {
  std::vector<sign_cand> c;  // the undominated candidates, level after level in search order
  int beg[W + 1];            // depth d holds c[beg[d], beg[d + 1])
  int level[W];              // the level of L at depth d
  i128 hi[W + 1][4];         // per depth: sum over depths >= d of the largest y_j
  double mag[W + 1][4];      // per depth: sum over depths >= d of the largest |y_j|
  i128 top[W + 1];           // per depth: sum over depths >= d of the largest candidate sum
  bool bound[W];             // whether nodes at depth d are bounded
  i64 u[4];                  // the start totals, levels of one candidate included, p_j s_j
  double w[4];               // the weights fitted at the root
  double root;               // the root's bound
  int m;                     // depths: levels of more than one undominated candidate
};
inline sign_store sign_st[8];

// Largest of ans and the value of every choice of the levels of L, on the totals s, that walk
// values; needs L.nt >= 1, at least prune_from choices and fits(L, s), so that every integer
// below is exact. Every choice worth more than 0 lies in one sign pattern p (see sign_patterns);
// the patterns are searched one after the other, best root bound first, sharing the best value
// so far (ans), each depth first over the levels of more than one candidate, and a subtree, an
// item or a whole pattern is skipped only when none of its choices of that pattern can be worth
// more than ans. In a pattern p, with y = p . attr (coordinatewise) and u = p . s, a choice of
// the pattern has totals X_j = u_j + sum of its y_j, all > 0, and value X_0 X_1 X_2 X_3:
// - dominance: an item whose y another item of its level matches or beats in every j is
//   dropped (of equal ones the first is kept): swapping it for that item keeps every X_j > 0
//   and lowers none, so the best choice of the pattern needs it not;
// - the box: X_j <= h_j, u_j plus the largest y_j of each level still to choose; when some
//   h_j <= 0 the subtree holds no choice of the pattern, and else no value above the product of
//   the h_j;
// - the sum bound: the X_j are integers of sum at most S, the totals' sum plus each remaining
//   level's largest candidate sum, so the value is at most sum_bound(h, S) (exact integers; it
//   decides the cases where every item of a level has the same attribute sum);
// - the weighted bound: for any weights w_j > 0, X_0 X_1 X_2 X_3 <= (w . X / 4)^4 / prod_j w_j
//   (arithmetic against geometric mean), and w . X is at most G = w . u plus each remaining
//   level's largest w . y. The w that makes this least is the dual of the continuous relaxation;
//   a few damped fixed-point steps (w_j toward G / (4 X_j), X the totals of the w-best
//   completion) from the parent's weights come close to it, and each w tried is a bound. G is
//   computed in double: each of its fewer than 300 operations rounds by at most 2^-53 of a
//   partial sum, whose magnitude is at most A = sum_j w_j (|u_j| + the sum of the levels'
//   largest |y_j|), so G + 1e-12 A is above the exact G; the last powers and the product of the
//   weights round a few times 2^-53 more, far inside the factor 1 + 1e-9. A value is an integer,
//   so a bound B skips when B (1 + 1e-9) < ans + 1 (as computed, which rounds up to at most
//   (ans + 1)(1 + 2^-52), still below what the margin leaves). The children of a node are tried
//   best w . y first, and the first whose bound from the node's weights fails ends the loop: the
//   later ones have lower sums, hence lower bounds.
// The first answer is the w-best choice of each pattern's root, improved while changing one
// level, or two together (when that is cheap enough), raises its value.
// Cost: see the head of the file.
class sign_search {
 public:
  sign_search(levels& L, totals s) : L_(L), s_(s) {}

  i64 run() {
    const int nt = L_.nt;
    int order[8], np = 0;
    for (int p = 0; p < 8; ++p)
      if (prepare(p)) order[np++] = p;
    for (int k = 1; k < np; ++k)  // best root bound first (an insertion sort of at most 8)
      for (int q = k; q > 0 && sign_st[order[q]].root > sign_st[order[q - 1]].root; --q)
        std::swap(order[q], order[q - 1]);
    for (int k = 0; k < np; ++k) {
      const int p = order[k];
      int pick[W];
      std::fill(pick, pick + nt, -1);
      first_answer(p, pick);
    }
    for (int k = 0; k < np; ++k) {
      sign_store& st = sign_st[order[k]];
      if (skip(st.root)) continue;
      if (st.m == 0) {
        ans_ = std::max(ans_, product(st.u[0], st.u[1], st.u[2], st.u[3]));
        continue;
      }
      st_ = &st;
      double w[4] = {st.w[0], st.w[1], st.w[2], st.w[3]};
      i64 x[4] = {st.u[0], st.u[1], st.u[2], st.u[3]};
      dfs(0, x, w);
    }
    return ans_;
  }

 private:
  levels& L_;
  totals s_;
  i64 ans_ = 0;
  sign_store* st_ = nullptr;

  // Whether a bound b, computed as the weighted bound describes, rules out every value > ans_.
  bool skip(double b) const { return b * (1 + 1e-9) < double(ans_) + 1; }

  // The weighted bound at depth d on the totals x with weights w, into *b; per remaining depth
  // the w-best candidate into best (when not null) and its totals' w-best completion into X.
  // Returns G, unrounded by the margin.
  double weighted(int d, const i64 (&x)[4], const double (&w)[4], double* X, double* b,
                  int* best) const {
    const sign_store& st = *st_;
    double g = 0, a = 0;
    for (int j = 0; j < 4; ++j) {
      X[j] = double(x[j]);
      g += w[j] * X[j], a += w[j] * (std::abs(X[j]) + st.mag[d][j]);
    }
    for (int e = d; e < st.m; ++e) {
      const sign_cand* c = st.c.data() + st.beg[e];
      const int n = st.beg[e + 1] - st.beg[e];
      int bi = 0;
      double bv = -HUGE_VAL;
      for (int r = 0; r < n; ++r) {
        const double v = (w[0] * c[r].d[0] + w[1] * c[r].d[1]) + (w[2] * c[r].d[2] + w[3] * c[r].d[3]);
        if (v > bv) bv = v, bi = r;
      }
      g += bv;
      for (int j = 0; j < 4; ++j) X[j] += c[bi].d[j];
      if (best) best[e] = bi;
    }
    *b = power_bound(g + 1e-12 * a, w);
    return g;
  }

  // (max(t, 0) / 4)^4 / prod_j w_j.
  static double power_bound(double t, const double (&w)[4]) {
    const double q = std::max(t, 0.0) / 4, q2 = q * q;
    return q2 * q2 / ((w[0] * w[1]) * (w[2] * w[3]));
  }

  // One damped fixed-point step of the weights toward G / (4 X_j), then scaled so that the
  // largest is 1 (the bound does not change with the scale; this keeps the weights far from
  // underflow). A weight whose X_j is not positive is doubled.
  static void refit(double (&w)[4], const double* X, double g) {
    double mx = 0;
    for (int j = 0; j < 4; ++j) {
      w[j] = X[j] > 0 ? std::sqrt(w[j] * (g / (4 * X[j]))) : 2 * w[j];
      if (!(w[j] > 1e-150)) w[j] = 1e-150;
      mx = std::max(mx, w[j]);
    }
    for (double& v : w) v = std::max(v / mx, 1e-150);
  }

  // Stages pattern p: transforms and filters the candidates, folds the levels of one candidate
  // into the start, orders the levels, and fits the root's weights. False when no choice of the
  // pattern can be positive (by the box at the root).
  bool prepare(int p) {
    sign_store& st = sign_st[p];
    const int* sg = sign_patterns[p];
    const int nt = L_.nt;
    st.c.clear();
    for (int j = 0; j < 4; ++j) st.u[j] = sg[j] * s_.v[j];
    struct lv {
      int b, e, level;
      double spread;
    };
    lv lvs[W];
    int m = 0;
    for (int i = 0; i < nt; ++i) {
      const item* const r0 = L_.begin(i);
      const int n = int(L_.finish(i) - r0), b = int(st.c.size());
      for (int r = 0; r < n; ++r) {
        sign_cand c;
        c.sum = 0;
        for (int j = 0; j < 4; ++j)
          c.y[j] = sg[j] * r0[r].attr[j], c.d[j] = double(c.y[j]), c.sum += c.y[j];
        c.orig = r;
        bool dominated = false;
        for (int q = 0; q < n && !dominated; ++q) {
          if (q == r) continue;
          const i64(&a)[4] = r0[q].attr;
          bool ge = true, eq = true;
          for (int j = 0; j < 4; ++j) {
            const i64 v = sg[j] * a[j];
            ge = ge && v >= c.y[j], eq = eq && v == c.y[j];
          }
          dominated = ge && (!eq || q < r);
        }
        if (!dominated) st.c.push_back(c);
      }
      const int e = int(st.c.size());
      if (e - b == 1) {  // one candidate left: its choice is fixed in this pattern
        for (int j = 0; j < 4; ++j) st.u[j] += st.c[std::size_t(b)].y[j];
        fixed_[p][i] = st.c[std::size_t(b)].orig;
        st.c.pop_back();
        continue;
      }
      fixed_[p][i] = -1;
      lvs[m++] = {b, e, i, 0};
    }
    // The box at the root, and the root's weights.
    i128 h[4];
    for (int j = 0; j < 4; ++j) {
      h[j] = st.u[j];
      for (int k = 0; k < m; ++k) {
        i64 mx = st.c[std::size_t(lvs[k].b)].y[j];
        for (int r = lvs[k].b; r < lvs[k].e; ++r) mx = std::max(mx, st.c[std::size_t(r)].y[j]);
        h[j] += mx;
      }
      if (h[j] <= 0) return false;
    }
    double w[4];
    for (int j = 0; j < 4; ++j) w[j] = 1 / double(h[j]);
    // Levels by the spread of their w . y, widest first: they move the bound most.
    for (int k = 0; k < m; ++k) {
      double lo = HUGE_VAL, hi = -HUGE_VAL;
      for (int r = lvs[k].b; r < lvs[k].e; ++r) {
        const sign_cand& c = st.c[std::size_t(r)];
        const double v = w[0] * c.d[0] + w[1] * c.d[1] + w[2] * c.d[2] + w[3] * c.d[3];
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
      lvs[k].spread = hi - lo;
    }
    std::stable_sort(lvs, lvs + m, [](const lv& a, const lv& b) { return a.spread > b.spread; });
    std::vector<sign_cand>& tmp = scratch_;
    tmp.clear();
    for (int k = 0; k < m; ++k) {
      st.beg[k] = int(tmp.size()), st.level[k] = lvs[k].level;
      tmp.insert(tmp.end(), st.c.begin() + lvs[k].b, st.c.begin() + lvs[k].e);
    }
    st.beg[m] = int(tmp.size());
    st.c.swap(tmp);
    st.m = m;
    // Suffix sums per depth, and which depths are bounded (subtrees of at least bound_from
    // choices; the last depth never is).
    i64 below = 1;
    for (int j = 0; j < 4; ++j) st.hi[m][j] = 0, st.mag[m][j] = 0;
    st.top[m] = 0;
    for (int d = m - 1; d >= 0; --d) {
      i128 tp = st.c[std::size_t(st.beg[d])].sum;
      for (int j = 0; j < 4; ++j) {
        i64 mx = st.c[std::size_t(st.beg[d])].y[j], am = 0;
        for (int r = st.beg[d]; r < st.beg[d + 1]; ++r) {
          const i64 v = st.c[std::size_t(r)].y[j];
          mx = std::max(mx, v), am = std::max(am, v < 0 ? -v : v);
        }
        st.hi[d][j] = st.hi[d + 1][j] + mx;
        st.mag[d][j] = st.mag[d + 1][j] + double(am);
      }
      for (int r = st.beg[d]; r < st.beg[d + 1]; ++r) tp = std::max(tp, st.c[std::size_t(r)].sum);
      st.top[d] = st.top[d + 1] + tp;
      below = std::min(below * (st.beg[d + 1] - st.beg[d]), i64(1) << 40);
      st.bound[d] = d != m - 1 && below >= bound_from;
    }
    // The root's weights: the fixed-point steps from 1 / h, keeping the best bound.
    st_ = &st;
    double X[4], b, best = HUGE_VAL, bw[4] = {w[0], w[1], w[2], w[3]};
    for (int it = 0; it < 40 && m > 0; ++it) {
      const double g = weighted(0, st.u, w, X, &b, nullptr);
      if (b < best) best = b, std::copy(w, w + 4, bw);
      refit(w, X, g);
    }
    std::copy(bw, bw + 4, st.w);
    st.root = m > 0 ? best : double(product(st.u[0], st.u[1], st.u[2], st.u[3]));
    return true;
  }

  // The value of the choice pick (index per level of L) on s.
  i64 value_of(const int* pick) const {
    totals x = s_;
    for (int i = 0; i < L_.nt; ++i) x.take(L_.begin(i)[pick[i]].attr);
    return x.value();
  }

  // The w-best choice of pattern p's root, improved by changes of one level, and of two levels
  // together while those cost at most about 2^20 products a round; raises ans_.
  void first_answer(int p, int* pick) {
    sign_store& st = sign_st[p];
    st_ = &st;
    const int nt = L_.nt;
    int best[W];
    double X[4], b;
    weighted(0, st.u, st.w, X, &b, best);
    for (int i = 0; i < nt; ++i)
      if (fixed_[p][i] >= 0) pick[i] = fixed_[p][i];
    for (int d = 0; d < st.m; ++d) pick[st.level[d]] = st.c[std::size_t(st.beg[d] + best[d])].orig;
    totals x = s_;
    for (int i = 0; i < nt; ++i) x.take(L_.begin(i)[pick[i]].attr);
    i64 v = x.value();
    i64 pairs = 0;
    for (int i = 0; i < nt; ++i)
      for (int k = i + 1; k < nt; ++k) pairs += (L_.finish(i) - L_.begin(i)) * (L_.finish(k) - L_.begin(k));
    for (int round = 0, better = 1; better && round < 64; ++round) {
      better = 0;
      for (int i = 0; i < nt; ++i) {
        const item* const r = L_.begin(i);
        x.give(r[pick[i]].attr);
        for (int c = 0; c != L_.finish(i) - r; ++c)
          if (const i64 y = x.value_with(r[c].attr); y > v) v = y, pick[i] = c, better = 1;
        x.take(r[pick[i]].attr);
      }
      if (better || pairs > (i64(1) << 20)) continue;
      for (int i = 0; i < nt; ++i)
        for (int k = i + 1; k < nt; ++k) {
          const item* const a = L_.begin(i);
          const item* const bb = L_.begin(k);
          x.give(a[pick[i]].attr), x.give(bb[pick[k]].attr);
          for (int c = 0; c != L_.finish(i) - a; ++c) {
            x.take(a[c].attr);
            for (int e = 0; e != L_.finish(k) - bb; ++e)
              if (const i64 y = x.value_with(bb[e].attr); y > v)
                v = y, pick[i] = c, pick[k] = e, better = 1;
            x.give(a[c].attr);
          }
          x.take(a[pick[i]].attr), x.take(bb[pick[k]].attr);
        }
    }
    ans_ = std::max(ans_, v);
  }

  // The subtree at depth d of the current pattern on the totals x (in its direction), with the
  // parent's weights w.
  void dfs(int d, i64 (&x)[4], const double (&pw)[4]) {
    const sign_store& st = *st_;
    const sign_cand* const c = st.c.data() + st.beg[d];
    const int n = st.beg[d + 1] - st.beg[d];
    if (d == st.m - 1) {  // the last depth: value each candidate on the totals
      for (int r = 0; r < n; ++r)
        ans_ = std::max(ans_, product(x[0] + c[r].y[0], x[1] + c[r].y[1], x[2] + c[r].y[2],
                                      x[3] + c[r].y[3]));
      return;
    }
    double w[4] = {pw[0], pw[1], pw[2], pw[3]};
    double g = 0;
    if (st.bound[d]) {
      i64 h[4];  // a total of a choice once the levels left take their largest y_j: in range
      i128 box = 1, S = st.top[d];
      for (int j = 0; j < 4; ++j) {
        if (x[j] + st.hi[d][j] <= 0) return;
        h[j] = i64(x[j] + st.hi[d][j]);
        box *= h[j], S += x[j];
      }
      if (box <= ans_ || sum_bound(h, S) <= ans_) return;
      double X[4], b, best = HUGE_VAL, bw[4] = {w[0], w[1], w[2], w[3]}, bg = 0;
      for (int it = 0; it < 3; ++it) {
        const double gi = weighted(d, x, w, X, &b, nullptr);
        if (skip(b)) return;
        if (b < best) best = b, bg = gi, std::copy(w, w + 4, bw);
        if (it < 2) refit(w, X, gi);
      }
      std::copy(bw, bw + 4, w);
      g = bg;
    }
    // Children best w . y first; with a bound, the child's is the node's G less this depth's
    // largest w . y plus the child's.
    int idx[64];
    double wy[64];
    const bool sorted = n <= 64;
    double top = -HUGE_VAL;
    if (sorted) {
      for (int r = 0; r < n; ++r) {
        idx[r] = r;
        wy[r] = (w[0] * c[r].d[0] + w[1] * c[r].d[1]) + (w[2] * c[r].d[2] + w[3] * c[r].d[3]);
        top = std::max(top, wy[r]);
      }
      std::sort(idx, idx + n, [&](int a, int b) { return wy[a] > wy[b]; });
    }
    double a = 0;
    for (int j = 0; j < 4; ++j) a += w[j] * (std::abs(double(x[j])) + st.mag[d][j]);
    for (int k = 0; k < n; ++k) {
      const int r = sorted ? idx[k] : k;
      if (st.bound[d] && sorted && skip(power_bound(g - top + wy[r] + 1e-12 * a, w))) break;
      for (int j = 0; j < 4; ++j) x[j] += c[r].y[j];
      dfs(d + 1, x, w);
      for (int j = 0; j < 4; ++j) x[j] -= c[r].y[j];
    }
  }

  int fixed_[8][W];                 // per pattern and level of L: its one candidate, or -1
  std::vector<sign_cand> scratch_;  // reordering room
};

// Whether the search takes the sign-pattern route for L on s, given fits(L, s): when no
// attribute is the least 64-bit integer (whose negation, in a pattern's direction, would not
// exist).
inline bool signs_apply(levels& L, const totals&) {
  for (const item& r : L.c)
    for (i64 a : r.attr)
      if (a == INT64_MIN) return false;
  return true;
}

// The route's entry: walk's answer for L on s, by sign_search. Needs L.nt >= 1, at least
// prune_from choices, fits(L, s) and signs_apply(L, s).
inline i64 by_signs(levels& L, totals s) { return sign_search(L, s).run(); }

}  // namespace typed_pick::detail
