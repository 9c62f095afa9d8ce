// The ranked program's sort of a row: best score first, in the arrangement std::sort leaves on
// the items with their scores (later cases can see it through the slots that an item cut short
// by end of input reuses, and it decides which items are tried when equal scores straddle the
// cap). O(c^2) up to 16 items, else O(c log c). Checked by tests/typed_pick/sort_test.cpp
// against std::sort on rows with ties, and through the ranked program's tests.
#pragma once
#include <algorithm>
#include <vector>

#include "typed_pick/instance.hpp"

namespace typed_pick {

// Sorts row[0, c) best score first, leaving it exactly as std::sort leaves the items with their
// scores (an item's score is computed from its attributes, so a record needs no room for it).
// Up to 16 items std::sort is an insertion sort, which is stable, so the arrangement is the one
// stable order: item i goes to the number of items of a higher score plus those of an equal
// score before it (tests/typed_pick compares the two on rows with ties). Longer rows are copied
// with their scores, go through std::sort and are copied back. O(c^2) up to 16 items, else
// O(c log c).
inline void sort_row(item4* row, int c) {
  if (c > 16) {
    static std::vector<item> sorted;  // kept from call to call
    sorted.resize(std::size_t(c));
    for (int i = 0; i < c; ++i) {
      const i64(&a)[4] = row[i].attr;
      sorted[std::size_t(i)] = {{a[0], a[1], a[2], a[3]}, score(a)};
    }
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < c; ++i) std::copy_n(sorted[std::size_t(i)].attr, 4, row[i].attr);
    return;
  }
  i64 s[16];
  int to[16] = {};
  for (int i = 0; i < c; ++i) s[i] = score(row[i].attr);
  for (int i = 0; i < c; ++i)
    for (int j = i + 1; j < c; ++j) {
      const int later_first = s[j] > s[i];
      to[i] += later_first, to[j] += 1 - later_first;
    }
  item4 tmp[16];
  for (int i = 0; i < c; ++i) tmp[to[i]] = row[i];
  std::copy(tmp, tmp + c, row);
}

}  // namespace typed_pick
