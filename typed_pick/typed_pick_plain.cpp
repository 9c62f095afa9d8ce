// typed_pick_plain: per case, files the items by type in input order and searches every choice of
// one item per non-empty type 1..k; prints the best product ("%lld\n", 0 floor), the best over
// all admissible choices. No cap, and the rows stay in input order; otherwise the ranked
// program's skeleton. Cost: one product per choice, the product of the per-type item counts,
// except for the choices that the shared search's bounds rule out. Checked in tests/typed_pick.
#include "common/cli.hpp"
#include "common/output.hpp"
#include "typed_pick/instance.hpp"
#include "typed_pick/search.hpp"

using namespace typed_pick;

static buckets<item4> b;
static levels lv;

// Every item of a type is a candidate (the search may visit them in its own order).
struct every {
  static int candidates(item4*, int c) { return c; }
};

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  run_cases([](int n, int k) {
    b.fill(n);
    io::out.line(best<every>(b, k, lv));
  });
}
