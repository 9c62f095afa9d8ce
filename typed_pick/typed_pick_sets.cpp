// typed_pick_sets: per case, keeps in each type 1..k only the items of the type's highest score.
// A type left with one item is fixed; each type left with several becomes a level, an ordered set
// of distinct attribute tuples, and a depth-first search tries every choice of one element per
// level. Prints ("%lld\n") the fixed choice's product when there is no level (negative or not),
// else the best product of the search, floored at 0. The levels, flattened in ascending order,
// go through the shared search. Cost: a sort per type plus one product per combination of level
// elements (fewer on deep cases, which the shared search prunes). Checked in tests/typed_pick.
#include <set>

#include "typed_pick/typed_pick.hpp"

using namespace typed_pick;

// A tied item as its level holds it: its attributes, ordered lexicographically (signed), so a
// level holds each distinct tuple once.
struct dfsitm {
  i64 attr[4];
  auto operator<=>(const dfsitm&) const = default;
};

static std::vector<item> v[W];  // items of types 1..last_type(k) of the case: in input order as
                                // read, best score first once sorted, then cut to the top score
static std::set<dfsitm> st[W];  // st[1..itcnt]: the levels; st[0] is never used
static int itcnt;
static levels lv;  // st[1..itcnt] flattened for the search
static totals sum;
static item rec;  // the record every item is read into; an item cut short by end of input
                  // keeps the previous item's later attributes (types 0 and above k included)

int main() {
  run_cases([](int n, int k) {
    const int kk = last_type(k);
    itcnt = 0;
    for (auto& s : st) s.clear();
    for (int t = 1; t <= kk; ++t) v[t].clear();
    // Only types 1..kk are stored: nothing else takes part, and a row never emptied (type 0)
    // would grow without bound over a run. Once read reports end of input every later item
    // would read as type 0 with the record untouched, so the loop stops there. (Not
    // buckets::fill: one five-target read into the run's single record decides what a cut item
    // holds, and a type's row has no slot limit.)
    for (int i = 0; i < n; ++i) {
      int t;
      bool got = read(t, rec.attr[0], rec.attr[1], rec.attr[2], rec.attr[3]);
      if (t >= 1 && t <= kk) {
        rec.score = score(rec.attr);
        v[t].push_back(rec);
      }
      if (!got) break;
    }
    sum = totals{};
    for (int t = 1; t <= kk; ++t) {
      auto& a = v[t];
      if (a.empty()) continue;
      std::sort(a.begin(), a.end());
      a.erase(
          std::find_if(a.begin(), a.end(), [&](const item& x) { return x.score != a[0].score; }),
          a.end());
      if (a.size() == 1) {
        sum.take(a[0].attr);
        continue;
      }
      ++itcnt;
      for (const item& x : a) st[itcnt].insert({x.attr[0], x.attr[1], x.attr[2], x.attr[3]});
    }
    const bool ok = itcnt == 0;  // no level: the fixed choice is the answer, negative or not
    lv.clear();
    for (int L = 1; L <= itcnt; ++L) lv.add(st[L].begin(), st[L].end());
    io::out.line(ok ? sum.value() : search(lv, sum));
  });
}
