// typed_pick_sets: per case, keeps in each type 1..k only the items of the type's highest score.
// A type left with one item is fixed; each type left with several becomes a level, its distinct
// attribute tuples in ascending order, and a depth-first search tries every choice of one element
// per level. Prints ("%lld\n") the fixed choice's product when there is no level (negative or
// not), else the best product of the search, floored at 0. The levels go through the shared
// search. Cost: one pass over the items (the cut to the top score is made as they come), a sort
// per level, plus one product per combination of level elements (fewer on deep cases, which the
// shared search prunes). Checked in tests/typed_pick.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

#include "common/cli.hpp"
#include "common/input.hpp"
#include "common/output.hpp"
#include "typed_pick/instance.hpp"
#include "typed_pick/search.hpp"

using namespace typed_pick;

// A tied item as its level holds it: its attributes, ordered lexicographically (signed), so a
// level holds each distinct tuple once.
struct dfsitm {
  i64 attr[4];
  auto operator<=>(const dfsitm&) const = default;
};

// v[t], t in 1..last_type(k): the items of type t that share the highest score of the type's
// items read so far (hs[t]), in input order; once the case is read, sorted and with equal tuples
// merged when the type is a level. Storage is kept from case to case.
// Index W gathers the items of the types that take no part, whose hs stays at the highest score:
// filing tests no type, so its one branch is the rare new or equal top score.
static std::vector<dfsitm> v[W + 1];
static i64 hs[W + 1];
static int itcnt;  // levels of the case: the types left with two or more top-score items
static levels lv;  // the levels copied for the search when it prunes
static totals sum;
static i64 rec[4];  // the attributes every item is read into; an item cut short by end of input
                    // keeps the previous item's later attributes (types 0 and above k included)

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  run_cases([](int n, int k) {
    const int kk = last_type(k);
    for (int t = 1; t <= kk; ++t) v[t].clear(), hs[t] = INT64_MIN;
    v[W].clear(), hs[W] = INT64_MAX;
    // Only the top-score items of types 1..kk are kept: nothing else takes part, and the cut to
    // them is made as the items come, since it is the same in any order (hs[t] starts below
    // every score, so the first item of a type always counts). Once read reports end of input
    // every later item would read as type 0 with the record untouched, so the loop stops there.
    // (Not buckets::fill: one five-target read into the run's single record decides what a cut
    // item holds, and a type has no item limit.)
    const unsigned types = kk > 0 ? unsigned(kk) : 0;  // t takes part when t - 1 < types (unsigned)
    auto file = [&](int t, i64 x0, i64 x1, i64 x2, i64 x3) {
      t = unsigned(t) - 1u < types ? t : W;
      const i64 a[4] = {x0, x1, x2, x3};
      const i64 sc = score(a);
      if (sc < hs[t]) [[likely]]
        return;
      if (sc > hs[t]) v[t].clear(), hs[t] = sc;
      v[t].push_back({x0, x1, x2, x3});
    };
    for (int i = 0; i < n;) {
      // Whole items straight from the reader's queue, five values each, as five-target reads
      // would take them; the record is left holding the last one.
      const std::int32_t* p;
      const int m = int(std::min<std::size_t>(std::size_t(n - i), io::in.queued(p) / 5));
      if (m > 0) {
        for (int e = 0; e < m; ++e, p += 5) file(p[0], p[1], p[2], p[3], p[4]);
        p -= 4;
        rec[0] = p[0], rec[1] = p[1], rec[2] = p[2], rec[3] = p[3];
        io::in.taken(std::size_t(5 * m));
        i += m;
        continue;
      }
      int t;
      // Read into scalars that start as the record, so they stay in registers; a target that
      // end of input leaves unread keeps the record's value.
      i64 x0 = rec[0], x1 = rec[1], x2 = rec[2], x3 = rec[3];
      const bool got = read(t, x0, x1, x2, x3);
      rec[0] = x0, rec[1] = x1, rec[2] = x2, rec[3] = x3;
      file(t, x0, x1, x2, x3);
      if (!got) break;
      ++i;
    }
    sum = totals{};
    const dfsitm* row[W];
    int cnt[W];
    itcnt = 0;
    for (int t = 1; t <= kk; ++t) {
      auto& a = v[t];
      if (a.empty()) continue;
      if (a.size() == 1) {
        sum.take(a[0].attr);
        continue;
      }
      std::sort(a.begin(), a.end());
      row[itcnt] = a.data();
      cnt[itcnt++] = int(std::unique(a.begin(), a.end()) - a.begin());
    }
    // no level: the fixed choice is the answer, negative or not
    io::out.line(itcnt == 0 ? sum.value() : search(row, cnt, itcnt, sum, lv));
  });
}
