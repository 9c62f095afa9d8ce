// range_triangle_tree: reads blocks of 32-bit values and queries. Per block it replaces the
// values by their ranks among the block's distinct values and builds one version of a
// persistent segment tree per prefix (path copying); a query l r finds the three largest values
// of a[l..r] as order statistics of versions r and l - 1, widens them to 64 bits and applies
// triangle_answer. Cost: O(n log n) per block, O(log m) per query, no allocation per query.
// Checked against a brute force and range_triangle_sort in tests/range_triangle.
#include "range_triangle/range_triangle.hpp"

using namespace range_triangle;

// A tree node over a half-open rank range: its children's node numbers and how many values of
// its version have a rank in the range. Node 0 is the shared empty node, its own child.
struct node {
  int left, right, count;
};

static std::vector<int> a, b, rt;  // ranks of the block; its distinct values; version roots
static std::vector<node> T(1);     // node pool; never resized while a block is being built
static int idx, m, used;           // last node handed out; distinct values; versions built

// Builds into out the subtree over [lo, hi) of version prev plus one value of rank pos, handing
// out one node per level. Needs lo <= pos < hi and a free node per level in T (out may point
// into T, so T must not move). O(log(hi - lo)).
static void insert(int prev, int& out, int lo, int hi, int pos) {
  node& t = T[out = ++idx];
  t = T[prev], ++t.count;
  if (hi == lo + 1) return;
  int mid = lo + (hi - lo) / 2;
  if (pos < mid)
    insert(T[prev].left, t.left, lo, mid, pos);
  else
    insert(T[prev].right, t.right, mid, hi, pos);
}

// Rank of the k-th smallest (1-based) of the values in newer that are not in older, over ranks
// [lo, hi). Needs 1 <= k <= count(newer) - count(older). O(log(hi - lo)).
static int query(int older, int newer, int lo, int hi, int k) {
  while (hi != lo + 1) {
    int mid = lo + (hi - lo) / 2, c = T[T[newer].left].count - T[T[older].left].count;
    if (c >= k)
      older = T[older].left, newer = T[newer].left, hi = mid;
    else
      k -= c, older = T[older].right, newer = T[newer].right, lo = mid;
  }
  return lo;
}

// Compresses a[1..n] to ranks and builds versions 1..n. Clears first only the nodes and roots
// the previous block used, which leaves the same all-zero state as clearing the whole pool.
static void build(int n) {
  std::fill(T.begin() + 1, T.begin() + idx + 1, node{});
  std::fill(rt.begin(), rt.begin() + used, 0);
  idx = 0, used = n + 1;
  b.assign(a.begin() + 1, a.begin() + n + 1);
  std::sort(b.begin(), b.end());
  m = int(std::unique(b.begin(), b.end()) - b.begin());
  for (int j = 1; j <= n; ++j)
    a[j] = int(std::lower_bound(b.begin(), b.begin() + m, a[j]) - b.begin());
  int h = 1;  // nodes per insertion: levels of a tree over m ranks
  for (long long s = 1; s < m; s <<= 1) ++h;
  if (T.size() < 1 + std::size_t(n) * h) T.resize(1 + std::size_t(n) * h);
  if (rt.size() < std::size_t(n) + 1) rt.resize(std::size_t(n) + 1);
  for (int k = 1; k <= n; ++k) insert(rt[k - 1], rt[k], 0, m, a[k]);
}

int main() {
  run(a, build, [](int l, int r) -> i64 {
    int d = r - l;
    if (d <= 1) return -1;
    int o = rt[l - 1], w = rt[r];
    i64 x = b[query(o, w, 0, m, d + 1)], y = b[query(o, w, 0, m, d)],
        z = b[query(o, w, 0, m, d - 1)];
    return triangle_answer(x, y, z);
  });
}
