// typed_pick_ranked: per case, files the items by type, ranks them by score, sorts each type best
// first and searches every choice of one of the m best items per non-empty type 1..k, where m is
// c for c <= 4 items, 4 for c <= 9 and c / 2 above; prints the best product ("%lld\n", 0 floor).
// Cost: sorting plus one product per leaf. Checked in tests/typed_pick.
#include "typed_pick/typed_pick.hpp"

using namespace typed_pick;

static buckets<item> b;

// Candidate count of a type with c >= 1 items.
static int cap(int c) { return c <= 4 ? c : c <= 9 ? 4 : c / 2; }

int main() {
  run_cases([](int n, int k) {
    b.fill(n, [](item& r) { r.score = score(r.attr); });
    for (int t = 1; t <= std::min(k, W - 1); ++t)
      std::sort(b.v[t].begin(), b.v[t].begin() + b.sz[t]);
    io::out.line(best(b, k, cap));
  });
}
