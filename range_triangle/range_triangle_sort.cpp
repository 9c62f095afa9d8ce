// range_triangle_sort: reads blocks of 64-bit values and queries, and answers each query l r by
// copying a[l..r], sorting the copy ascending, reversing it and applying triangle_answer to its
// first three entries (-1 when the range holds fewer than three). Nothing is prepared per block.
// Cost: O(L log L) per query of length L; one copy buffer reused across queries.
// Checked against a brute force and range_triangle_tree in tests/range_triangle.
#include "range_triangle/range_triangle.hpp"

using namespace range_triangle;

static std::vector<i64> a, c;  // the values; the copy of the current query's range

int main() {
  run(
      a, [](int) {},
      [](int l, int r) {
        c.assign(a.begin() + l, a.begin() + r + 1);
        std::sort(c.begin(), c.end());
        std::reverse(c.begin(), c.end());
        return c.size() < 3 ? -1 : triangle_answer(c[0], c[1], c[2]);
      });
}
