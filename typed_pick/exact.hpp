// The double-precision route of the shared search: below exact_below choices, when every
// total and product of a case is an integer below 2^53 in magnitude, every choice that two
// bounds cannot rule out is valued in double, which is exact there, so it prints what walk
// prints. Cost: one product per choice valued, plus O(candidates). Checked by
// tests/typed_pick/routes_test.cpp (each rule, with the totals on both sides of 2^53, on every
// kernel set in process) and prune_test.cpp's shallow cases against the wrapping brute force.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "typed_pick/exact_rows.hpp"

namespace typed_pick::detail {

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
// one is valued: by the kernel set's all3 on at most three levels (the bucket programs' cases),
// else by exact_all. Otherwise the other levels are walked depth first, a whole row of
// the last one valued at a time, at each level the candidate of the largest weighted sum first,
// and a candidate's subtree is skipped when two bounds show that none of its choices beats the
// best so far:
// - the weighted bound of pruned, here with weights w_j = 1 / s_j (when every s_j is positive and
//   they differ, else 1), so that each candidate's weighted sum is formed as it is staged: a choice
//   whose four totals x_j are positive is worth at most (sum_j w_j x_j / 4)^4 / prod_j w_j, and
//   sum_j w_j x_j is at most the weighted sum of the totals so far plus, per level still to choose,
//   its largest weighted sum;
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
  const exact_kernels& K = *exact_k;
  level_sums t;  // the boxes of the staged levels, summed, and the m_j above as mag
  double x[4], lo[4], hi[4];
  for (int j = 0; j < 4; ++j) {
    x[j] = double(s.v[j]);
    if (x[j] < -exact_attr || x[j] >= exact_attr) return false;
  }
  // The weights of the weighted bound, fixed before the levels are staged so that each
  // candidate's weighted sum is formed in the same pass: w_j = 1 / s_j when every s_j is
  // positive, else 1 (any positive weights give a valid bound; scaling them all alike changes
  // nothing).
  // Equal start totals (the bucket programs' 100s) take w = 1, the same bound without a division.
  const bool by_start = x[0] > 0 && x[1] > 0 && x[2] > 0 && x[3] > 0 &&
                        !(x[0] == x[1] && x[1] == x[2] && x[2] == x[3]);
  double w[4];
  for (int j = 0; j < 4; ++j) w[j] = by_start ? 1 / x[j] : 1;
  // The levels of two or more candidates, by position l: staged from off[l], cnt[l] candidates
  // padded to np[l] slots, top[l] one of the largest weighted sum gm[l].
  int off[W], num[W], np[W], q = 0, top[W];
  double gm[W];
  const char* at[W];
  for (int i = 0, o = 0; i < nt; ++i) {
    const int c = cnt[i];
    if (c == 1) {  // added to the start totals
      for (int j = 0; j < 4; ++j) {
        const i64 a = row[i][0].attr[j];
        if (a < -i64(exact_attr) || a >= i64(exact_attr)) return false;
        x[j] += double(a);
      }
      continue;
    }
    at[q] = reinterpret_cast<const char*>(&row[i][0].attr[0]);
    off[q] = o, num[q] = c, np[q] = (c + K.pad - 1) & -K.pad;
    o += np[q++];
  }
  int n = 1;  // the choices; above exact_small they are bounded, which needs the weighted sums
  for (int l = 0; l < q; ++l) n *= num[l];
  if (!K.stage(at, sizeof(R), num, off, q, w, n > exact_small, &t, gm, top)) return false;
  // lo and hi: the start totals plus the staged boxes (integers below 2^46 in magnitude, so the
  // order of the additions changes nothing). The kernels write t without reading it: a 32-byte
  // load of sums stored here a double at a time would wait for all four stores to reach the
  // cache, which no store forwards.
  const double(&mag)[4] = t.mag;
  for (int j = 0; j < 4; ++j) lo[j] = x[j] + t.lo[j], hi[j] = x[j] + t.hi[j];
  if (!products_exact(lo, hi)) return false;
  if (q == 0) {
    *ans = std::max(i64(0), i64(x[0] * x[1] * (x[2] * x[3])));
    return true;
  }
  if (n <= exact_small) {
    *ans = i64(q <= 3 ? K.all3(x, off, num, np, q) : exact_all(K, off, num, np, q, x));
    return true;
  }

  // The bound's terms: w . x, the error allowance, and per level by position the sum over this
  // and the later levels of their largest weighted sums (g).
  double wp = 1, wx = 0, err = 0, g[W + 1];
  for (int j = 0; j < 4; ++j) wx += w[j] * x[j], err += w[j] * (std::abs(x[j]) + 2 * mag[j]);
  if (by_start)
    for (int j = 0; j < 4; ++j) wp /= w[j];
  err *= 1e-12;
  g[q] = 0;
  for (int l = q - 1; l >= 0; --l) g[l] = g[l + 1] + gm[l];
  // neg bounds the value of every choice with two or four negative totals: those of a and b
  // negative give at most lo_a lo_b max(hi_c, 0) max(hi_d, 0), all four at most the product of
  // the lo_j.
  // No total below 0 (the bucket programs' usual case) makes every term 0.
  double neg = 0;
  if (lo[0] < 0 || lo[1] < 0 || lo[2] < 0 || lo[3] < 0) {
    double ln[4], hp[4];
    for (int j = 0; j < 4; ++j) ln[j] = std::min(lo[j], 0.0), hp[j] = std::max(hi[j], 0.0);
    neg = std::max({ln[0] * ln[1] * (hp[2] * hp[3]), ln[0] * ln[2] * (hp[1] * hp[3]),
                    ln[0] * ln[3] * (hp[1] * hp[2]), ln[1] * ln[2] * (hp[0] * hp[3]),
                    ln[1] * ln[3] * (hp[0] * hp[2]), ln[2] * ln[3] * (hp[0] * hp[1]),
                    ln[0] * ln[1] * (ln[2] * ln[3])});
  }

  // A subtree whose weighted sums total t (err included) is skipped when max(t, 0)^4 <= theta,
  // that is when (max(t, 0) / 4)^4 wp (1 + 1e-9) <= best (up to a few roundings more, inside
  // the factor) and neg <= best; theta < 0, which skips nothing, while neg > best. wp is
  // 1 / prod_j w_j up to rounding.
  const double scale = by_start ? 256 / (wp * (1 + 1e-9)) : 256 / (1 + 1e-9);  // wp = 1 else
  const bound_in in{{x[0], x[1], x[2], x[3]}, wx, err, neg, scale, g, off, num, np, top, q};
  if ((q == 2 || q == 3) && K.bound3) {  // the walk below, in the kernel set's lanes
    *ans = i64(K.bound3(in));
    return true;
  }
  bound_state st(in);
  // The row of the last level on the totals y.
  const int ol = off[q - 1], nl = np[q - 1];
  auto last = [&](const double(&y)[4]) {
    raise_to(st, in,
             K.row(y, 1, xs.d[0] + ol, xs.d[1] + ol, xs.d[2] + ol, xs.d[3] + ol, nl, st.best));
  };
  // The subtree below level l < q - 1 on the totals y, of weighted sum wy; a candidate r is
  // tried unless its subtree's weighted sums, wy + wa[r] + g[l + 1], allow it to be skipped.
  // The level's candidate of the largest weighted sum is tried first, for a good best early
  // (the first descent takes that candidate on every level); then most candidates fail the
  // test: a mask of those that pass, then a visit per set bit that tests again, since a child
  // visited before may have raised theta.
  auto dfs = [&](auto& self, int l, const double(&y)[4], double wy) -> void {
    const int o = off[l], e = o + num[l], t = o + top[l];
    const double base = wy + g[l + 1] + err;
    auto child = [&](int r) {
      const double z[4] = {y[0] + xs.d[0][r], y[1] + xs.d[1][r], y[2] + xs.d[2][r],
                           y[3] + xs.d[3][r]};
      if (l == q - 2)
        last(z);
      else
        self(self, l + 1, z, wy + xs.wa[r]);
    };
    if (hopeful(base + xs.wa[t], st.theta)) child(t);
    for (int c0 = o; c0 < e; c0 += 64) {
      std::uint64_t bits = K.pass(base, st.theta, xs.wa + c0, std::min(e - c0, 64));
      if (unsigned(t - c0) < 64) bits &= ~(std::uint64_t(1) << (t - c0));
      for (; bits; bits &= bits - 1) {
        const int r = c0 + __builtin_ctzll(bits);
        if (hopeful(base + xs.wa[r], st.theta)) child(r);
      }
    }
  };
  if (q > 1)
    dfs(dfs, 0, x, wx);
  else
    last(x);
  *ans = i64(st.best);
  return true;
}

}  // namespace typed_pick::detail
