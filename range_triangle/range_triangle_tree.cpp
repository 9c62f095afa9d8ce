// range_triangle_tree: reads blocks of 32-bit values and queries. Per block it replaces the
// values by their ranks among the block's distinct values and builds one version of a
// persistent segment tree per prefix (path copying); a query l r finds the three largest values
// of a[l..r] as order statistics of versions r and l - 1, in one descent that splits only where
// they part, widens them to 64 bits and applies triangle_answer.
// Cost: O(n log n) time and n ceil(log2 m / 3) cache lines per block of n values with m distinct,
// O(log m) per query (about log2 m / 3 rounds of cache misses), no allocation per query.
// Checked against a brute force and range_triangle_sort in tests/range_triangle.
#include "common/pages.hpp"
#include "range_triangle/range_triangle.hpp"

using namespace range_triangle;

// The tree is binary over the ranks [0, 2^H), 2^H >= m, each inner node splitting its range
// into halves; a walk decides one rank bit per level, from bit H - 1 down. Its nodes are stored
// three levels to a tile of one cache line, so a walk reads one line per version for three
// levels: a tile holds the seven nodes of a three-level subtree in heap order (position p,
// lower child 2p, upper child 2p + 1), each as the count of its version's values in its lower
// half, and the tiles of the eight subtrees below. A path has per = ceil(H / 3) tiles; the
// last one holds the remaining L = H - 3 (per - 1) levels, and in place of tiles below it the
// values of its 2^L ranks, so a walk that ends there finds the value it stands for in the line
// it already has. Tile 0 is the shared empty tile, its own child, with no values.
struct alignas(64) tile {
  int lower[7];  // lower[p - 1]: values of the node at position p in its lower half
  int child[8];  // child[p - 2^L]: the tile below position p of the last level, or its value
};

static std::vector<int> a, b;  // ranks of the block; its distinct values, ascending
static std::vector<u64> keys, spare;  // the block's values with their positions; scratch
static std::vector<int> last;  // per level and path prefix: the newest tile there, or 0
static pages::block<tile> T;   // tile pool; T[0] is the empty tile and is never written
static int H, per;             // levels of the tree; tiles per path

// Tile d (0-based) of the path of version k >= 1: versions take consecutive runs of tiles,
// so a version's root needs no table. Version 0 is tile 0.
static int at(int k, int d) { return 1 + (k - 1) * per + d; }

// Makes T hold at least n tiles, T[0] empty. The pool is rebuilt per block of values, so
// growing drops the old contents. Huge pages: walks jump across the whole pool.
static void reserve(std::size_t n) {
  static std::size_t cap = 0;
  if (n <= cap) return;
  cap = std::max(n, cap + cap / 2);
  T = pages::huge<tile>(cap);
  T[0] = tile{};
}

// Builds version k: version k - 1 plus one value of rank pos, in tiles at(k, 0..per-1).
// The tile that version k - 1 has at each level of the path is the newest tile built there
// (every insertion through it replaced it), so it is looked up in last rather than found by a
// walk, and the lookups do not wait on each other. Needs 0 <= pos < m, H >= 1. O(H).
static void insert(int k, int pos) {
  for (int d = 0, bit = H - 1, off = 0; d < per; off += 1 << 3 * d, ++d) {
    int& slot = last[std::size_t(off + (pos >> (H - 3 * d)))];
    tile& t = T[at(k, d)];
    t = T[slot];
    slot = at(k, d);
    int p = 1, L = std::min(3, bit + 1);
    for (int l = 0; l < L; ++l, --bit)
      if (pos >> bit & 1)
        p = 2 * p + 1;
      else
        ++t.lower[p - 1], p = 2 * p;
    if (bit >= 0) {
      t.child[p - 8] = at(k, d + 1);
    } else {  // the values of the ranks pos - (p - 2^L) .. that exist
      int r0 = pos - (p - (1 << L)), e = std::min(1 << L, int(b.size()) - r0);
      std::copy_n(b.begin() + r0, e, t.child);
    }
  }
}

// Writes to out[0..3) the k-th, (k+1)-th and (k+2)-th smallest (1-based) of the values in
// version w that are not in version o (given as root tiles). The three walk as one group
// while they lie on the same side of each node; where they part the group splits in two, each
// part walking on from there. The groups advance one tile per round, so their cache misses
// overlap. Needs H >= 1, k >= 1 and k + 2 <= count(w) - count(o). O(H).
static void query(int o, int w, int k, int* out) {
  struct group {
    int o, w, p, bit, k, cnt, first;  // tiles, position in them, next bit, members
  } g[3] = {{o, w, 1, H - 1, k, 3, 0}, {}, {}};
  for (int ng = 1, active = 1; active;) {
    active = 0;
    for (int i = 0; i < ng; ++i) {
      group& x = g[i];
      if (x.bit < 0) continue;
      if (x.p >= 8) x.o = T[x.o].child[x.p - 8], x.w = T[x.w].child[x.p - 8], x.p = 1;
      const tile &bo = T[x.o], &bw = T[x.w];
      for (; x.bit >= 0 && x.p < 8; --x.bit) {
        int c = bw.lower[x.p - 1] - bo.lower[x.p - 1];
        if (c >= x.k + x.cnt - 1) {
          x.p = 2 * x.p;
        } else if (c < x.k) {
          x.k -= c, x.p = 2 * x.p + 1;
        } else {  // members k..c lie in the lower half, the others start a group above
          int below = c - x.k + 1;
          g[ng++] = {x.o, x.w, 2 * x.p + 1, x.bit - 1, 1, x.cnt - below, x.first + below};
          x.cnt = below, x.p = 2 * x.p;
        }
      }
      active |= x.bit >= 0;
    }
  }
  int L = H - 3 * (per - 1);
  for (int i = 0; i < 3; ++i)
    if (const group& x = g[i]; x.cnt > 0)
      std::fill_n(out + x.first, x.cnt, T[x.w].child[x.p - (1 << L)]);
}

// Compresses a[1..n] to ranks and builds versions 1..n. Nothing needs clearing from the
// previous block: every tile of a version is copied whole from tile 0 or from a tile built
// earlier in this block before anything links to it, so no link reaches a stale one;
// b, last and a[1..n] are rewritten.
static void build(int n) {
  // Ranks from one sort of (value, position) keys by value, the value biased so that its order
  // as an unsigned number is its signed order: equal values end up adjacent and each position
  // learns its rank in one pass, without a search per value.
  keys.resize(std::size_t(n));
  for (int j = 1; j <= n; ++j)
    keys[std::size_t(j - 1)] = u64(std::uint32_t(a[j]) ^ 0x80000000u) << 32 | u64(j);
  // The radix sort's passes cost O(2^11) each whatever the length: short blocks sort directly.
  if (n < 1024) {
    std::sort(keys.begin(), keys.end());
  } else {
    spare.resize(keys.size());
    if (radix_sort(keys.data(), spare.data(), keys.size(), [](u64 k) { return k >> 32; }))
      keys.swap(spare);
  }
  b.clear();
  for (u64 key : keys) {
    const int v = int(std::uint32_t(key >> 32) ^ 0x80000000u);
    if (b.empty() || b.back() != v) b.push_back(v);
    a[std::uint32_t(key)] = int(b.size()) - 1;
  }
  int m = int(b.size());
  for (H = 0; (1LL << H) < m;) ++H;
  per = (H + 2) / 3;
  if (H == 0) return;  // one distinct value at most: every query answers from b alone
  reserve(1 + std::size_t(n) * std::size_t(per));
  // Prefixes of 3d < H bits at level d: fewer than 8/7 * 2^H < 3m slots in all.
  last.assign(std::size_t(((1LL << 3 * per) - 1) / 7), 0);
  // The tiles an insertion copies lie anywhere in the pool; asking for those of the insertion
  // eight ahead (from last as it stands now: a later insertion may replace one, which costs
  // only a wasted fetch) overlaps their misses with the work in between.
  constexpr int ahead = 8;
  for (int k = 1; k <= n; ++k) {
    if (k + ahead <= n)
      for (int d = 0, off = 0; d < per; off += 1 << 3 * d, ++d)
        __builtin_prefetch(&T[last[std::size_t(off + (a[k + ahead] >> (H - 3 * d)))]]);
    insert(k, a[k]);
  }
}

int main() {
  run(a, build, [](int l, int r) -> i64 {
    int d = r - l;
    if (d <= 1) return -1;
    int v[3];  // the third, second and first largest: the (d-1)-th..(d+1)-th smallest
    if (H == 0)
      std::fill_n(v, 3, b[0]);
    else
      query(l == 1 ? 0 : at(l - 1, 0), at(r, 0), d - 1, v);
    return triangle_answer(v[2], v[1], v[0]);
  });
}
