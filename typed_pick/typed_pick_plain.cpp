// typed_pick_plain: per case, files the items by type in input order and searches every choice of
// one item per non-empty type 1..k; prints the best product ("%lld\n", 0 floor), the best over
// all admissible choices. No score, no sort, no cap; otherwise the ranked program's skeleton.
// Cost: one product per leaf, the product of the per-type item counts. Checked in tests/typed_pick.
#include "typed_pick/typed_pick.hpp"

using namespace typed_pick;

static buckets<item4> b;
static levels lv;

// Every item of a type is a candidate, in input order.
struct every {
  static int candidates(item4*, int c) { return c; }
};

int main() {
  run_cases([](int n, int k) {
    b.fill(n);
    std::printf("%lld\n", (long long)best<every>(b, k, lv));
  });
}
