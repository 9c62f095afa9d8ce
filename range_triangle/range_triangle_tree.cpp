// range_triangle_tree: reads blocks of 32-bit values and queries. Per block it replaces the
// values by their ranks among the block's distinct values and keeps the counts of one version
// of a segment tree over the ranks per prefix of the sequence, laid out per level of the tree
// as one bit vector over the positions (a wavelet matrix); a query l r finds the three largest
// values of a[l..r] as order statistics of versions r and l - 1, in one descent that splits
// only where they part, widens them to 64 bits and applies triangle_answer.
// Cost: O(n log m) time in sequential passes and 2 n ceil(log2 m) bits per block of n values
// with m distinct; O(log m) per query, two one-word lookups per level and walk; no allocation
// per query. Checked against a brute force and range_triangle_sort in tests/range_triangle.
#include <bit>

#include "common/cli.hpp"
#include "common/cpu.hpp"
#include "range_triangle/range_triangle.hpp"

using namespace range_triangle;

using u32 = std::uint32_t;

// The tree is binary over the ranks [0, 2^H), 2^H >= m, each inner node splitting its range
// into halves; a walk decides one rank bit per level, from bit H - 1 down, and reads at each
// node how many values of versions l - 1 and r lie in its lower half. Level h lists the
// positions stably sorted by the top h bits of their ranks (level 0 is position order) and holds
// one bit per entry, set when bit H-1-h of its rank is 0; the next level lists the set entries
// first, then the others, each in order. A node at depth h is one run of level h, and version
// k's values in it are the run's entries from positions 1..k, which come first. A walk carries,
// for versions l - 1 and r, the place in the level where that share ends: the zeros before the
// place (a rank), less those before the run, are the count the tree would read, and they map
// the place into the child's run: the zeros before it in the lower child, zeros[h] plus the
// ones before it in the upper one.
// Storage: per level and block of 32 positions one 64-bit entry, the zeros of the level before
// the block in its high half and the block's bits in its low half, so a rank is one word read
// and one count of ones.
static std::vector<int> a, b;   // ranks of the block (a[1..n]); its distinct values, ascending
static std::vector<int> spare;  // the other order of the positions while building
static std::vector<u64> keys, scratch;  // the block's values with their positions; scratch
static std::vector<u64> W;      // level h in W[h * per .. h * per + per)
static std::vector<u32> zeros;  // zeros[h]: positions whose rank has bit H-1-h equal to 0
static int H;                   // levels
static std::size_t per;         // entries per level: n / 32 + 1, so position n has its entry

// Ones of x: the processor's instruction when hw (a caller compiled for it), else a count of
// bit pairs, nibbles and bytes.
template <bool hw>
[[gnu::always_inline]] inline u32 ones(u32 x) {
  if constexpr (hw) {
    return u32(std::popcount(x));
  } else {
    x -= x >> 1 & 0x55555555u;
    x = (x & 0x33333333u) + (x >> 2 & 0x33333333u);
    return ((x + (x >> 4)) & 0x0f0f0f0fu) * 0x01010101u >> 24;
  }
}

// Zeros of level lv among its positions [0, i). Needs i <= n. O(1), one word.
template <bool hw>
[[gnu::always_inline]] inline u32 rank0(const u64* lv, u32 i) {
  const u64 e = lv[i >> 5];
  return u32(e >> 32) + ones<hw>(u32(e) & ((1u << (i & 31)) - 1));
}

// The walk of one or more of the three values: the part of its node's run in the current level
// (the places of versions l - 1 and r), the rank bits decided so far, and the order (1-based)
// within the part of the first value it stands for.
struct walk {
  u32 lo, hi, v;
  int k;
};

// Moves w from level h to the child that holds its k-th value, and returns how many of the
// part's values lie in the lower child; up receives the walk of the upper child's part for a
// value that comes first there. With guess the side is taken by a branch, which the processor
// predicts and so starts the next level's reads before this level's count is known: worth it
// where the side is mostly the same (the largest values of a long range keep to the upper
// halves), and a loss where it is not, so without guess the side costs no branch. Needs h < H.
template <bool hw, bool guess = false>
[[gnu::always_inline]] inline int step(walk& w, int h, walk& up) {
  const u64* lv = W.data() + std::size_t(h) * per;
  const u32 Z = zeros[std::size_t(h)];
  const u32 zl = rank0<hw>(lv, w.lo), zh = rank0<hw>(lv, w.hi);
  const u32 ul = Z + w.lo - zl, uh = Z + w.hi - zh;
  const int c = int(zh - zl);
  up = {ul, uh, 2 * w.v + 1, 1};
  if constexpr (guess) {
    if (c < w.k)
      w = {ul, uh, 2 * w.v + 1, w.k - c};
    else
      w = {zl, zh, 2 * w.v, w.k};
  } else {
    const u32 high = u32(c < w.k), mask = 0 - high;
    w.lo = zl ^ ((zl ^ ul) & mask), w.hi = zh ^ ((zh ^ uh) & mask);
    w.k -= c & int(mask), w.v = 2 * w.v + high;
  }
  return c;
}

// Walks the three values apart, m0 below m1 below m2, from level h to the leaves, and writes
// their ranks to out[0..3). O(H - h).
template <bool hw>
[[gnu::always_inline]] inline void apart(walk m0, walk m1, walk m2, int h, int* out) {
  for (walk up; h < H; ++h) step<hw>(m0, h, up), step<hw>(m1, h, up), step<hw>(m2, h, up);
  out[0] = int(m0.v), out[1] = int(m1.v), out[2] = int(m2.v);
}

// Walks p, two of the values on one path (the lower two when low, else the upper two), and s,
// the third, from level h until p parts, then on apart, and writes the ranks. O(H - h).
template <bool hw>
[[gnu::always_inline]] inline void pair(walk p, walk s, bool low, int h, int* out) {
  for (walk up, o; h < H; ++h) {
    const int k = p.k, c = step<hw>(p, h, up);
    step<hw>(s, h, o);
    if (c == k) [[unlikely]]  // the lower of the two below, the upper first above
      return low ? apart<hw>(p, up, s, h + 1, out) : apart<hw>(s, p, up, h + 1, out);
  }
  out[0] = int(low ? p.v : s.v), out[1] = int(p.v), out[2] = int(low ? s.v : p.v);
}

// Writes to out[0..3) the ranks of the k-th, (k+1)-th and (k+2)-th smallest (1-based) of the
// values at positions [lo, hi) of level 0, in one descent that splits only where they part:
// one walk while the three share a path (taking its sides by guess: while three or more values
// lie below the node, the largest mostly lie in its upper half), two once one leaves it, three
// once all part; beyond that the only branch that depends on the values is the test for a
// split, taken at most twice.
// Needs H >= 1, k >= 1 and k + 2 <= hi - lo. O(H).
template <bool hw>
[[gnu::always_inline]] inline void query(u32 lo, u32 hi, int k, int* out) {
  walk x{lo, hi, 0, k};
  for (int h = 0; h < H; ++h) {
    walk up;
    const int k0 = x.k, c = step<hw, true>(x, h, up);
    if (u32(c - k0) < 2) [[unlikely]]  // one (c = k0) or two of the three below, the rest above
      return c == k0 ? pair<hw>(up, x, false, h + 1, out) : pair<hw>(x, up, true, h + 1, out);
  }
  std::fill_n(out, 3, int(x.v));
}

// The descent, compiled once for processors with a count-of-ones instruction and once without;
// the choice is made once per run. (Built with PORTABLE_ONLY, as the tests also run it, the
// program always takes the portable one.)
#if (defined(__x86_64__) || defined(__i386__)) && !defined(PORTABLE_ONLY)
[[gnu::target("popcnt")]] static void query_popcnt(u32 lo, u32 hi, int k, int* out) {
  query<true>(lo, hi, k, out);
}
static void query_portable(u32 lo, u32 hi, int k, int* out) { query<false>(lo, hi, k, out); }
static void (*const descent)(u32, u32, int, int*) =
    cpu::has().popcnt ? query_popcnt : query_portable;
#elif defined(PORTABLE_ONLY)
static void descent(u32 lo, u32 hi, int k, int* out) { query<false>(lo, hi, k, out); }
#else
static void descent(u32 lo, u32 hi, int k, int* out) { query<true>(lo, hi, k, out); }
#endif

// Compresses a[1..n] to ranks and builds the levels, each in one pass over the order of the
// level above. Nothing needs clearing from the previous block: every entry of levels 0..H-1 up
// to position n is rewritten, and no lookup reads past position n; the storage only grows.
static void build(int n) {
  // Ranks from one sort of (value, position) keys by value, the value biased so that its order
  // as an unsigned number is its signed order: equal values end up adjacent and each position
  // learns its rank in one pass, without a search per value.
  keys.resize(std::size_t(n));
  for (int j = 1; j <= n; ++j)
    keys[std::size_t(j - 1)] = u64(u32(a[j]) ^ 0x80000000u) << 32 | u64(j);
  // The radix sort's passes cost O(2^11) each whatever the length: short blocks sort directly.
  if (n < 1024) {
    std::sort(keys.begin(), keys.end());
  } else {
    scratch.resize(keys.size());
    if (radix_sort(keys.data(), scratch.data(), keys.size(), [](u64 k) { return k >> 32; }))
      keys.swap(scratch);
  }
  b.clear();
  for (u64 key : keys) {
    const int v = int(u32(key >> 32) ^ 0x80000000u);
    if (b.empty() || b.back() != v) b.push_back(v);
    a[u32(key)] = int(b.size()) - 1;
  }
  const int m = int(b.size());
  for (H = 0; (1LL << H) < m;) ++H;
  if (H == 0) return;  // one distinct value at most: every query answers from b alone
  per = std::size_t(n) / 32 + 1;
  if (W.size() < std::size_t(H) * per) W.resize(std::size_t(H) * per);
  zeros.resize(std::size_t(H));
  spare.resize(std::size_t(n));
  // Level 0's zeros are the ranks below 2^(H-1); each pass counts the zeros of the next level.
  u32 zn = 0;
  for (int j = 1; j <= n; ++j) zn += u32(a[j]) >> (H - 1) == 0;
  zeros[0] = zn;
  int *cur = a.data() + 1, *nxt = spare.data();
  for (int h = 0; h < H; ++h) {
    const int s = H - 1 - h;
    u64* lv = W.data() + std::size_t(h) * per;
    const u32 Z = zeros[std::size_t(h)];
    u32 z = 0, znext = 0;
    for (u32 x = 0, i = 0; x < per; ++x) {
      const u32 before = z;
      u32 word = 0;
      if (s == 0) {  // the last level: no order below it
        for (const u32 to = std::min(i + 32, u32(n)); i < to; ++i) {
          const u32 low = (u32(cur[i]) & 1) ^ 1;
          word |= low << (i & 31), z += low;
        }
      } else {
        for (const u32 to = std::min(i + 32, u32(n)); i < to; ++i) {
          const u32 v = u32(cur[i]), low = (v >> s & 1) ^ 1;
          word |= low << (i & 31);
          nxt[Z + i - z - ((Z + i - 2 * z) & (0 - low))] = int(v);  // z or Z + i - z, no branch
          z += low, znext += (v >> (s - 1) & 1) ^ 1;
        }
      }
      lv[x] = u64(before) << 32 | word;
    }
    if (s > 0) zeros[std::size_t(h) + 1] = znext;
    std::swap(cur, nxt);
  }
}

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  run(a, build, [](int l, int r) -> i64 {
    int d = r - l;
    if (d <= 1) return -1;
    int v[3] = {0, 0, 0};  // ranks of the third, second and first largest
    if (H > 0) descent(u32(l - 1), u32(r), d - 1, v);
    return triangle_answer(b[std::size_t(v[2])], b[std::size_t(v[1])], b[std::size_t(v[0])]);
  });
}
