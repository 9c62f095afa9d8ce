// Every route of the shared search against every rule that each route must keep. A case takes
// one of these routes (route_of decides it with the search's own thresholds and checks, on the
// levels that the program searches, which the models of brute.hpp give):
//   exact_one      every level one candidate, totals small enough for double precision;
//   exact_all      at most exact_small choices, double precision, every choice valued (at
//                  most three levels of at most 8 candidates by the small cases' kernel, on
//                  a set that has one);
//   exact_bounded  more, below exact_below, double precision with bounds;
//   walk_small     below prune_from choices, totals too large for double: the 64-bit walk;
//   pruned         from prune_from choices, nothing can wrap (fits): the branch and bound,
//                  finished within signs_after bounded nodes;
//   walk_wrap      from prune_from choices, something can wrap: the unpruned walk;
//   signs          where pruned gives up: the search by sign patterns of the totals;
// and none, where no search runs (typed_pick_sets with no tied type, the empty choice).
// Each cell of the table (a route and a rule) is a batch of cases built for that route: the test
// asserts the route of every case, then expects each program's answers to equal the wrapping
// brute force of brute.hpp, and on the double-precision routes also the search's answer in
// process with each kernel set of that route that the processor runs (the programs run only
// the widest). Seeds are fixed and printed on failure.
//
// Routes by rules (one test per rule; x a cell, - a cell that cannot exist, see below):
//                  floor   wrap      equal   best of 0/2/4   ranked cap   sets' equal   cut
//                                    values  negatives       and order    tuples        item
//   none           sets    sets      -       -               -            -             -
//   exact_one      x       edge      -       x               -            x             x
//   exact_all      x       edge      x       x               x            x             x
//   exact_bounded  x       edge      x       x               x            x             x
//   walk_small     x       x + past  x       x               x            x             x
//   pruned         x       edge      x       x               x            x             x
//   walk_wrap      x       x + past  x       x               x            x             x
//   signs          direct  edge      x       x (0, 2)        x            x             x
// (floor: every choice negative gives 0; wrap: values wrap modulo 2^64, edge: values at the
// edge of what the route takes, past: just past it; none: the fixed choice of typed_pick_sets
// printed as it is, negative or wrapped; the end of input of the programs without a search is
// pinned in their own tests. The sign column has a second test on the bounded routes, pruned,
// exact_bounded and signs, with cases whose bounds are tight, and a third that pins each guard
// on a sign that decides whether a bound applies. The signs row holds cases of many levels whose
// attributes take both signs alike, drawn until pruned gives up on them (4 a cell, each of at
// most 600000 choices for the brute force); the rows of pruned and signs keep the cases that
// take their route.)
// Cells that cannot exist:
//   wrap on the double routes: they refuse every case whose products reach 2^53, and pruned every
//     case where fits sees a possible wrap; their cells hold values at the edge they accept, and
//     the walk rows the cases just past it;
//   equal values on exact_one: one candidate per level is a single choice, with none to tie;
//   ranked cap on exact_one: a type of one candidate holds one item (the cap of c >= 2 items is
//     at least 2), so the cap cuts nothing;
//   floor on signs through the programs: a case whose every choice is negative has a box bound
//     of at most 0 at pruned's root, which settles it there; the signs route's own floor is
//     pinned by calling it directly (direct);
//   four negative totals on signs through the programs: random cases of many levels whose best
//     has four negative totals are settled by pruned; the tight-bound test calls the route
//     directly on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/typed_pick/brute.hpp"
#include "tests/typed_pick/kernels.hpp"
#include "typed_pick/search.hpp"

namespace {

namespace tp = typed_pick;
using brute::tuple;
using rows_t = std::vector<std::vector<tuple>>;

enum class route {
  none,
  exact_one,
  exact_all,
  exact_bounded,
  walk_small,
  pruned,
  walk_wrap,
  signs
};
constexpr route searched[] = {route::exact_one,  route::exact_all, route::exact_bounded,
                              route::walk_small, route::pruned,    route::walk_wrap,
                              route::signs};

const char* name(route r) {
  static const char* const n[] = {"none",       "exact_one", "exact_all", "exact_bounded",
                                  "walk_small", "pruned",    "walk_wrap", "signs"};
  return n[int(r)];
}

using kernels::rec;

// The route that search takes for the levels lv on top of totals 100 + start: the same tests in
// the same order as search, calling its own exact and fits.
route route_of(const rows_t& lv, const tuple& start) {
  if (lv.empty()) return route::none;
  std::vector<std::vector<rec>> rs;
  for (const auto& r : lv) {
    rs.emplace_back();
    for (const tuple& a : r) rs.back().push_back({{a[0], a[1], a[2], a[3]}});
  }
  const int nt = int(rs.size());
  const rec* row[tp::W];
  int cnt[tp::W];
  tp::totals s;
  for (int j = 0; j < 4; ++j) s.v[j] = tp::add(100, start[std::size_t(j)]);
  tp::i64 n = 1;
  for (int i = 0; i < nt; ++i)
    row[i] = rs[std::size_t(i)].data(), cnt[i] = int(rs[std::size_t(i)].size());
  for (int i = 0; i < nt && n < tp::detail::exact_below; ++i) n *= cnt[i];
  if (tp::i64 ans; n < tp::detail::exact_below && tp::detail::exact(row, cnt, nt, s, &ans))
    return n == 1                         ? route::exact_one
           : n <= tp::detail::exact_small ? route::exact_all
                                          : route::exact_bounded;
  if (n < tp::detail::prune_from) return route::walk_small;
  tp::levels L;
  for (int i = 0; i < nt; ++i) L.add(row[i], row[i] + cnt[i]);
  if (!tp::detail::fits(L, s)) return route::walk_wrap;
  if (!tp::detail::signs_apply(L, s)) return route::pruned;
  tp::i64 found;
  return tp::detail::pruned(L, s, tp::detail::signs_after, &found) >= 0 ? route::pruned
                                                                        : route::signs;
}

// The number of negative totals of a best choice (the first in enumeration order) over the rows.
int best_pattern(const rows_t& r) {
  std::vector<std::size_t> idx(r.size(), 0);
  long long best = LLONG_MIN;
  int pat = 0;
  for (;;) {
    long long s[4] = {100, 100, 100, 100};
    for (std::size_t i = 0; i < r.size(); ++i)
      for (int j = 0; j < 4; ++j) s[j] += r[i][idx[i]][std::size_t(j)];
    if (const long long v = s[0] * s[1] * s[2] * s[3]; v > best)
      best = v, pat = (s[0] < 0) + (s[1] < 0) + (s[2] < 0) + (s[3] < 0);
    std::size_t i = 0;
    while (i < r.size() && ++idx[i] == r[i].size()) idx[i++] = 0;
    if (i == r.size()) return pat;
  }
}

// The levels that each program searches for a case, and its answer.
struct model {
  rows_t lv;
  tuple start{0, 0, 0, 0};
  long long want;
};
model of(const std::string& program, const brute::instance& c) {
  if (program == "typed_pick_plain") return {brute::rows(c), {0, 0, 0, 0}, brute::wrap_plain(c)};
  if (program == "typed_pick_ranked") {
    bool tie = false;
    auto lv = brute::ranked_rows(c, &tie);
    EXPECT_FALSE(tie) << "a score tie straddles the cap: the candidates are open";
    return {lv, {0, 0, 0, 0}, brute::wrap_ranked(c, &tie)};
  }
  model m;
  m.lv = brute::sets_levels(c, &m.start);
  m.want = brute::wrap_sets(c);
  return m;
}

// The route of a case in a program, from its levels alone (no brute force).
route route_in(const std::string& program, const brute::instance& c) {
  if (program == "typed_pick_plain") return route_of(brute::rows(c), {0, 0, 0, 0});
  if (program == "typed_pick_ranked") {
    bool tie = false;
    return route_of(brute::ranked_rows(c, &tie), {0, 0, 0, 0});
  }
  tuple start{0, 0, 0, 0};
  const rows_t lv = brute::sets_levels(c, &start);
  return route_of(lv, start);
}

struct gen {
  std::mt19937_64 g;
  long long pick(long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  }

  // Candidate counts per level for a case of route r, each from count(), drawn against the
  // search's thresholds: the double routes and walk_small by their choice counts, pruned with at
  // least exact_below choices (so that the double route is not tried), walk_wrap with at least
  // prune_from. Whether the totals are small enough is the attributes' business.
  std::vector<int> shape(route r, const std::function<int()>& count) {
    using namespace tp::detail;
    for (;;) {
      int nt = 0;
      long long a = 1, b = 0;  // choices wanted in [a, b]
      switch (r) {
        case route::none:
          return {};
        case route::exact_one:
          return std::vector<int>(std::size_t(pick(1, 6)), 1);
        case route::exact_all:
          nt = int(pick(2, 4)), a = 2, b = exact_small;
          break;
        case route::exact_bounded:
          nt = int(pick(3, 5)), a = exact_small + 1, b = 8000;
          break;
        case route::walk_small:
          nt = int(pick(2, 5)), a = 2, b = prune_from - 1;
          break;
        case route::pruned:
          nt = int(pick(8, 16)), a = exact_below, b = 2 * exact_below;
          break;
        case route::walk_wrap:
          nt = int(pick(6, 14)), a = prune_from, b = 16 * prune_from;
          break;
        case route::signs:  // many levels, so that pruned can give up, and few enough choices
          nt = int(pick(9, 13)), a = 100000, b = 600000;  // for the brute force
          break;
      }
      std::vector<int> cnt(static_cast<std::size_t>(nt), 0);
      long long n = 1;
      for (int& c : cnt) c = count(), n *= c;
      if (n >= a && n <= b) return cnt;
    }
  }
  // Counts from lo to lo + 3.
  std::vector<int> shape(route r, int lo = 1) {
    return shape(r, [&] { return int(pick(lo, lo + 3)); });
  }

  // Per route, what is added to every attribute of every item of level i of nt so that the double
  // route and fits refuse the case while no final total changes: 2^44 on even levels and -2^44
  // on odd ones, none on a last level of odd index, on walk_small and walk_wrap; else 0.
  static long long offset(route r, int i, int nt) {
    if (r != route::walk_small && r != route::walk_wrap) return 0;
    if (nt % 2 == 1 && i == nt - 1) return 0;
    return i % 2 == 0 ? 1LL << 44 : -(1LL << 44);
  }

  // A case of the plain program: level i (type i + 1) gets cnt[i] items of attr(i), in shuffled
  // order, each shifted by offset(r, i, nt); plus items of type 0 and above k, which never take
  // part.
  brute::instance plain(route r, const std::vector<int>& cnt,
                        const std::function<tuple(int)>& attr) {
    brute::instance c;
    c.k = int(cnt.size());
    for (int i = 0; i < c.k; ++i)
      for (int m = 0; m < cnt[std::size_t(i)]; ++m) {
        tuple a = attr(i);
        for (long long& x : a) x += offset(r, i, c.k);
        c.items.push_back({i + 1, a});
      }
    for (int i = int(pick(0, 2)); i > 0; --i)
      c.items.push_back({int(pick(0, 1)) * (c.k + 1), attr(0)});
    std::shuffle(c.items.begin(), c.items.end(), g);
    return c;
  }

  // A case of the ordered-set program whose level i holds cnt[i] distinct tuples of one score:
  // permutations (of the positions in perm, at most 3! or 4!) of a tuple of distinct values from
  // attr(i), one of them twice (merged); plus `fixed` types of a single item of attr(), which add
  // to the start totals. Offsets as plain.
  brute::instance sets(route r, const std::vector<int>& cnt, const std::function<tuple(int)>& attr,
                       int fixed, std::vector<int> perm = {0, 1, 2, 3}) {
    return sets(r, cnt, attr, fixed, [&](int) { return perm; });
  }
  // The same with the permuted positions of a level of c tuples given by perm_of(c).
  brute::instance sets(route r, const std::vector<int>& cnt, const std::function<tuple(int)>& attr,
                       int fixed, const std::function<std::vector<int>(int)>& perm_of) {
    brute::instance c;
    const int nt = int(cnt.size());
    c.k = nt + fixed;
    for (int i = 0; i < nt; ++i) {
      const std::vector<int> perm = perm_of(cnt[std::size_t(i)]);
      tuple a;
      do a = attr(i);
      while (std::any_of(perm.begin(), perm.end(), [&](int x) {
        return std::count_if(perm.begin(), perm.end(),
                             [&](int y) { return a[std::size_t(x)] == a[std::size_t(y)]; }) > 1;
      }));
      for (long long& x : a) x += offset(r, i, nt);
      std::vector<tuple> ps;
      std::vector<int> p = perm;
      std::sort(p.begin(), p.end());
      do {
        tuple b = a;
        for (std::size_t x = 0; x < p.size(); ++x) b[std::size_t(perm[x])] = a[std::size_t(p[x])];
        ps.push_back(b);
      } while (std::next_permutation(p.begin(), p.end()));
      std::shuffle(ps.begin(), ps.end(), g);
      for (int m = 0; m < cnt[std::size_t(i)]; ++m) c.items.push_back({i + 1, ps[std::size_t(m)]});
      c.items.push_back({i + 1, ps[0]});
    }
    for (int t = nt + 1; t <= c.k; ++t) c.items.push_back({t, attr(0)});
    std::shuffle(c.items.begin(), c.items.end(), g);
    return c;
  }
};

// One cell: cases per program, each expected to take route r.
struct cell {
  route r;
  std::string rule;
  std::vector<std::pair<std::string, brute::instance>> cases;
  std::function<void(const std::vector<model>&)> also = nullptr;  // a check of the batch's models
};

std::string batch_text(const std::vector<brute::instance>& cs) {
  std::string in = std::to_string(cs.size()) + "\n";
  for (const auto& c : cs) in += c.text();
  return in;
}

// Asserts the route of every case of the cell, runs each program once on its cases and expects
// the brute force's answers; the cases of the double-precision routes are also searched in
// process with each of its kernel sets (the programs run only the widest).
void check(unsigned seed, const cell& k) {
  SCOPED_TRACE(std::string(name(k.r)) + " x " + k.rule + ", seed " + std::to_string(seed));
  std::map<std::string, std::vector<brute::instance>> by;
  std::map<std::string, std::vector<model>> ms;
  std::vector<model> all;
  for (const auto& [p, c] : k.cases) {
    const model m = of(p, c);
    ASSERT_EQ(name(route_of(m.lv, m.start)), std::string(name(k.r))) << p << "\n" << c.text();
    by[p].push_back(c), ms[p].push_back(m), all.push_back(m);
  }
  ASSERT_FALSE(all.empty());
  if (k.also) k.also(all);
  if (k.r == route::exact_one || k.r == route::exact_all || k.r == route::exact_bounded)
    for (const auto& [n, ks] : kernels::sets())
      for (std::size_t i = 0, bad = 0; i < all.size() && bad < 3; ++i)
        if (const long long got = kernels::search_with(ks, all[i].lv, all[i].start);
            got != all[i].want)
          ++bad, ADD_FAILURE() << "kernels " << n << ", case " << i << ": got " << got << ", want "
                               << all[i].want;
  for (const auto& [p, cs] : by) {
    const auto got = harness::answers(p, batch_text(cs));
    ASSERT_EQ(got.size(), cs.size()) << p;
    for (std::size_t i = 0, bad = 0; i < cs.size() && bad < 3; ++i)
      if (got[i] != ms[p][i].want)
        ++bad, ADD_FAILURE() << p << ", case " << i << ": got " << got[i] << ", want "
                             << ms[p][i].want << "\n"
                             << cs[i].text();
  }
}

constexpr int per_cell = 12;
// The signs cells hold fewer cases, each of up to 2^21 choices for the brute force.
constexpr int signs_cell = 4;
int cases_of(route r) { return r == route::signs ? signs_cell : per_cell; }

// make()'s case, or on the rows of pruned and signs the first of up to 3000 of its cases that
// the search sends that way in that program (pruned finishes it, or gives up on it and hands it
// to the sign-pattern route).
brute::instance until_route(route r, const std::string& program,
                            const std::function<brute::instance()>& make) {
  if (r != route::signs && r != route::pruned) return make();
  for (int t = 0; t < 3000; ++t) {
    brute::instance c = make();
    if (route_in(program, c) == r) return c;
  }
  ADD_FAILURE() << "no case of " << program << " takes the signs route";
  return make();
}

// Everyday attributes, a plain case and an ordered-set case (with fixed types) per round.
template <class Attr>
std::vector<std::pair<std::string, brute::instance>> both(gen& G, route r, Attr attr,
                                                          std::vector<int> perm = {0, 1, 2, 3}) {
  std::vector<std::pair<std::string, brute::instance>> cs;
  for (int i = 0; i < per_cell; ++i) {
    cs.push_back({"typed_pick_plain", G.plain(r, G.shape(r), attr)});
    const int lo = r == route::exact_one ? 1 : 2;  // at most 6 permutations of 3 positions
    cs.push_back({"typed_pick_sets", G.sets(r, G.shape(r, lo), attr, int(G.pick(0, 3)), perm)});
  }
  return cs;
}

// The double-precision route takes attributes in [-2^40, 2^40) only, whatever the totals: on
// each kernel set, for records of four attributes and of five (another stride), with levels
// whose attribute 0 lies just inside or just outside that range in one level and cancels in the
// next, so that every total stays small and only the range decides. Accepted cases must give
// walk's answer.
TEST(TypedPickRoutes, DoubleRouteAttributeRange) {
  constexpr long long e = 1LL << 40;
  struct edge {
    long long a, b;  // attribute 0 of the first and the second level (offset per candidate)
    bool taken;
  };
  const edge edges[] = {{e - 1, -(e - 1), true}, {e, -e, false},    {e - 8, -e, true},
                        {e - 1, -e - 1, false},  {-e, e - 8, true}, {-e - 1, e - 1, false}};
  for (const auto& [n, ks] : kernels::sets())
    for (const edge& g : edges)
      for (const int c : {3, 6, 9}) {  // 9 choices (exact_all), 36 and 81 times more (bounded)
        SCOPED_TRACE(std::string(n) + ", a " + std::to_string(g.a) + ", b " + std::to_string(g.b) +
                     ", " + std::to_string(c) + " candidates per level");
        const int nt = c == 3 ? 2 : c == 6 ? 3 : 4;
        std::vector<std::vector<rec>> rs(static_cast<std::size_t>(nt));
        std::vector<std::vector<tp::item>> ws(static_cast<std::size_t>(nt));
        for (int i = 0; i < nt; ++i)
          for (int r = 0; r < c; ++r) {
            // the edge in the last slot of level 0 and the first of level 1, the other slots
            // a little inside it
            const long long edge_of = i == 0 ? g.a : g.b, in = edge_of > 0 ? -1 : 1;
            const int at = i == 0 ? c - 1 : 0;
            const long long a0 = i >= 2 ? r : edge_of + in * (r == at ? 0 : r + 1);
            const rec x{{a0, 7 * r - 20 + i, 50 - 3 * r, (r * r) % 11 - 5}};
            rs[std::size_t(i)].push_back(x);
            ws[std::size_t(i)].push_back({{x.attr[0], x.attr[1], x.attr[2], x.attr[3]}, 0});
          }
        const rec* row[tp::W];
        const tp::item* wrow[tp::W];
        int cnt[tp::W];
        tp::levels L;
        for (int i = 0; i < nt; ++i) {
          row[i] = rs[std::size_t(i)].data(), wrow[i] = ws[std::size_t(i)].data(), cnt[i] = c;
          L.add(row[i], row[i] + c);
        }
        const long long want = tp::detail::walk(L, tp::totals{});
        const auto* const chosen = tp::detail::exact_k;
        tp::detail::exact_k = ks.exact;
        tp::i64 got = -1, wgot = -1;
        const bool took = tp::detail::exact(row, cnt, nt, tp::totals{}, &got);
        const bool wtook = tp::detail::exact(wrow, cnt, nt, tp::totals{}, &wgot);
        tp::detail::exact_k = chosen;
        EXPECT_EQ(took, g.taken);
        EXPECT_EQ(wtook, g.taken) << "records of five fields";
        if (took) { EXPECT_EQ(got, want); }
        if (wtook) { EXPECT_EQ(wgot, want) << "records of five fields"; }
      }
}

// Rule: every choice negative gives 0, on every route, and on typed_pick_sets also when fixed
// types are negative (a level floors the answer; with no level the fixed choice prints as it
// is, row none). Attribute 0 is below -250 in every item, the others are positive, so every
// total 0 is negative and every other total positive.
TEST(TypedPickRoutes, EveryChoiceNegativeGivesZero) {
  constexpr unsigned seed = 20250101;
  gen G{std::mt19937_64(seed)};
  for (route r : searched) {
    if (r == route::signs) continue;  // cannot exist, see the table's notes
    auto attr = [&](int) {
      return tuple{G.pick(-400, -250), G.pick(0, 100), G.pick(0, 100), G.pick(0, 100)};
    };
    check(seed, {r, "every choice negative", both(G, r, attr, {1, 2, 3}),
                 [](const std::vector<model>& ms) {
                   for (const model& m : ms) ASSERT_EQ(m.want, 0);
                 }});
  }
  harness::expect_table("typed_pick_sets", {{"none: the fixed choice prints negative",
                                             "1\n2 2\n1 -300 0 0 0\n2 5 6 7 8\n", "-238862520\n"}});
}

// Rule: totals and products wrap modulo 2^64. Only the walks meet values that wrap: the double
// route takes no case whose products reach 2^53 and pruned none where fits sees a possible
// wrap; for those the cells hold values at the edge of what the route takes (products just below
// 2^53; totals whose largest magnitudes multiply to just below 2^63), and the walk rows also hold
// cases just past those edges.
TEST(TypedPickRoutes, WrapAndTheEdges) {
  constexpr unsigned seed = 20250102;
  gen G{std::mt19937_64(seed)};
  // Attributes in [-hi/4, hi] with hi drawn per case so that log2 of the largest totals'
  // product, margin, lands in [goal - 0.3, goal + 0.3]; below (goal exclusive) or above.
  auto near = [&](route r, double goal, bool below) {
    for (;;) {
      const auto cnt = G.shape(r);
      const long long hi = (long long)(std::exp2(goal / 4 + double(G.pick(-150, 150)) / 100) /
                                       double(cnt.size()) * 1.5);
      const long long lo = r == route::signs ? -hi : -hi / 4;  // both signs: pruned gives up
      auto c =
          G.plain(r == route::walk_small || r == route::walk_wrap ? route::none : r, cnt, [&](int) {
            return tuple{G.pick(lo, hi), G.pick(lo, hi), G.pick(lo, hi), G.pick(lo, hi)};
          });
      const rows_t lv = brute::rows(c);  // the plain program's levels
      double bits = 0;  // log2 of the product of the largest total magnitudes over the choices
      for (int j = 0; j < 4; ++j) {
        __int128 lo = 100, up = 100;
        for (const auto& row : lv) {
          long long mn = row[0][std::size_t(j)], mx = mn;
          for (const tuple& a : row)
            mn = std::min(mn, a[std::size_t(j)]), mx = std::max(mx, a[std::size_t(j)]);
          if (goal > 60) mn = std::min(mn, 0LL), mx = std::max(mx, 0LL);  // as fits counts them
          lo += mn, up += mx;
        }
        bits += std::log2(std::max<double>({double(-lo), double(up), 1.0}));
      }
      if (std::abs(bits - goal) <= 0.3 && (bits < goal) == below) return c;
    }
  };
  for (route r : searched) {
    std::vector<std::pair<std::string, brute::instance>> cs;
    for (int i = 0; i < cases_of(r); ++i) {
      switch (r) {
        case route::signs:
          cs.push_back({"typed_pick_plain",
                        until_route(r, "typed_pick_plain", [&] { return near(r, 63, true); })});
          break;
        case route::exact_one:
        case route::exact_all:
        case route::exact_bounded:
          cs.push_back({"typed_pick_plain", near(r, 53, true)});
          break;
        case route::walk_small:  // just past the double route's edge, and far beyond: wrapping
          cs.push_back({"typed_pick_plain", near(r, 53, false)});
          cs.push_back({"typed_pick_plain", G.plain(r, G.shape(r), [&](int) {
                          return tuple{G.pick(1 << 17, 1 << 22), G.pick(1 << 17, 1 << 22),
                                       G.pick(-(1 << 22), 1 << 22), G.pick(1 << 17, 1 << 22)};
                        })});
          break;
        case route::pruned:
          cs.push_back({"typed_pick_plain", near(r, 63, true)});
          break;
        case route::walk_wrap:  // just past fits's edge, and far beyond: wrapping
          cs.push_back({"typed_pick_plain", near(r, 63, false)});
          cs.push_back({"typed_pick_plain", G.plain(r, G.shape(r), [&](int) {
                          return tuple{G.pick(1 << 17, 1 << 20), G.pick(1 << 17, 1 << 20),
                                       G.pick(-(1 << 20), 1 << 20), G.pick(1 << 17, 1 << 20)};
                        })});
          cs.push_back({"typed_pick_sets",
                        G.sets(
                            r, G.shape(r, 2),
                            [&](int) {
                              return tuple{G.pick(1 << 17, 1 << 20), G.pick(1 << 17, 1 << 20),
                                           G.pick(1 << 17, 1 << 20), G.pick(1 << 17, 1 << 20)};
                            },
                            2)});
          break;
        case route::none:
          break;
      }
    }
    check(seed, {r, "wrap and the edges", cs});
  }
  harness::expect_table("typed_pick_sets",
                        {{"none: the fixed choice wraps", "1\n1 1\n1 10000000000000 0 0 0\n",
                          "-8446744073609551616\n"}});
}

// Rule: equal values from different choices. Each level is closed under swapping attributes 0
// and 1 (every item comes with its swapped twin), so every choice and its swapped image, a
// different choice, have equal values, the best among them; typed_pick_sets's levels are such
// pairs too (swapped tuples tie on the score).
TEST(TypedPickRoutes, EqualValuesFromDifferentChoices) {
  constexpr unsigned seed = 20250103;
  gen G{std::mt19937_64(seed)};
  route cur = route::none;
  auto attr = [&](int) {  // both signs alike on the signs row, so that pruned gives up
    const long long lo = cur == route::signs ? -100 : -50;
    return tuple{G.pick(lo, 100), G.pick(lo, 100), G.pick(lo, 100), G.pick(lo, 100)};
  };
  for (route r : searched) {
    if (r == route::exact_one) continue;  // cannot exist, see the table's notes
    cur = r;
    std::vector<std::pair<std::string, brute::instance>> cs;
    for (int i = 0; i < cases_of(r); ++i) {
      // plain: pairs of swapped twins, and one item equal to its twin in a level of odd count
      auto twins = [&] {
        const auto cnt = G.shape(r, 2);
        brute::instance c;
        c.k = int(cnt.size());
        for (int t = 0; t < c.k; ++t)
          for (int m = 0; m < cnt[std::size_t(t)]; m += 2) {
            tuple a = attr(0);
            for (long long& x : a) x += gen::offset(r, t, c.k);
            if (m + 1 == cnt[std::size_t(t)]) {
              a[1] = a[0], c.items.push_back({t + 1, a});
              continue;
            }
            if (a[0] == a[1]) ++a[1];
            c.items.push_back({t + 1, a}), c.items.push_back({t + 1, {a[1], a[0], a[2], a[3]}});
          }
        std::shuffle(c.items.begin(), c.items.end(), G.g);
        return c;
      };
      cs.push_back({"typed_pick_plain", until_route(r, "typed_pick_plain", twins)});
      // sets: levels of a swapped pair (permutations of attributes 0 and 1) or of all six
      // permutations of attributes 0..2, both closed under the swap
      auto swapped = [&] {
        const auto cs2 = G.shape(r, [&] { return G.pick(0, 1) ? 2 : 6; });
        return G.sets(r, cs2, attr, int(G.pick(0, 2)), [](int c) {
          return c == 2 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2};
        });
      };
      cs.push_back({"typed_pick_sets", until_route(r, "typed_pick_sets", swapped)});
    }
    check(seed, {r, "equal values", cs});
  }
  // On the walks, which value the last level's row in input order: a row whose first two items
  // are equal (two choices of equal value) and whose third, lower-ranked, makes the best choice.
  // The walk_wrap case puts ten levels of two equal items first, for 1024 choices or more; the
  // offsets cancel between the two deciding levels.
  for (const auto& [r, fill] : {std::pair{route::walk_small, 0}, std::pair{route::walk_wrap, 10}}) {
    brute::instance c;
    c.k = fill + 2;
    for (int t = 1; t <= fill; ++t) c.items.push_back({t, {}}), c.items.push_back({t, {}});
    const long long o = 1LL << 44;
    c.items.push_back({fill + 1, {100 + o, o, o, o}});
    for (const tuple& a : {tuple{50, 0, 0, 0}, tuple{50, 0, 0, 0}, tuple{0, 40, 0, 0}})
      c.items.push_back({fill + 2, {a[0] - o, a[1] - o, a[2] - o, a[3] - o}});
    check(0, {r, "equal values in a row", {{"typed_pick_plain", c}}});
  }
  // On pruned, whose last level is the narrowest one, sorted best score first: levels A and B of
  // a best-ranked local optimum R = (1000, 1000) and of a choice (993, 1009) above it, then a
  // last level of two equal items and a lower-ranked (5, -5, 0, 0), which lowers R but raises
  // the other to the best choice; 14 wider levels of a neutral item and a worse one come first.
  brute::instance c;
  c.k = 17;
  for (int t = 1; t <= 14; ++t) c.items.push_back({t, {}}), c.items.push_back({t, {-20, 0, 0, 0}});
  c.items.push_back({15, {450, 450, 0, 0}}), c.items.push_back({15, {483, 418, 0, 0}});
  c.items.push_back({16, {450, 450, 0, 0}}), c.items.push_back({16, {410, 491, 0, 0}});
  c.items.push_back({17, {}}), c.items.push_back({17, {}}), c.items.push_back({17, {5, -5, 0, 0}});
  check(0, {route::pruned, "equal values in a row", {{"typed_pick_plain", c}}});
}

// Rule: the best choice with zero, two or four negative totals, the choices of other sign
// patterns far below it. Every item is "positive" (attributes 0..60) or a specialist whose
// attributes 0 and 1 (two) or all four (four) lie in -300..-200; the positive items score higher,
// so a search that starts from the best-ranked choice starts among positive totals, while the
// best choice takes a specialist in every level. On the signs row the "positive" attributes lie
// in -100..100 instead, so that the totals trade off and pruned gives up.
TEST(TypedPickRoutes, SignPatternsOfTheBest) {
  constexpr unsigned seed = 20250104;
  gen G{std::mt19937_64(seed)};
  for (int neg : {0, 2, 4})
    for (route r : searched) {
      if (neg == 4 && r == route::signs) continue;  // see TightBoundsOfEachSignPattern
      std::vector<std::pair<std::string, brute::instance>> cs;
      const long long lo = r == route::signs ? -100 : 0, hi = r == route::signs ? 100 : 60;
      for (int i = 0; i < cases_of(r); ++i) {
        auto attr = [&](int) {
          tuple a{G.pick(lo, hi), G.pick(lo, hi), G.pick(lo, hi), G.pick(lo, hi)};
          if (neg > 0 && (G.pick(0, 2) == 0 || r == route::exact_one))
            for (int j = 0; j < neg; ++j) a[std::size_t(j)] = G.pick(-300, -200);
          return a;
        };
        auto c = until_route(r, "typed_pick_plain", [&] { return G.plain(r, G.shape(r), attr); });
        if (best_pattern(brute::rows(c)) != neg) {
          --i;
          continue;
        }
        cs.push_back({"typed_pick_plain", c});
      }
      check(seed, {r, "best with " + std::to_string(neg) + " negative totals", cs});
    }
}

// The same rule where the bounds are tight: two levels A and B decide the case, and `fill` more
// levels of two items follow (14 make it a pruned case, 6 an exact_bounded one). The best-ranked
// choice R is a local optimum (no change of one level improves it) whose value lies just below
// the best choice's, which needs a change in both A and B; the best choice's subtree has a bound
// equal to its value, so a bound that errs low by a little skips it.
//   corner:   best (1000, 1000, 1, 1) = 10^6, R = 999999, the box a point below A and B;
//   weighted: best 5001^4 and R 5000^4, 0.08% apart, the best choice's totals proportional to R's
//             (the weights' equality case);
//   two:      best with totals 0 and 1 negative, R with all positive, 0.09% apart, the bound of
//             the pair of negative totals equal to the best;
//   two, centred: the same with the centre of every total's range positive, which the double
//             route needs before it bounds anything (exact_bounded only);
//   four:     best with four negative totals, where no total can be positive below A, so the
//             four-negative bound alone keeps its subtree.
brute::instance tight(const std::string& kind, int fill) {
  brute::instance c;
  c.k = 2 + fill;
  auto add = [&](int t, tuple a) { c.items.push_back({t, a}); };
  tuple f0{0, 0, 0, 0}, f1 = f0;  // the items of the filling levels
  if (kind == "corner") {
    add(1, {500, 500, -99, -99}), add(1, {503, 497, -99, -99});
    add(2, {399, 401, 0, 0}), add(2, {397, 403, 0, 0});
  } else if (kind == "weighted") {
    add(1, {2450, 2450, 2450, 2450}), add(1, {2651, 2251, 2451, 2451});
    add(2, {2450, 2450, 2450, 2450}), add(2, {2250, 2650, 2450, 2450});
  } else if (kind == "two, centred") {  // the same with every box centre positive, as the
    // double route's bounds need
    for (int t = 1; t <= 2; ++t) add(t, {19910, 19910, 0, 0}), add(t, {-20000, -20000, 0, 0});
    f1 = {-3, -3, 1, 1};
  } else if (kind == "two") {
    for (int t = 1; t <= 2; ++t) add(t, {29900, 29900, 0, 0}), add(t, {-30000, -30000, 0, 0});
    f1 = {-1, -1, 1, 1};
  } else {
    for (int t = 1; t <= 2; ++t) add(t, {200, 200, 200, 200}), add(t, {-300, -300, -300, -300});
    f1 = {-1, -1, -1, -1};
  }
  for (int t = 3; t <= c.k; ++t) add(t, f0), add(t, f1);
  return c;
}

TEST(TypedPickRoutes, TightBoundsOfEachSignPattern) {
  const std::pair<route, int> sizes[] = {{route::pruned, 14}, {route::exact_bounded, 6}};
  for (const auto& [r, fill] : sizes)
    for (const char* kind : {"corner", "weighted", "two", "two, centred", "four"})
      if (r == route::exact_bounded || std::string(kind) != "two, centred")
        check(0,
              {r, std::string("tight bound: ") + kind, {{"typed_pick_plain", tight(kind, fill)}}});
}

// The tight "two" cases with their pair of negative totals moved to each pair of totals in turn
// (every item's attributes permuted alike, which keeps every value): the bound of a pair of
// negative totals must see a negative least total in any of the four, not only in totals 0 and 1.
TEST(TypedPickRoutes, TightBoundOfEachPairOfNegativeTotals) {
  const std::pair<route, const char*> kinds[] = {{route::pruned, "two"},
                                                 {route::exact_bounded, "two, centred"}};
  for (const auto& [r, kind] : kinds)
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) {
        int to[4] = {a, b, 0, 0};  // attribute j of the case goes to attribute to[j]
        for (int j = 0, f = 2; j < 4; ++j)
          if (j != a && j != b) to[f++] = j;
        brute::instance c = tight(kind, r == route::pruned ? 14 : 6);
        for (auto& x : c.items) {
          const tuple y = x.a;
          for (int j = 0; j < 4; ++j) x.a[std::size_t(to[j])] = y[std::size_t(j)];
        }
        check(0, {r,
                  std::string("tight bound: ") + kind + ", totals " + std::to_string(a) + " and " +
                      std::to_string(b) + " negative",
                  {{"typed_pick_plain", c}}});
      }
}

// The sign-pattern route called directly (the programs reach it only where pruned gives up, on
// cases too large to build tight by hand) on the levels of plain case c: its answer and the
// brute force's, on totals of 100 each.
void expect_signs(const brute::instance& c, const std::string& what) {
  const rows_t lv = brute::rows(c);
  tp::levels L;
  std::vector<std::vector<rec>> rs;
  for (const auto& r : lv) {
    rs.emplace_back();
    for (const tuple& a : r) rs.back().push_back({{a[0], a[1], a[2], a[3]}});
    L.add(rs.back().data(), rs.back().data() + rs.back().size());
  }
  const tp::totals s;
  ASSERT_TRUE(tp::detail::fits(L, s) && tp::detail::signs_apply(L, s)) << what;
  EXPECT_EQ(tp::detail::by_signs(L, s, 0), std::max(0LL, brute::wrap_best(lv))) << what << "\n"
                                                                                << c.text();
}

// The image of case c under the sign pattern p: attribute j of every item times p_j, and one
// more type of one item, (p_j - 1) 100, so that the totals start at p_j 100. Every choice keeps
// its value (the signs multiply to 1), and a choice in pattern q moves to pattern p q.
brute::instance mirrored(const brute::instance& c, const int (&p)[4]) {
  brute::instance m = c;
  for (auto& x : m.items)
    for (int j = 0; j < 4; ++j) x.a[std::size_t(j)] *= p[j];
  m.k = c.k + 1;
  m.items.push_back(
      {m.k, {(p[0] - 1) * 100, (p[1] - 1) * 100, (p[2] - 1) * 100, (p[3] - 1) * 100}});
  return m;
}

// The sign-pattern route, called directly, on the tight cases of each kind above mirrored into
// every sign pattern: the best choice then lies in each of the eight patterns in turn, with a
// bound equal to its value, and for "two" the first answer (a local optimum that no change of
// one level improves) lies in another pattern than the best; also the floor (every choice
// negative gives 0).
TEST(TypedPickRoutes, TightBoundsOfTheSignsRoute) {
  for (const auto& p : tp::detail::sign_patterns)
    for (const char* kind : {"corner", "weighted", "two", "four"}) {
      std::string what = std::string(kind) + ", mirrored by";
      for (int j : p) what += j > 0 ? " +1" : " -1";
      expect_signs(mirrored(tight(kind, 10), p), what);
    }
  brute::instance c;  // totals 0 always negative, the others positive
  c.k = 12;
  for (int t = 1; t <= c.k; ++t)
    for (int m = 0; m < 3; ++m) c.items.push_back({t, {-30 - 7 * m, 5 * m, 9 - m, 3}});
  expect_signs(c, "every choice negative");
}

// Every guard on a sign that decides whether a bound applies, pinned by a case whose answer
// changes when the guard is wrong:
// - pruned takes its weighted bound only when the first answer's totals are all positive. Here
//   the best-ranked choice N N (totals -400, -400, 100, 100) is a local optimum that no change of
//   one level improves, and the best choice P P (600, 600, 100, 100) lies in another pattern;
//   weights from N N's totals, two of them negative, would make the bound of the root 1.6e9,
//   N N's value, and skip P P.
// - the double route takes its weighted bound only when every centre of the totals' ranges is
//   positive: here the centre of total 0 is exactly 0, where a weight 1 / 0 would skip all.
// - the sign-pattern route takes a subtree only while every total in the pattern's direction
//   can still end above 0: here the best choice's totals 2 and 3 are exactly 1 (or -1,
//   mirrored), the largest they can be, and the first answer is below it. (Its test at the
//   root, for a whole pattern, is pinned by TightBoundsOfTheSignsRoute.)
TEST(TypedPickRoutes, SignGuardsOfTheBounds) {
  {  // pruned: a fixed type (300, 300, 0, 0), A and B of N = (-400, -400, 0, 0) and
     // P = (100, 100, 0, 0), 16 levels of (0, 0, 0, 0) and (0, 0, 0, -1)
    brute::instance c;
    c.k = 19;
    c.items.push_back({1, {300, 300, 0, 0}});
    for (int t = 2; t <= 3; ++t)
      c.items.push_back({t, {-400, -400, 0, 0}}), c.items.push_back({t, {100, 100, 0, 0}});
    for (int t = 4; t <= c.k; ++t)
      c.items.push_back({t, {}}), c.items.push_back({t, {0, 0, 0, -1}});
    check(0, {route::pruned, "first answer with two negative totals", {{"typed_pick_plain", c}}});
  }
  {  // exact_bounded: total 0 ranges over [-1000, 1000] (centre 0); the best (990, 130, 100,
     // 100) takes 450 in A and B and (-10, 30, 0, 0) in C, where a weight of 1 / 0 would see the
     // other item as the better
    brute::instance c;
    c.k = 11;
    c.items.push_back({1, {-540, 0, 0, 0}}), c.items.push_back({1, {450, 0, 0, 0}});
    c.items.push_back({2, {-550, 0, 0, 0}}), c.items.push_back({2, {450, 0, 0, 0}});
    c.items.push_back({3, {0, 0, 0, 0}}), c.items.push_back({3, {-10, 30, 0, 0}});
    for (int t = 4; t <= c.k; ++t)
      c.items.push_back({t, {}}), c.items.push_back({t, {0, 1, 0, -1}});
    check(0, {route::exact_bounded, "a centre of 0", {{"typed_pick_plain", c}}});
  }
  {  // signs: the corner case, whose best (1000, 1000, 1, 1) has totals 2 and 3 at the largest
     // they can be, 1, above a local optimum that the first answer keeps; 12 levels of
     // (0, 0, 0, 0) and (2, -2, 0, 0), neither matching the other, keep the nodes on the best
     // choice's path bounded
    brute::instance c;
    c.k = 14;
    c.items = {{1, {500, 500, -99, -99}},
               {1, {503, 497, -99, -99}},
               {2, {399, 401, 0, 0}},
               {2, {397, 403, 0, 0}}};
    for (int t = 3; t <= c.k; ++t)
      c.items.push_back({t, {}}), c.items.push_back({t, {2, -2, 0, 0}});
    for (int k : {0, 7})
      expect_signs(
          mirrored(c, tp::detail::sign_patterns[k]),
          k == 0 ? "a best total of 1, pattern + + + +" : "a best total of 1, pattern - - - -");
  }
}

// Rule: the ranked cap and its best-first order. Every type holds 5 to 13 items (4 to 6
// candidates), so every type is cut. Most items are large in attribute 0 and rank above the
// others, large in another attribute, which the best choice needs beside them: typed_pick_ranked
// must search exactly the best-ranked candidates, and in some cases of each cell the cut loses
// the plain program's best choice.
// Whether some choice beyond the ranked cut beats typed_pick_ranked's answer: the best choice of
// the candidates with one type's candidate swapped for an item that the cut drops. (The plain
// brute force would list too many choices here.)
bool cut_loses(const brute::instance& c) {
  bool tie = false;
  const rows_t cand = brute::ranked_rows(c, &tie), all = brute::rows(c);
  std::vector<std::size_t> idx(cand.size(), 0), best;
  long long bv = LLONG_MIN;
  auto value = [&](const std::vector<tuple>& pick) {
    std::uint64_t s[4] = {100, 100, 100, 100};
    for (const tuple& a : pick)
      for (int j = 0; j < 4; ++j) s[j] += std::uint64_t(a[std::size_t(j)]);
    return (long long)(s[0] * s[1] * s[2] * s[3]);
  };
  for (;;) {
    std::vector<tuple> pick;
    for (std::size_t i = 0; i < cand.size(); ++i) pick.push_back(cand[i][idx[i]]);
    if (const long long v = value(pick); v > bv) bv = v, best = idx;
    std::size_t i = 0;
    while (i < cand.size() && ++idx[i] == cand[i].size()) idx[i++] = 0;
    if (i == cand.size()) break;
  }
  std::vector<tuple> pick;
  for (std::size_t i = 0; i < cand.size(); ++i) pick.push_back(cand[i][best[i]]);
  for (std::size_t i = 0; i < all.size(); ++i)
    for (const tuple& a : all[i]) {
      std::vector<tuple> p = pick;
      p[i] = a;
      if (value(p) > bv) return true;
    }
  return false;
}

TEST(TypedPickRoutes, RankedCapAndOrder) {
  constexpr unsigned seed = 20250105;
  gen G{std::mt19937_64(seed)};
  for (route r : searched) {
    if (r == route::exact_one) continue;  // cannot exist, see the table's notes
    std::vector<std::pair<std::string, brute::instance>> cs;
    int below_plain = 0;
    const long long noise = r == route::signs ? 100 : 8;  // both signs: pruned gives up
    while (cs.size() < std::size_t(cases_of(r))) {
      const auto m = G.shape(r, [&] { return int(G.pick(4, 6)); });  // candidates per type
      std::vector<int> cnt;
      for (int x : m) cnt.push_back(x == 4 ? int(G.pick(5, 9)) : 2 * x + int(G.pick(0, 1)));
      std::vector<int> made(m.size());  // items made so far per level: the first m large in 0
      auto c = G.plain(r, cnt, [&](int i) {
        tuple a{G.pick(-noise, noise), G.pick(-noise, noise), G.pick(-noise, noise),
                G.pick(-noise, noise)};
        if (r == route::signs)  // uniform: the cut still decides which items are tried
          return a;
        if (made[std::size_t(i)]++ < m[std::size_t(i)])
          a[0] = G.pick(100, 150);
        else
          a[std::size_t(G.pick(1, 3))] = G.pick(40, 90);
        return a;
      });
      bool tie = false;
      const rows_t lv = brute::ranked_rows(c, &tie);
      if (tie || ((r == route::signs || r == route::pruned) && route_of(lv, {0, 0, 0, 0}) != r))
        continue;
      below_plain += cut_loses(c);
      cs.push_back({"typed_pick_ranked", c});
    }
    check(seed, {r, "ranked cap", cs});
    EXPECT_GT(below_plain, 0) << name(r) << ": the cap never decides the answer";
  }
}

// Rule: typed_pick_sets's equal tuples: within a level equal tuples are one candidate, tuples of
// equal score that differ are all kept, and a type whose top-score items are all equal is still a
// level (so the answer is floored at 0, while with no level the fixed choice prints as it is).
TEST(TypedPickRoutes, SetsEqualTuples) {
  constexpr unsigned seed = 20250106;
  gen G{std::mt19937_64(seed)};
  for (route r : searched) {
    std::vector<std::pair<std::string, brute::instance>> cs;
    const long long lo = r == route::signs ? -100 : -50;  // both signs: pruned gives up
    for (int i = 0; i < cases_of(r); ++i) {
      auto c = until_route(r, "typed_pick_sets", [&] {
        auto c = G.sets(
            r, G.shape(r, r == route::exact_one ? 1 : 2),
            [&](int) {
              return tuple{G.pick(lo, 100), G.pick(lo, 100), G.pick(lo, 100), G.pick(lo, 100)};
            },
            int(G.pick(0, 2)));
        // one more copy of every item, so every tuple of a level comes three or more times
        const auto items = c.items;
        for (const auto& x : items) c.items.push_back(x);
        return c;
      });
      cs.push_back({"typed_pick_sets", c});
      if (r == route::exact_one) {  // a level of equal tuples whose one choice is negative: 0
        brute::instance d;
        d.k = 2;
        d.items = {{1, {-300, 0, 0, 0}}, {2, {5, 6, 7, 8}}, {2, {5, 6, 7, 8}}};
        cs.push_back({"typed_pick_sets", d});
      }
    }
    check(seed, {r, "sets equal tuples", cs});
  }
}

// Rule: end of input inside an item. Case 1 takes the route; case 2 repeats it with its last item
// cut after the type and attribute 0, so attribute 1 reads as 0 and the item keeps attributes
// 2 and 3 of its slot, which case 1 filled in input order (the search must leave the rows as they
// are); case 3 is missing and prints 10^8. (On exact_one every type has one item, so there is
// no order to keep.)
TEST(TypedPickRoutes, EndOfInputInsideAnItem) {
  constexpr unsigned seed = 20250107;
  gen G{std::mt19937_64(seed)};
  for (route r : searched) {
    SCOPED_TRACE(name(r));
    const long long lo = r == route::signs ? -100 : -50;  // both signs: pruned gives up
    for (int i = 0, tries = 0; i < 4; ++i) {
      auto c = G.plain(r, G.shape(r), [&](int) {
        return tuple{G.pick(lo, 100), G.pick(lo, 100), G.pick(lo, 100), G.pick(lo, 100)};
      });
      std::erase_if(c.items, [&](const brute::item& x) { return x.type < 1 || x.type > c.k; });
      // The cut item: the last of a type of two or more items (when there is one), moved to the
      // end, with attributes 2 and 3 unlike the first item of its type, and a large attribute 0
      // so that the best choice takes it and its leftovers decide the answer.
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        const int t = c.items[i].type;
        const auto first = std::find_if(c.items.begin(), c.items.end(),
                                        [&](const brute::item& x) { return x.type == t; });
        if (first == c.items.begin() + std::ptrdiff_t(i)) continue;
        if (first->a[2] == c.items[i].a[2] && first->a[3] == c.items[i].a[3]) ++c.items[i].a[2];
        std::rotate(c.items.begin() + std::ptrdiff_t(i), c.items.begin() + std::ptrdiff_t(i) + 1,
                    c.items.end());
        break;
      }
      brute::instance cut = c;
      cut.items.back().a[0] = 1000, cut.items.back().a[1] = 0;
      if ((r == route::signs || r == route::pruned) &&
          (route_in("typed_pick_plain", c) != r || route_in("typed_pick_plain", cut) != r)) {
        ASSERT_LT(++tries, 3000) << "no case takes the route";
        --i;
        continue;
      }
      const model m1 = of("typed_pick_plain", c), m2 = of("typed_pick_plain", cut);
      ASSERT_EQ(name(route_of(m1.lv, m1.start)), std::string(name(r)));
      ASSERT_EQ(name(route_of(m2.lv, m2.start)), std::string(name(r)));
      std::string in = "3\n" + c.text() + cut.text();
      in.resize(in.rfind('\n', in.size() - 2) + 1);  // drop the last item's line
      const auto& b = cut.items.back();
      in += std::to_string(b.type) + " " + std::to_string(b.a[0]);
      const std::vector<long long> want = {m1.want, m2.want, 100000000};
      EXPECT_EQ(harness::answers("typed_pick_plain", in), want) << "seed " << seed;
    }
  }
}

}  // namespace

// The small cases' kernel (at most three levels of at most 8 candidates) on each set that has
// one: random shapes of every count, with attributes everyday, near the edge of [-2^40, 2^40)
// and large enough that the product test decides (the M_j product just below and above 2^53).
// It must take exactly the cases that the double-precision route takes, and give walk's answer
// on each. The seed is printed on failure.
TEST(TypedPickRoutes, SmallCasesTakeWhatTheDoubleRouteTakes) {
  constexpr unsigned seed = 20261222;
  std::mt19937_64 g(seed);
  auto pick = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  constexpr long long e = 1LL << 40;
  int taken = 0, declined = 0;
  for (const auto& [n, ks] : kernels::sets()) {
    if (ks.small == nullptr) continue;  // this set takes the double-precision route
    for (int run = 0; run < 3000; ++run) {
      const int nt = int(pick(1, 3)), kind = int(pick(0, 3));
      // kind 0: everyday; 1: near the attribute range's edge, cancelled across levels; 2 and
      // 3: totals of about 2^13.3 (2^53 over four) scaled by a random factor near 1
      const long long scale = kind >= 2 ? (1LL << 13) + pick(-900, 900) : 100;
      std::vector<std::vector<rec>> rs(static_cast<std::size_t>(nt));
      tp::levels L;
      const rec* row[3];
      int cnt[3];
      for (int i = 0; i < nt; ++i) {
        const int c = int(pick(1, tp::detail::small_cap));
        for (int r = 0; r < c; ++r) {
          rec x{};
          for (int j = 0; j < 4; ++j)
            x.attr[j] = kind == 1 && j == 0 ? (i % 2 ? -1 : 1) * (e - pick(-2, 3))
                        : kind >= 2         ? pick(scale / 2, scale) / nt
                                            : pick(-150, 150);
          rs[std::size_t(i)].push_back(x);
        }
        row[i] = rs[std::size_t(i)].data(), cnt[i] = c;
        L.add(row[i], row[i] + c);
      }
      const tp::i64 want = tp::detail::walk(L, tp::totals{});
      const char* p[3];
      for (int i = 0; i < nt; ++i) p[i] = reinterpret_cast<const char*>(row[i]);
      tp::i64 got = -1, ref = -1;
      const tp::totals s;
      const bool took = ks.small(p, sizeof(rec), cnt, nt, s.v, &got);
      const bool exact_took = tp::detail::exact(row, cnt, nt, s, &ref);
      ASSERT_EQ(took, exact_took) << n << ", seed " << seed << ", run " << run;
      if (took) {
        ASSERT_EQ(got, want) << n << ", seed " << seed << ", run " << run;
        ++taken;
      } else {
        ++declined;
      }
    }
  }
  if (taken + declined > 0) {  // some set has the kernel
    EXPECT_GT(taken, 1000);    // the draws reach both sides of the test
    EXPECT_GT(declined, 100);
  }
}
