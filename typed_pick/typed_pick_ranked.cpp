// typed_pick_ranked: per case, files the items by type, ranks them by score, sorts each type best
// first and searches every choice of one of the m best items per non-empty type 1..k, where m is
// c for c <= 4 items, 4 for c <= 9 and c / 2 above; prints the best product ("%lld\n", 0 floor).
// Cost: sorting plus one product per choice (fewer where the shared search's bounds rule some out).
// Checked in tests/typed_pick.
#include "common/cli.hpp"
#include "common/output.hpp"
#include "typed_pick/instance.hpp"
#include "typed_pick/search.hpp"
#include "typed_pick/sort_row.hpp"

using namespace typed_pick;

static buckets<item4> b;
static levels lv;

// The ranking policy, the one place that caps a row: main has scored and sorted each row best
// first (in place: later cases see the slots in that order), and its first m items are the
// type's candidates.
struct ranked {
  // m for a row of c >= 1 items. O(1).
  static int candidates(item4*, int c) { return c <= 4 ? c : c <= 9 ? 4 : c / 2; }
};

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  run_cases([](int n, int k) {
    b.fill(n);
    // O(c^2) per row up to 64 items (O(c log c) beyond); every row holds at least 64 slots
    item4* rows[W];
    const int last = last_type(k);
    for (int t = 1; t <= last; ++t) rows[t - 1] = b.v[t].data();
    sort_rows(rows, b.sz + 1, last);
    io::out.line(best<ranked>(b, k, lv));
  });
}
