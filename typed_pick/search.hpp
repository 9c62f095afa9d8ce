// The entry point of the shared search, and the search of the bucket programs: picks the route
// for a case (small3 for the smallest, exact below exact_below choices when the totals are small
// enough, walk below prune_from, pruned when nothing can wrap, handing over to the sign-pattern
// search where it gives up, walk otherwise), each printing the largest value over every choice of
// one candidate per level, floored at 0. Cost: the route's. Checked by
// tests/typed_pick/routes_test.cpp, which builds each rule's case for each route.
#pragma once
#include <algorithm>

#include "typed_pick/exact.hpp"
#include "typed_pick/prune.hpp"
#include "typed_pick/signs.hpp"
#include "typed_pick/small3.hpp"
#include "typed_pick/walk.hpp"

namespace typed_pick {

// Largest value over every choice of one candidate per level, on top of the totals s, or 0 when
// all are negative (with no level: the value of s, floored at 0). Level i is row[i][0, cnt[i]),
// cnt[i] >= 1, records with an attr[4] member, read in place. Depth <= 51.
// At most three levels of at most small_cap candidates and exact_small choices are valued whole
// by small3 where the processor has its kernel, under exact's test (beyond exact_small, exact's
// bounds skip more than valuing every choice costs). Else, with fewer than exact_below choices,
// exact returns the same value in double precision, having valued the choices it could not rule
// out, when the totals are small enough. Otherwise the levels are copied into L: with fewer than
// prune_from choices walk values every one in 64-bit integers; with more, when fits shows that
// nothing wraps, pruned returns the same value having valued only the choices it could not rule out
// (L's levels are left reordered), or gives up after signs_after bounded nodes and by_signs does,
// from the best value pruned found; else walk values every choice. Cost: one product per choice
// valued, plus the bounds of the nodes visited.
template <class R>
i64 search(const R* const* row, const int* cnt, int nt, totals s, levels& L) {
  if (nt == 0) return std::max(i64(0), s.value());
  if (const int c1 = nt > 1 ? cnt[1] : 1, c2 = nt > 2 ? cnt[2] : 1;
      nt <= 3 && detail::small3_k && std::max({cnt[0], c1, c2}) <= detail::small_cap &&
      cnt[0] * c1 * c2 <= detail::exact_small) {
    const char* p[3];
    for (int i = 0; i < nt; ++i) p[i] = reinterpret_cast<const char*>(&row[i][0].attr[0]);
    if (i64 ans; detail::small3_k(p, sizeof(R), cnt, nt, s.v, &ans)) return ans;
  }
  i64 n = 1;
  for (int i = 0; i < nt && n < detail::exact_below; ++i) n *= cnt[i];
  if (i64 ans; n < detail::exact_below && detail::exact(row, cnt, nt, s, &ans)) return ans;
  L.clear();
  for (int i = 0; i < nt; ++i) L.add(row[i], row[i] + cnt[i]);
  if (n >= detail::prune_from && detail::fits(L, s)) {
    if (!detail::signs_apply(L, s)) return detail::pruned(L, s);
    i64 found;
    if (const i64 ans = detail::pruned(L, s, detail::signs_after, &found); ans >= 0) return ans;
    return detail::by_signs(L, s, found);
  }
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

}  // namespace typed_pick
