// range_triangle_sort: reads blocks of 64-bit values and queries, and answers each query l r
// with triangle_answer of the three largest values of a[l..r] (-1 when the range holds fewer
// than three), found by one pass over the range, branch-free and vectorised where the processor
// allows (top3.hpp). These are exactly the first three entries of the range sorted descending;
// no copy is made and nothing is prepared per block beyond storing the values.
// Cost: O(L) per query of length L. Checked against a brute force and range_triangle_tree in
// tests/range_triangle.
#include "common/cli.hpp"
#include "range_triangle/range_triangle.hpp"
#include "range_triangle/top3.hpp"

using namespace range_triangle;

static std::vector<i64> a;  // the values

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  const top3_fn top3 = widest();
  run(
      a, [](int) {},
      [top3](int l, int r) {
        if (r - l < 2) return i64(-1);
        const three t = top3(a.data() + l, std::size_t(r - l + 1));
        return triangle_answer(t.x, t.y, t.z);
      });
}
