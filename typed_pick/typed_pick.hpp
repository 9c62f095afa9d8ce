// What the three typed-item programs share: the instance format (T; per case n, k and n items of
// a type and four signed 64-bit attributes, all through read), the types that take part, the item
// record and its ranking score, the four running totals and the value of a choice, all in
// two's-complement arithmetic modulo 2^64 (done unsigned, so wrapping is defined), the per-type
// buckets, and the depth-first search over levels of candidates that all three programs run: on
// cases where nothing can wrap, a branch and bound that skips only subtrees proven unable to
// raise the answer (in double precision where every value is exact), so it prints what the full
// search prints.
#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/input.hpp"
#include "common/output.hpp"
#include "common/wrap.hpp"

namespace typed_pick {

using i64 = std::int64_t;

constexpr int W = 51;                   // stored types 0..50
constexpr i64 empty_value = 100000000;  // value of the empty choice, 100^4

using wrap::add, wrap::sub, wrap::mul;

// The highest type that takes part in a case with this k: types 1..last_type(k) are searched,
// type 0 and types above it never are.
constexpr int last_type(int k) { return std::min(k, W - 1); }

// Value of a choice with totals a, b, c, d: their product, left to right, wrapping.
constexpr i64 product(i64 a, i64 b, i64 c, i64 d) { return mul(mul(mul(a, b), c), d); }

// An item with its ranking score, as the pruned search holds its candidates and sort_row sorts
// long rows: "less" means the higher score, so sorting puts the best-ranked item first.
struct item {
  i64 attr[4];
  i64 score;
  friend bool operator<(const item& a, const item& b) { return a.score > b.score; }
};

// An item of the plain and ranked programs as their buckets file it: the attributes alone.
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

// Sorts row[0, c) best score first, leaving it exactly as std::sort leaves the items with their
// scores (an item's score is computed from its attributes, so a record needs no room for it).
// Up to 16 items std::sort is an insertion sort, which is stable, so the arrangement is the one
// stable order: item i goes to the number of items of a higher score plus those of an equal
// score before it (tests/typed_pick compares the two on rows with ties). Longer rows are copied
// with their scores, go through std::sort and are copied back. O(c^2) up to 16 items, else
// O(c log c).
inline void sort_row(item4* row, int c) {
  if (c > 16) {
    static std::vector<item> sorted;  // kept from call to call
    sorted.resize(std::size_t(c));
    for (int i = 0; i < c; ++i) {
      const i64(&a)[4] = row[i].attr;
      sorted[std::size_t(i)] = {{a[0], a[1], a[2], a[3]}, score(a)};
    }
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < c; ++i) std::copy_n(sorted[std::size_t(i)].attr, 4, row[i].attr);
    return;
  }
  i64 s[16];
  int to[16] = {};
  for (int i = 0; i < c; ++i) s[i] = score(row[i].attr);
  for (int i = 0; i < c; ++i)
    for (int j = i + 1; j < c; ++j) {
      const int later_first = s[j] > s[i];
      to[i] += later_first, to[j] += 1 - later_first;
    }
  item4 tmp[16];
  for (int i = 0; i < c; ++i) tmp[to[i]] = row[i];
  std::copy(tmp, tmp + c, row);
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

  // The slot that the next item of type t goes to (spare for a type outside 0..50).
  R& slot(int t) {
    if (t < 0 || t >= W) return spare;
    if (std::size_t(sz[t]) == v[t].size()) v[t].emplace_back();
    return v[t][sz[t]++];
  }

  // Empties every row and files the next n items in input order. Stops at end of input: every
  // later item would read as type 0, which is never searched, so nothing needs filing.
  // O(n + digits).
  void fill(int n) {
    std::fill(sz, sz + W, 0);
    for (int i = 0; i < n; ++i) {
      int t;
      i64 a, b, c, d;  // scalars, so they stay in registers on their way to the slot
      if (io::in.window(t, a, b, c, d)) {  // the whole item at once
        R& r = slot(t);
        r.attr[0] = a, r.attr[1] = b, r.attr[2] = c, r.attr[3] = d;
        continue;
      }
      // One number at a time: the type decides the slot before its attributes are read, so an
      // item cut short by end of input keeps the slot's leftovers in its unread attributes.
      if (!read(t)) return;
      R& r = slot(t);
      if (!read(r.attr[0], r.attr[1], r.attr[2], r.attr[3])) return;
    }
  }
};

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

// walk's answer by branch and bound. Needs L.nt >= 1 and fits(L, s), so that every value below
// is the exact integer. Reorders each level best score first and the levels widest first (the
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
inline i64 pruned(levels& L, totals s) {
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
    if (bound[d] && hopeless(d)) return;
    for (; r != e; ++r) {
      s.take(r->attr);
      self(self, d + 1);
      s.give(r->attr);
    }
  };
  dfs(dfs, 0);
  return ans;
}

// The exact walk: every choice valued in double precision, which is exact when the totals are
// small enough (see exact). Its storage holds each level's candidates as doubles, coordinate j
// of candidate r of level i at d[j][off + r] (off the level's offset), each level padded to an
// even count with a copy of its first candidate (a copy leaves the largest value as it is), and
// the weighted sum of each candidate's attributes at wa[off + r]; and, for the walks without
// bounds, the tables of exact_all.
constexpr double exact_attr = 0x1p40;  // largest magnitude of an attribute or a start total
constexpr double exact_max = 0x1p53;   // every integer of smaller magnitude is a double
constexpr int exact_cap = int(exact_below) + 2 * W;  // fewer than exact_below + W candidates
constexpr int exact_small = 128;  // up to this many choices every one is valued, without bounds
struct exact_store {
  alignas(16) double d[4][exact_cap];
  alignas(16) double wa[exact_cap];
  alignas(16) double p[4][2 * exact_small];  // sums of the candidates of the last two levels
  double h[exact_small / 2][4];              // the totals of each choice of the other levels
};
inline exact_store xs;

// Largest of best and the values of the totals x + (v0[i], v1[i], v2[i], v3[i]) over i in
// [0, n), n even. Needs every such value, and the products of its first two and last two
// totals, exact.
inline double exact_row(const double (&x)[4], const double* v0, const double* v1, const double* v2,
                        const double* v3, int n, double best) {
#if defined(__SSE2__)
  const __m128d x0 = _mm_set1_pd(x[0]), x1 = _mm_set1_pd(x[1]);
  const __m128d x2 = _mm_set1_pd(x[2]), x3 = _mm_set1_pd(x[3]);
  auto value = [&](int i) {
    const __m128d a =
        _mm_mul_pd(_mm_add_pd(x0, _mm_load_pd(v0 + i)), _mm_add_pd(x1, _mm_load_pd(v1 + i)));
    const __m128d b =
        _mm_mul_pd(_mm_add_pd(x2, _mm_load_pd(v2 + i)), _mm_add_pd(x3, _mm_load_pd(v3 + i)));
    return _mm_mul_pd(a, b);
  };
  __m128d b0 = _mm_set1_pd(best);
  for (int i = 0; i < n; i += 2) b0 = _mm_max_pd(b0, value(i));
  return std::max(_mm_cvtsd_f64(b0), _mm_cvtsd_f64(_mm_unpackhi_pd(b0, b0)));
#else
  for (int i = 0; i < n; ++i)
    best = std::max(best, (x[0] + v0[i]) * (x[1] + v1[i]) * ((x[2] + v2[i]) * (x[3] + v3[i])));
  return best;
#endif
}

// The largest value, or 0 when all are negative, of every choice of one candidate per level
// multi[0 .. q - 1] (q >= 1, at most exact_small choices; levels staged as exact describes,
// level i holding cnt[i] candidates from off[i]) on the totals x, all of them exact. The last
// two levels are combined into a table of their sums (in xs.p; of an even count, the last level
// being padded), the others into a table of totals (xs.h), and every pair of entries is valued.
// O(choices).
inline double exact_all(const int* cnt, const int* off, const int* multi, int q,
                        const double (&x)[4]) {
  const double* v[4];
  int n;  // entries of the table of sums, even
  if (q == 1) {
    for (int j = 0; j < 4; ++j) v[j] = xs.d[j] + off[multi[0]];
    n = off[multi[0] + 1] - off[multi[0]];
  } else {
    const int ia = multi[q - 2], ib = multi[q - 1], nb = off[ib + 1] - off[ib];
    n = 0;
    const double* const b0 = xs.d[0] + off[ib];
    const double* const b1 = xs.d[1] + off[ib];
    const double* const b2 = xs.d[2] + off[ib];
    const double* const b3 = xs.d[3] + off[ib];
    for (int a = off[ia]; a != off[ia] + cnt[ia]; ++a, n += nb) {
#if defined(__SSE2__)
      const __m128d a0 = _mm_set1_pd(xs.d[0][a]), a1 = _mm_set1_pd(xs.d[1][a]);
      const __m128d a2 = _mm_set1_pd(xs.d[2][a]), a3 = _mm_set1_pd(xs.d[3][a]);
      for (int r = 0; r < nb; r += 2) {
        _mm_store_pd(xs.p[0] + n + r, _mm_add_pd(a0, _mm_load_pd(b0 + r)));
        _mm_store_pd(xs.p[1] + n + r, _mm_add_pd(a1, _mm_load_pd(b1 + r)));
        _mm_store_pd(xs.p[2] + n + r, _mm_add_pd(a2, _mm_load_pd(b2 + r)));
        _mm_store_pd(xs.p[3] + n + r, _mm_add_pd(a3, _mm_load_pd(b3 + r)));
      }
#else
      for (int r = 0; r < nb; ++r) {
        xs.p[0][n + r] = xs.d[0][a] + b0[r], xs.p[1][n + r] = xs.d[1][a] + b1[r];
        xs.p[2][n + r] = xs.d[2][a] + b2[r], xs.p[3][n + r] = xs.d[3][a] + b3[r];
      }
#endif
    }
    for (int j = 0; j < 4; ++j) v[j] = xs.p[j];
  }
  int h = 1;  // entries of the table of totals
  for (int j = 0; j < 4; ++j) xs.h[0][j] = x[j];
  for (int l = 0; l < q - 2; ++l) {
    const int o = off[multi[l]], c = cnt[multi[l]];
    for (int e = h - 1; e >= 0; --e) {  // entry e becomes entries e c .. e c + c - 1
      const double y[4] = {xs.h[e][0], xs.h[e][1], xs.h[e][2], xs.h[e][3]};
      for (int r = c - 1; r >= 0; --r)
        for (int j = 0; j < 4; ++j) xs.h[e * c + r][j] = y[j] + xs.d[j][o + r];
    }
    h *= c;
  }
  double best = 0;
  for (int e = 0; e < h; ++e) best = exact_row(xs.h[e], v[0], v[1], v[2], v[3], n, best);
  return best;
}

// walk's answer, valued in double precision, into *ans when the following holds, else false
// (*ans untouched): every attribute and every s_j lies in [-2^40, 2^40), and
// M_0 M_1 M_2 M_3 < 2^53, where M_j is the largest of |lo_j|, |hi_j| and 1, and total j of every
// choice lies in [lo_j, hi_j] (s_j plus the sum over the levels of their least, resp. largest,
// attribute j). Needs nt >= 1 and fewer than exact_below choices.
// Exact: every partial total formed is an integer of magnitude < 2^46, and every total one of
// magnitude <= M_j; a product of two totals or of four, and the products of neg below, has
// magnitude <= M_0 M_1 M_2 M_3 (each M_j >= 1). So every such sum and product is an integer of
// magnitude < 2^53, hence a double, and comes out without rounding: each value is the integer
// that walk computes (its wrapping arithmetic wraps nothing here), and so is the largest. (The
// test of M is computed in double too: a product that reaches 2^53 can round, but only to a
// value >= 2^53, so the test never passes wrongly.)
// Levels of one candidate are added to s first. With at most exact_small choices left, every
// one is valued (exact_all). Otherwise the other levels are walked depth first, a whole row of
// the last one valued at a time, starting with the candidates of the largest weighted sum, and a
// candidate's subtree is skipped when two bounds show that none of its choices beats the best
// so far:
// - the weighted bound of pruned, here with weights w_j = 1 / c_j, c the centre of [lo, hi]
//   (when every c_j is positive; else nothing is skipped): a choice whose four totals x_j are
//   positive is worth at most (sum_j w_j x_j / 4)^4 / prod_j w_j, and sum_j w_j x_j is at most
//   the weighted sum of the totals so far plus, per level still to choose, its largest weighted
//   sum;
// - neg, for the choices with two or four negative totals; the others, with a total of 0 or
//   with one or three negative ones, are worth <= 0.
//   The weighted sums are rounded, each operation by at most 2^-53 of a partial sum, whose
//   magnitude is at most A = sum_j w_j (|x_j| + 2 m_j), x the totals once the levels of one
//   candidate are added and m_j the sum over the other levels of their largest |attribute j|,
//   over fewer than 300 operations: err = 1e-12 A covers them all, and the factor 1 + 1e-9 the
//   few roundings of the weights and of the last products; so a skipped subtree cannot raise
//   the answer.
// Cost: one product per choice valued, plus O(candidates).
template <class R>
bool exact(const R* const* row, const int* cnt, int nt, totals s, i64* ans) {
  double lo[4], hi[4], x[4], mag[4] = {};  // mag: the m_j above
  for (int j = 0; j < 4; ++j) {
    x[j] = lo[j] = hi[j] = double(s.v[j]);
    if (lo[j] < -exact_attr || lo[j] >= exact_attr) return false;
  }
  int off[W + 1], multi[W], q = 0;
  off[0] = 0;
#if defined(__SSE2__)
  __m128i range = _mm_setzero_si128();
#endif
  for (int i = 0; i < nt; ++i) {
    const int o = off[i], c = cnt[i];
    double mn[4], mx[4];
#if defined(__SSE2__)
    // a + 2^40 is below 2^41 exactly when a lies in [-2^40, 2^40); its high bits are gathered in
    // range. Adding the bits of 1.5 * 2^52 to an integer of magnitude < 2^51 gives the bits of
    // the double 1.5 * 2^52 + a, so subtracting that constant converts exactly.
    const __m128i bias = _mm_set1_epi64x(i64(1) << 40);
    const __m128i magic = _mm_set1_epi64x(0x4338000000000000 - (i64(1) << 40));
    const __m128d big = _mm_set1_pd(0x1.8p52);
    __m128d mn01 = _mm_set1_pd(HUGE_VAL), mn23 = mn01, mx01 = _mm_set1_pd(-HUGE_VAL), mx23 = mx01;
    for (int r = 0; r < c; ++r) {
      const __m128i* const a = reinterpret_cast<const __m128i*>(row[i][r].attr);
      const __m128i u01 = _mm_add_epi64(_mm_loadu_si128(a), bias);
      const __m128i u23 = _mm_add_epi64(_mm_loadu_si128(a + 1), bias);
      range = _mm_or_si128(range, _mm_or_si128(u01, u23));
      const __m128d d01 = _mm_sub_pd(_mm_castsi128_pd(_mm_add_epi64(u01, magic)), big);
      const __m128d d23 = _mm_sub_pd(_mm_castsi128_pd(_mm_add_epi64(u23, magic)), big);
      _mm_storel_pd(xs.d[0] + o + r, d01), _mm_storeh_pd(xs.d[1] + o + r, d01);
      _mm_storel_pd(xs.d[2] + o + r, d23), _mm_storeh_pd(xs.d[3] + o + r, d23);
      mn01 = _mm_min_pd(mn01, d01), mn23 = _mm_min_pd(mn23, d23);
      mx01 = _mm_max_pd(mx01, d01), mx23 = _mm_max_pd(mx23, d23);
    }
    _mm_storeu_pd(mn, mn01), _mm_storeu_pd(mn + 2, mn23);
    _mm_storeu_pd(mx, mx01), _mm_storeu_pd(mx + 2, mx23);
    for (int j = 0; j < 4; ++j) lo[j] += mn[j], hi[j] += mx[j];
#else
    for (int j = 0; j < 4; ++j) mn[j] = mx[j] = xs.d[j][o] = double(row[i][0].attr[j]);
    for (int r = 1; r < c; ++r)
      for (int j = 0; j < 4; ++j) {
        const double v = xs.d[j][o + r] = double(row[i][r].attr[j]);
        mn[j] = std::min(mn[j], v), mx[j] = std::max(mx[j], v);
      }
    for (int j = 0; j < 4; ++j) {
      if (mn[j] < -exact_attr || mx[j] >= exact_attr) return false;
      lo[j] += mn[j], hi[j] += mx[j];
    }
#endif
    if (c % 2 != 0)
      for (int j = 0; j < 4; ++j) xs.d[j][o + c] = xs.d[j][o];
    off[i + 1] = o + c + c % 2;
    if (c > 1) {
      for (int j = 0; j < 4; ++j) mag[j] += std::max(-mn[j], mx[j]);
      multi[q++] = i;
    } else {
      for (int j = 0; j < 4; ++j) x[j] += xs.d[j][o];
    }
  }
#if defined(__SSE2__)
  const __m128i high = _mm_srli_epi64(range, 41);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) != 0xffff) return false;
#endif
  double m = 1;
  for (int j = 0; j < 4; ++j) m *= std::max({-lo[j], hi[j], 1.0});
  if (!(m < exact_max)) return false;
  if (q == 0) {
    *ans = std::max(i64(0), i64(x[0] * x[1] * (x[2] * x[3])));
    return true;
  }
  int n = 1;
  for (int l = 0; l < q; ++l) n *= cnt[multi[l]];
  if (n <= exact_small) {
    *ans = i64(exact_all(cnt, off, multi, q, x));
    return true;
  }

  // The weights; each candidate's weighted sum; per level (by position in multi) a candidate of
  // the largest one (top), and the sum over this and the later levels of the largest (g).
  double c[4], w[4], wp = 1, wx = 0, err = 0, g[W + 1];
  for (int j = 0; j < 4; ++j) c[j] = (lo[j] + hi[j]) / 2;
  const bool weighted = c[0] > 0 && c[1] > 0 && c[2] > 0 && c[3] > 0;
  int top[W];  // per level, a candidate of the largest weighted sum
  g[q] = 0;
  std::fill(top, top + q, 0);
  if (weighted) {
    for (int j = 0; j < 4; ++j)
      w[j] = 1 / c[j], wp *= c[j], wx += w[j] * x[j], err += w[j] * (std::abs(x[j]) + 2 * mag[j]);
    for (int l = q - 1; l >= 0; --l) {
      const int o = off[multi[l]], e = off[multi[l] + 1];
#if defined(__SSE2__)
      const __m128d w0 = _mm_set1_pd(w[0]), w1 = _mm_set1_pd(w[1]);
      const __m128d w2 = _mm_set1_pd(w[2]), w3 = _mm_set1_pd(w[3]);
      __m128d gv = _mm_set1_pd(-HUGE_VAL), gi = _mm_setzero_pd(), ri = _mm_set_pd(1, 0);
      for (int r = o; r < e; r += 2, ri = _mm_add_pd(ri, _mm_set1_pd(2))) {
        const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(w0, _mm_load_pd(xs.d[0] + r)),
                                                _mm_mul_pd(w1, _mm_load_pd(xs.d[1] + r))),
                                     _mm_add_pd(_mm_mul_pd(w2, _mm_load_pd(xs.d[2] + r)),
                                                _mm_mul_pd(w3, _mm_load_pd(xs.d[3] + r))));
        _mm_store_pd(xs.wa + r, v);
        const __m128d up = _mm_cmpgt_pd(v, gv);
        gv = _mm_max_pd(gv, v), gi = _mm_or_pd(_mm_and_pd(up, ri), _mm_andnot_pd(up, gi));
      }
      const double g0 = _mm_cvtsd_f64(gv), g1 = _mm_cvtsd_f64(_mm_unpackhi_pd(gv, gv));
      const double gm = std::max(g0, g1);
      top[l] = int(g1 > g0 ? _mm_cvtsd_f64(_mm_unpackhi_pd(gi, gi)) : _mm_cvtsd_f64(gi));
#else
      double gm = -HUGE_VAL;
      for (int r = o; r < e; ++r) {
        const double v = xs.wa[r] =
            w[0] * xs.d[0][r] + w[1] * xs.d[1][r] + (w[2] * xs.d[2][r] + w[3] * xs.d[3][r]);
        if (v > gm) gm = v, top[l] = r - o;
      }
#endif
      g[l] = g[l + 1] + gm;
    }
    err *= 1e-12;
  } else {  // no bounds: theta stays < 0, and the sums tested against it are 0
    std::fill(g, g + q, 0.0);
    std::fill(xs.wa, xs.wa + off[nt], 0.0);
  }
  // neg bounds the value of every choice with two or four negative totals: those of a and b
  // negative give at most lo_a lo_b max(hi_c, 0) max(hi_d, 0), all four at most the product of
  // the lo_j.
  double ln[4], hp[4];
  for (int j = 0; j < 4; ++j) ln[j] = std::min(lo[j], 0.0), hp[j] = std::max(hi[j], 0.0);
  const double neg = std::max({ln[0] * ln[1] * (hp[2] * hp[3]), ln[0] * ln[2] * (hp[1] * hp[3]),
                               ln[0] * ln[3] * (hp[1] * hp[2]), ln[1] * ln[2] * (hp[0] * hp[3]),
                               ln[1] * ln[3] * (hp[0] * hp[2]), ln[2] * ln[3] * (hp[0] * hp[1]),
                               ln[0] * ln[1] * (ln[2] * ln[3])});

  // A subtree whose weighted sums total t (err included) is skipped when max(t, 0)^4 <= theta,
  // that is when (max(t, 0) / 4)^4 wp (1 + 1e-9) <= best (up to a few roundings more, inside
  // the factor) and neg <= best; theta < 0, which skips nothing, while neg > best or without
  // weights. wp is prod_j c_j, 1 / prod_j w_j up to rounding.
  const double scale = weighted ? 256 / (wp * (1 + 1e-9)) : 0;
  double best = 0, theta = weighted && neg <= 0 ? 0 : -1;
  auto raise = [&](double v) {
    if (v <= best) return;
    best = v;
    if (weighted && neg <= best) theta = best * scale;
  };
  // The row of the last level on the totals y.
  auto last = [&](const double (&y)[4]) {
    const int i = multi[q - 1], o = off[i];
    raise(exact_row(y, xs.d[0] + o, xs.d[1] + o, xs.d[2] + o, xs.d[3] + o, off[i + 1] - o, best));
  };
  if (weighted && q > 1) {  // first the choice of the largest weighted sums, for a good best
    double y[4] = {x[0], x[1], x[2], x[3]};
    for (int l = 0; l < q - 1; ++l)
      for (int j = 0; j < 4; ++j) y[j] += xs.d[j][off[multi[l]] + top[l]];
    last(y);
  }
  // The subtree below level l < q - 1 (by position in multi) on the totals y, of weighted sum
  // wy; a candidate r is tried unless its subtree's weighted sums, wy + wa[r] + g[l + 1], allow
  // it to be skipped.
  auto hopeful = [&](double t) {
    const double u = std::max(t, 0.0), u2 = u * u;
    return u2 * u2 > theta;
  };
  auto dfs = [&](auto& self, int l, const double (&y)[4], double wy) -> void {
    const int i = multi[l], o = off[i], e = o + cnt[i];
    const double base = wy + g[l + 1] + err;
    auto child = [&](int r) {
      const double z[4] = {y[0] + xs.d[0][r], y[1] + xs.d[1][r], y[2] + xs.d[2][r],
                           y[3] + xs.d[3][r]};
      if (l == q - 2)
        last(z);
      else
        self(self, l + 1, z, wy + xs.wa[r]);
    };
#if defined(__SSE2__)
    {  // most candidates fail the test: a mask of those that pass, two at a time, then a visit
       // per set bit that tests again, since a child visited before may have raised theta
      const __m128d bv = _mm_set1_pd(base), th = _mm_set1_pd(theta);
      for (int c0 = o; c0 < e; c0 += 64) {
        const int ce = std::min(e, c0 + 64);
        std::uint64_t bits = 0;
        for (int r = c0; r < ce; r += 2) {
          const __m128d u = _mm_max_pd(_mm_add_pd(bv, _mm_load_pd(xs.wa + r)), _mm_setzero_pd());
          const __m128d u2 = _mm_mul_pd(u, u);
          bits |= std::uint64_t(_mm_movemask_pd(_mm_cmpgt_pd(_mm_mul_pd(u2, u2), th))) << (r - c0);
        }
        if (ce - c0 < 64) bits &= (std::uint64_t(1) << (ce - c0)) - 1;
        for (; bits; bits &= bits - 1) {
          const int r = c0 + __builtin_ctzll(bits);
          if (hopeful(base + xs.wa[r])) child(r);
        }
      }
      return;
    }
#endif
    for (int r = o; r < e; ++r)
      if (hopeful(base + xs.wa[r])) child(r);
  };
  if (q > 1)
    dfs(dfs, 0, x, wx);
  else
    last(x);
  *ans = i64(best);
  return true;
}

}  // namespace detail

// Largest value over every choice of one candidate per level, on top of the totals s, or 0 when
// all are negative (with no level: the value of s, floored at 0). Level i is row[i][0, cnt[i]),
// cnt[i] >= 1, records with an attr[4] member, read in place. Depth <= 51.
// With fewer than exact_below choices, exact returns the same value in double precision, having
// valued the choices it could not rule out, when the totals are small enough. Otherwise the
// levels are copied into L: with fewer than prune_from choices walk values every one in 64-bit
// integers; with more, when fits shows that nothing wraps, pruned returns the same value having
// valued only the choices it could not rule out (L's levels are left reordered), and else walk
// values every choice. Cost: one product per choice valued.
template <class R>
i64 search(const R* const* row, const int* cnt, int nt, totals s, levels& L) {
  if (nt == 0) return std::max(i64(0), s.value());
  i64 n = 1;
  for (int i = 0; i < nt && n < detail::exact_below; ++i) n *= cnt[i];
  if (i64 ans; n < detail::exact_below && detail::exact(row, cnt, nt, s, &ans)) return ans;
  L.clear();
  for (int i = 0; i < nt; ++i) L.add(row[i], row[i] + cnt[i]);
  if (n >= detail::prune_from && detail::fits(L, s)) return detail::pruned(L, s);
  return detail::walk(L, s);
}

// The search of the bucket programs: one level per non-empty type 1..last_type(k) of b, holding
// the first P::candidates(row, c) slots of its row (c its item count; the policy may reorder the
// row first). Returns search's answer from totals of 100 each; the empty choice (k <= 0 or every
// type empty) gives 100000000. Cost: the policy's, plus search's.
template <class P, class R>
i64 best(buckets<R>& b, int k, levels& L) {
  const R* row[W];
  int cnt[W], nt = 0;
  for (int t = 1; t <= last_type(k); ++t)
    if (b.sz[t] > 0) row[nt] = b.v[t].data(), cnt[nt++] = P::candidates(b.v[t].data(), b.sz[t]);
  return search(row, cnt, nt, totals{}, L);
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
