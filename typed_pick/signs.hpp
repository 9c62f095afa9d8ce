// The sign-pattern route of the shared search: where no total or product can leave the signed
// 64-bit range (fits) and the totals can end with either sign, the choices worth more than 0 are
// searched one sign pattern of their four totals at a time, with bounds that hold within a
// pattern: the box, an integer bound on the totals' sum, and the weighted bound with weights
// fitted again at every node, and a node whose depth and partial totals the pattern's search
// entered before is skipped (its subtree was searched already and the answer only grows). It
// skips only subtrees and items proven unable to raise the answer, so it prints what walk
// prints. Cost: O(candidates^2) per pattern to set up (dominance), then per node visited
// O(candidates still to choose) per weight refit, a few refits a node; the table of states
// entered holds at most 2^19 slots of 48 bytes.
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
constexpr int sign_patterns[8][4] = {{1, 1, 1, 1},   {-1, -1, 1, 1},  {-1, 1, -1, 1},
                                     {-1, 1, 1, -1}, {1, -1, -1, 1},  {1, -1, 1, -1},
                                     {1, 1, -1, -1}, {-1, -1, -1, -1}};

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

// The states (depth, partial totals) a pattern's search has entered, for the skip of a state
// entered again: an open-addressed table of full keys (no fingerprints, so a hit is a true
// repeat), stamped per pattern so that clearing is O(1). It starts at 2^10 slots and doubles
// while half full, up to 2^19 slots (48 bytes each); once it holds 2^18 states it takes no
// more, which only leaves later repeats searched again.
struct seen_states {
  struct slot {
    i64 x[4];
    std::uint32_t stamp;
    int d;
  };
  static constexpr std::size_t most = std::size_t(1) << 19;
  std::vector<slot> t;
  std::uint32_t stamp = 0;
  std::size_t used = 0;

  // Forgets every state. O(1) (O(slots) once every 2^32 calls).
  void clear() {
    if (t.empty()) t.resize(1024);
    if (++stamp == 0) {
      for (slot& e : t) e.stamp = 0;
      stamp = 1;
    }
    used = 0;
  }

  static std::size_t hash(int d, const i64* x) {
    std::uint64_t h = std::uint64_t(d) * 0x9e3779b97f4a7c15u;
    for (int j = 0; j < 4; ++j) h = (h ^ std::uint64_t(x[j])) * 0xff51afd7ed558ccdu;
    return std::size_t(h ^ (h >> 29));
  }

  // Whether (d, x) was entered since the last clear; if not, records it (while under the cap).
  // O(1) expected, amortized over the doublings.
  bool repeat(int d, const i64 (&x)[4]) {
    if (used * 2 >= t.size()) {
      if (t.size() >= most) return find(d, x, false);
      std::vector<slot> old(t.size() * 2);
      old.swap(t);
      for (const slot& e : old)
        if (e.stamp == stamp) place(e);
    }
    return find(d, x, true);
  }

 private:
  void place(const slot& s) {
    const std::size_t mask = t.size() - 1;
    std::size_t k = hash(s.d, s.x) & mask;
    while (t[k].stamp == stamp) k = (k + 1) & mask;
    t[k] = s;
  }

  bool find(int d, const i64 (&x)[4], bool insert) {
    const std::size_t mask = t.size() - 1;
    for (std::size_t k = hash(d, x) & mask;; k = (k + 1) & mask) {
      slot& e = t[k];
      if (e.stamp != stamp) {
        if (insert) e = {{x[0], x[1], x[2], x[3]}, stamp, d}, ++used;
        return false;
      }
      if (e.d == d && e.x[0] == x[0] && e.x[1] == x[1] && e.x[2] == x[2] && e.x[3] == x[3])
        return true;
    }
  }
};
inline seen_states sign_seen;

// walk's answer for the levels of L on the totals s: the largest value of a choice, or 0 (or
// the floor given, the value of a choice, when larger). Needs L.nt >= 1, at least prune_from
// choices, fits(L, s) and signs_apply(L, s), so that every integer below is exact.
// Every choice worth more than 0 lies in one sign pattern p (see sign_patterns); the patterns
// are searched one after the other, best root bound first, sharing the best value so far (ans),
// each depth first over the levels of more than one candidate, and a subtree, an item or a
// whole pattern is skipped only when none of its choices of that pattern can be worth more
// than ans. In a pattern p, with y_j = p_j attr_j and u_j = p_j s_j, a choice of the pattern
// has totals X_j = u_j + the sum of its y_j, all > 0, and value X_0 X_1 X_2 X_3:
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
//   computed in double: each of its fewer than 500 roundings (4 terms of w . u, and per level
//   at most 7 in a w . y and one in the sum) errs by at most 2^-53 of a partial result, whose
//   magnitude is at most A = sum_j w_j (|u_j| + the sum of the levels' largest |y_j|), so
//   G + 1e-12 A is above the exact G (500 2^-53 < 6e-14); the last powers and the product of the
//   weights round a few times 2^-53 more, far inside the factor 1 + 1e-9. A value is an integer,
//   so a bound B skips when B (1 + 1e-9) < ans + 1 (as computed, which rounds up to at most
//   (ans + 1)(1 + 2^-52), still below what the margin leaves). The children of a node are tried
//   best w . y first, and the first whose bound from the node's weights fails ends the loop: the
//   later ones have lower sums, hence lower bounds;
// - repeats: within a pattern the depths and their candidates are fixed, so the subtree below a
//   node depends only on its depth and its totals x; a node entered again (sign_seen) returns at
//   once, since its first visit, already over (it is at the same depth, so not an ancestor), had
//   valued or ruled out each of its choices against an ans that can only have grown since.
// The first answer is the best-score choice, improved while changing one level raises its value;
// then, for each pattern searched that it does not lie in, the w-best choice of the pattern's
// root, improved the same way.
// Cost: see the head of the file.
class sign_search {
 public:
  // floor: the value of a choice of L on s, or 0.
  sign_search(levels& L, totals s, i64 floor) : L_(L), s_(s), ans_(floor) {}

  i64 run() {
    const int nt = L_.nt;
    int pick[W];
    for (int i = 0; i < nt; ++i) {  // the best-score choice, improved
      const item* const r = L_.begin(i);
      pick[i] = 0;
      for (int c = 1; c != L_.finish(i) - r; ++c)
        if (score(r[c].attr) > score(r[pick[i]].attr)) pick[i] = c;
    }
    improve(pick);
    for (int i = 0; i < nt; ++i)
      for (int j = 0; j < 4; ++j) {
        mn_[i][j] = mx_[i][j] = L_.begin(i)->attr[j];
        for (const item* r = L_.begin(i); r != L_.finish(i); ++r)
          mn_[i][j] = std::min(mn_[i][j], r->attr[j]), mx_[i][j] = std::max(mx_[i][j], r->attr[j]);
      }
    int order[8], np = 0;
    for (int p = 0; p < 8; ++p)
      if (root(p)) order[np++] = p;
    for (int k = 1; k < np; ++k)  // best root bound first (an insertion sort of at most 8)
      for (int q = k; q > 0 && sign_st[order[q]].root > sign_st[order[q - 1]].root; --q)
        std::swap(order[q], order[q - 1]);
    for (int k = 0; k < np; ++k) {
      const int p = order[k];
      sign_store& st = sign_st[p];
      if (skip(st.root)) continue;
      stage(p);
      st_ = &st;
      if (st.m == 0) {
        ans_ = std::max(ans_, product(st.u[0], st.u[1], st.u[2], st.u[3]));
        continue;
      }
      if (p != ans_pattern_) first_answer(p, pick);  // else the first answer lies in p already
      double w[4] = {st.w[0], st.w[1], st.w[2], st.w[3]};
      i64 x[4] = {st.u[0], st.u[1], st.u[2], st.u[3]};
      sign_seen.clear();
      dfs(0, x, w);
    }
    return ans_;
  }

 private:
  levels& L_;
  totals s_;
  i64 ans_;
  sign_store* st_ = nullptr;

  // Whether a bound b, computed as the weighted bound describes, rules out every value > ans_.
  bool skip(double b) const { return b * (1 + 1e-9) < double(ans_) + 1; }

  // The weighted bound at depth d on the totals x with weights w, into *b; per remaining depth
  // the index of a w-best candidate into best (when not null), and the totals of that w-best
  // completion into X. Returns G, without the margin.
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
        const double v =
            (w[0] * c[r].d[0] + w[1] * c[r].d[1]) + (w[2] * c[r].d[2] + w[3] * c[r].d[3]);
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

  // Sums per depth from d = m - 1 down: of the largest y_j (hi), of the largest |y_j| (mag),
  // of the largest candidate sum (top); and which depths are bounded (subtrees of at least
  // bound_from choices; the last depth never is).
  static void suffixes(sign_store& st) {
    const int m = st.m;
    i64 below = 1;
    for (int j = 0; j < 4; ++j) st.hi[m][j] = 0, st.mag[m][j] = 0;
    st.top[m] = 0;
    for (int d = m - 1; d >= 0; --d) {
      const sign_cand* const c = st.c.data() + st.beg[d];
      const int n = st.beg[d + 1] - st.beg[d];
      i128 tp = c[0].sum;
      for (int j = 0; j < 4; ++j) {
        i64 mx = c[0].y[j], am = 0;
        for (int r = 0; r < n; ++r) {
          const i64 v = c[r].y[j];
          mx = std::max(mx, v), am = std::max(am, v < 0 ? -v : v);
        }
        st.hi[d][j] = st.hi[d + 1][j] + mx;
        st.mag[d][j] = st.mag[d + 1][j] + double(am);
      }
      for (int r = 0; r < n; ++r) tp = std::max(tp, c[r].sum);
      st.top[d] = st.top[d + 1] + tp;
      below = std::min(below * n, i64(1) << 40);
      st.bound[d] = d != m - 1 && below >= bound_from;
    }
  }

  // Stages pattern p's root: every candidate in the pattern's direction, one depth per level of
  // L in order, and fits the root's weights, keeping the best bound found (st.root, st.w); stops
  // early once that bound rules the pattern out. False when the box shows that no choice of the
  // pattern has four positive totals.
  bool root(int p) {
    sign_store& st = sign_st[p];
    const int* sg = sign_patterns[p];
    const int nt = L_.nt;
    // The box and the sum bound first, from the levels' least and largest attributes: every h_j
    // is a total of a choice of L (each level at its least or largest attribute j), in range.
    i64 h[4];
    i128 S = 0;
    for (int j = 0; j < 4; ++j) {
      i128 t = sg[j] * s_.v[j];
      for (int i = 0; i < nt; ++i) t += sg[j] > 0 ? mx_[i][j] : -mn_[i][j];
      if (t <= 0) return false;
      h[j] = i64(t), S += sg[j] * s_.v[j];
    }
    for (int i = 0; i < nt; ++i) {
      const item* const r0 = L_.begin(i);
      i128 top = 0;
      for (const item* r = r0; r != L_.finish(i); ++r) {
        i128 v = 0;
        for (int j = 0; j < 4; ++j) v += sg[j] * r->attr[j];
        top = r == r0 ? v : std::max(top, v);
      }
      S += top;
    }
    if (i128(h[0]) * h[1] * h[2] * h[3] <= ans_ || sum_bound(h, S) <= ans_) return false;
    st.c.clear();
    for (int j = 0; j < 4; ++j) st.u[j] = sg[j] * s_.v[j];
    for (int i = 0; i < nt; ++i) {
      st.beg[i] = int(st.c.size()), st.level[i] = i;
      const item* const r0 = L_.begin(i);
      for (int r = 0; r != L_.finish(i) - r0; ++r) {
        sign_cand c;
        c.sum = 0;
        for (int j = 0; j < 4; ++j)
          c.y[j] = sg[j] * r0[r].attr[j], c.d[j] = double(c.y[j]), c.sum += c.y[j];
        c.orig = r;
        st.c.push_back(c);
      }
    }
    st.beg[nt] = int(st.c.size());
    st.m = nt;
    suffixes(st);
    st_ = &st;
    double w[4], X[4], b;
    for (int j = 0; j < 4; ++j) w[j] = 1 / double(h[j]);
    st.root = HUGE_VAL;
    for (int it = 0, stall = 0; it < 40 && stall < 4; ++it) {
      const double g = weighted(0, st.u, w, X, &b, nullptr);
      stall = b < st.root * (1 - 1e-4) ? 0 : stall + 1;
      if (b < st.root) st.root = b, std::copy(w, w + 4, st.w);
      if (skip(b)) break;
      refit(w, X, g);
    }
    return true;
  }

  // Stages the rest of pattern p after root: drops dominated candidates, folds the levels left
  // with one candidate into the start totals (fixed_), orders the others by the spread of their
  // w . y at the root's weights, widest first (they move the bound most), and sets the sums per
  // depth.
  void stage(int p) {
    sign_store& st = sign_st[p];
    const int nt = L_.nt;
    struct lv {
      int b, e, level;
      double spread;
    };
    lv lvs[W];
    std::vector<sign_cand>& out = scratch_;
    out.clear();
    int m = 0;
    const double* w = st.w;
    for (int i = 0; i < nt; ++i) {
      const sign_cand* const c = st.c.data() + st.beg[i];
      const int n = st.beg[i + 1] - st.beg[i], b = int(out.size());
      double lo = HUGE_VAL, hi = -HUGE_VAL;
      for (int r = 0; r < n; ++r) {
        bool dominated = false;
        for (int q = 0; q < n && !dominated; ++q) {
          if (q == r) continue;
          bool ge = true, eq = true;
          for (int j = 0; j < 4; ++j)
            ge = ge && c[q].y[j] >= c[r].y[j], eq = eq && c[q].y[j] == c[r].y[j];
          dominated = ge && (!eq || q < r);
        }
        if (dominated) continue;
        out.push_back(c[r]);
        const double v = w[0] * c[r].d[0] + w[1] * c[r].d[1] + w[2] * c[r].d[2] + w[3] * c[r].d[3];
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
      const int e = int(out.size());
      if (e - b == 1) {  // one candidate left: its choice is fixed in this pattern
        for (int j = 0; j < 4; ++j) st.u[j] += out[std::size_t(b)].y[j];
        fixed_[i] = out[std::size_t(b)].orig;
        out.pop_back();
        continue;
      }
      fixed_[i] = -1;
      lvs[m++] = {b, e, i, hi - lo};
    }
    std::stable_sort(lvs, lvs + m, [](const lv& a, const lv& b) { return a.spread > b.spread; });
    st.c.clear();
    for (int k = 0; k < m; ++k) {
      st.beg[k] = int(st.c.size()), st.level[k] = lvs[k].level;
      st.c.insert(st.c.end(), out.begin() + lvs[k].b, out.begin() + lvs[k].e);
    }
    st.beg[m] = int(st.c.size());
    st.m = m;
    suffixes(st);
  }

  // Improves the choice pick (an index per level of L) while changing one level raises its
  // value (at most 16 rounds); raises ans_ with the result, and sets ans_pattern_ to the sign
  // pattern of its totals (-1 when a total is 0). (Changes of two levels together were tried
  // too: they found no better first answers on the hard cases and cost a fifth of the time on
  // small deep ones.)
  void improve(int* pick) {
    const int nt = L_.nt;
    totals x = s_;
    for (int i = 0; i < nt; ++i) x.take(L_.begin(i)[pick[i]].attr);
    i64 v = x.value();
    for (int round = 0, better = 1; better && round < 16; ++round) {
      better = 0;
      for (int i = 0; i < nt; ++i) {
        const item* const r = L_.begin(i);
        x.give(r[pick[i]].attr);
        for (int c = 0; c != L_.finish(i) - r; ++c)
          if (const i64 y = x.value_with(r[c].attr); y > v) v = y, pick[i] = c, better = 1;
        x.take(r[pick[i]].attr);
      }
    }
    if (v <= ans_) return;
    ans_ = v, ans_pattern_ = -1;
    for (int p = 0; p < 8; ++p) {
      bool in = true;
      for (int j = 0; j < 4; ++j) in = in && sign_patterns[p][j] * x.v[j] > 0;
      if (in) ans_pattern_ = p;
    }
  }

  // The w-best choice of pattern p's staged root (its levels of one candidate fixed), improved;
  // pick is room for one index per level of L.
  void first_answer(int p, int* pick) {
    const sign_store& st = sign_st[p];
    int best[W];
    double X[4], b;
    weighted(0, st.u, st.w, X, &b, best);
    for (int i = 0; i < L_.nt; ++i) pick[i] = fixed_[i];
    for (int d = 0; d < st.m; ++d) pick[st.level[d]] = st.c[std::size_t(st.beg[d] + best[d])].orig;
    improve(pick);
  }

  // The subtree at depth d of the current pattern on the totals x (in its direction), with the
  // parent's weights pw.
  void dfs(int d, i64 (&x)[4], const double (&pw)[4]) {
    const sign_store& st = *st_;
    const sign_cand* const c = st.c.data() + st.beg[d];
    const int n = st.beg[d + 1] - st.beg[d];
    if (d == st.m - 1) {  // the last depth: value each candidate on the totals
      for (int r = 0; r < n; ++r)
        ans_ = std::max(
            ans_, product(x[0] + c[r].y[0], x[1] + c[r].y[1], x[2] + c[r].y[2], x[3] + c[r].y[3]));
      return;
    }
    if (d > 0 && sign_seen.repeat(d, x)) return;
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

  int ans_pattern_ = -1;     // the sign pattern of the totals of the choice worth ans_, or -1
  i64 mn_[W][4], mx_[W][4];  // per level of L: least and largest attribute j
  int fixed_[W];             // per level of L: its one candidate in the staged pattern, or -1
  std::vector<sign_cand> scratch_;  // staging room
};

// The branch and bound of prune.hpp gives up after this many bounded nodes, and the case goes
// to sign_search: on cases of one sign pattern and few levels prune.hpp's bounds, of fixed
// weights and O(1) a node, finish first; where the totals' signs trade off across many levels
// they stall, and the patterns' refitted bounds take over.
constexpr i64 signs_after = 4096;

// Whether the search takes the sign-pattern route for L on s, given fits(L, s): when no
// attribute is the least 64-bit integer (whose negation, in a pattern's direction, would not
// exist).
inline bool signs_apply(levels& L, const totals&) {
  for (const item& r : L.c)
    for (i64 a : r.attr)
      if (a == INT64_MIN) return false;
  return true;
}

// The route's entry: walk's answer for L on s, by sign_search, floor being the value of a
// choice or 0 (the best that a search given up found). Needs L.nt >= 1, at least prune_from
// choices, fits(L, s) and signs_apply(L, s).
inline i64 by_signs(levels& L, totals s, i64 floor) { return sign_search(L, s, floor).run(); }

}  // namespace typed_pick::detail
