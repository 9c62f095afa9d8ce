// bracket_reorder: reads T, then per case n and k (through read) and a bracket string ("%s"),
// builds the target of length n with exactly k balanced prefixes ("()" k - 1 times, then one
// nested block), turns the string into it by greedy left-to-right reversals and prints their
// count ("%d\n") and 1-based bounds ("%d %d\n"). Cost: O(n) per case on brackets only (each
// bound found by a position that only moves forward), O(n^2) at worst with other bytes (n - 1
// searches and reversals); lines are copied from a table of decimal texts. Checked by a
// reversal-applying property test and a literal simulation in tests/bracket_reorder.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "common/cli.hpp"
#include "common/input.hpp"
#include "common/output.hpp"

using u64 = std::uint64_t;

constexpr std::size_t N = 2050;  // capacity of s (2049 characters and the terminator) and of t
constexpr std::size_t W = (N + 63) / 64;  // words of 64 positions
// t is never terminated: only t[0..m) of the current case is read. Both are whole words of 64
// bytes, which brackets() reads.
alignas(64) static char s[W * 64], t[W * 64];

// Decimal texts of 0..N - 1, each followed by ' ' (sp) or '\n' (nl), in the low bytes of a
// word (in memory order on this little-endian machine) whose top byte is the text's length with
// its separator: a reversal line is two loads and two 8-byte stores. Built at compile time.
struct decimals {
  u64 sp[N], nl[N];
};
static constexpr decimals dec = [] {
  decimals d{};
  for (std::size_t v = 0; v < N; ++v) {
    char x[8]{};
    std::size_t n = 0;
    for (std::size_t u = v;; u /= 10) {
      x[n++] = char('0' + u % 10);
      if (u < 10) break;
    }
    u64 w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= u64(std::uint8_t(x[n - 1 - i])) << (8 * i);
    d.sp[v] = w | u64(' ') << (8 * n) | u64(n + 1) << 56;
    d.nl[v] = w | u64('\n') << (8 * n) | u64(n + 1) << 56;
  }
  return d;
}();

// This case's reversal lines "l r\n" as they are found (l, r 1-based, at most N - 2 lines:
// every search stays in s[0..e) with e <= N - 1 and finds a position past i), and their count.
// Each is at most 10 bytes; a copy writes 8 bytes and counts its length. A search keeps its
// lines in a local copy (o and m in registers: the bytes it stores could otherwise alias them)
// and hands it back.
struct lines {
  alignas(64) static inline char text[(N - 2) * 10 + 8];
  char* o = text;
  int m = 0;

  // Writes the text of x at o, moving o past it (the rest of the 8 bytes is overwritten or lies
  // past the end).
  static void put(char*& o, u64 x) { std::memcpy(o, &x, 8), o += x >> 56; }

  // Adds the line of the reversal of s[i..j] (0-based, i < j < N - 1).
  void add(int i, int j) { put(o, dec.sp[i + 1]), put(o, dec.nl[j + 1]), ++m; }
  // Prints the count, then the lines, with one check of the output space.
  void print() const {
    const std::size_t n = std::size_t(o - text);
    char* p = io::out.room(8 + n);
    put(p, dec.nl[m]);
    std::memcpy(p, text, n);
    io::out.wrote(p + n);
  }
};

// Reads one white-space delimited token into s, cut to N - 1 characters and terminated, and
// consumes the rest of a longer token, so nothing of it becomes the next case's input. s is
// empty when the input ends before a token. O(token).
static void scan() {
  std::size_t m = 0;
  io::in.word([&](const char* p, std::size_t n) {
    n = std::min(n, N - 1 - m);
    std::memcpy(s + m, p, n), m += n;
  });
  s[m] = 0;
}

// Writes the first m characters of the target of n and k into t and returns m: the target is
// k - 1 pairs "()", then h - k + 1 '(' and as many ')' (h = n >> 1, a part is empty when its
// count is not positive), and m is its length cut to [0, min(n, N)]. Within the contract (n even,
// 1 <= k <= h) it has length n. Counts are 64-bit, so no k or n overflows. O(m).
static int target(int n, int k) {
  static constexpr auto pairs = [] {
    std::array<char, N + 1> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = "()"[i & 1];
    return a;
  }();
  long long h = n >> 1, p = 2 * std::max(k - 1LL, 0LL), q = std::max(h - k + 1, 0LL);
  const long long m = std::clamp(std::min(p + 2 * q, (long long)n), 0LL, (long long)N);
  p = std::min(p, m), q = std::min(q, m - p);
  std::memcpy(t, pairs.data(), std::size_t(p));
  std::memset(t + p, '(', std::size_t(q));
  std::memset(t + p + q, ')', std::size_t(m - p - q));
  return int(m);
}

// Bit i % 64 of open[i / 64] set where x[i] is '(', of close[i / 64] where it is ')', for i in
// [0, e), both clear from e on; true when x[0..e) holds brackets only. Reads x[0..e) rounded up
// to 64 bytes. SSE2, which every x86-64 has: 16 bytes a step. O(e).
static bool brackets(const char* x, int e, u64* open, u64* close) {
  const __m128i o = _mm_set1_epi8('('), c = _mm_set1_epi8(')');
  u64 other = 0;
  for (int w = 0; w * 64 < e; ++w) {
    u64 ow = 0, cw = 0;
    for (int g = 0; g < 4; ++g) {
      const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(x + 64 * w + 16 * g));
      ow |= u64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, o)))) << (16 * g);
      cw |= u64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))) << (16 * g);
    }
    const u64 in = e - 64 * w >= 64 ? ~u64(0) : (u64(1) << (e - 64 * w)) - 1;
    open[w] = ow & in, close[w] = cw & in, other |= ~(ow | cw) & in;
  }
  return !other;
}

// The positions p >= from whose bit is set in bits[p / 64], in increasing order; bits must be
// clear from e on.
class ones {
  const u64* bits;
  u64 cur;  // the bits of the word at base not yet taken
  int base, e;

 public:
  ones(const u64* b, int from, int end) : bits(b), cur(0), base(from & ~63), e(end) {
    if (from < e) cur = b[from >> 6] & (~u64(0) << (from & 63));
  }
  // The next position, or e when there is none. O(1 + words skipped).
  int next() {
    while (!cur) {
      if ((base += 64) >= e) return e;
      cur = bits[base >> 6];
    }
    const int p = base + std::countr_zero(cur);
    cur &= cur - 1;
    return p;
  }
};

// s[0..e) and t[0..e) as bits, by brackets(): where each has '(' (o) and ')' (c).
static u64 so[W], sc[W], to[W], tc[W];

// The greedy reordering of s[0..e) towards t[0..e) when s[0..e) holds brackets only, so and sc
// set; returns the reversals. Where s[i] != t[i] = c, s[i + 1..j - 1] is all the other
// bracket d for the first j >= i with s[j] = c, so the reversal of s[i..j] is the swap of its
// ends, and it leaves d at i + 1..j. So beyond i the reordered string differs from the string
// read only in one run s[i + 1..J] of d (J the last j found): there s[p] differs from t[p]
// where t[p] = c, and each such p takes the next c of the string as read past J, by one
// position that only moves forward. Past the run the strings are compared as read. The strings
// are held as bits, s is left as read, and positions are taken in order from the bits by counts
// of trailing zeros. Stops where a search finds nothing (outside the contract only).
// O(e / 64 + reversals) after the bits.
static lines swaps(int e) {
  static u64 db[W];  // where s as read and t differ
  brackets(t, e, to, tc);
  for (std::size_t w = 0; w < W; ++w) db[w] = so[w] ^ to[w];
  lines v;  // handed back as a copy, so that it stays a local
  for (int i = 0;;) {
    if ((i = ones(db, i, e).next()) == e) return lines(v);
    const bool open = to[i >> 6] >> (i & 63) & 1;  // t[i] is '(', s[i] is ')'
    // From i + 1: where t has c (differing inside the run), and where s as read has c.
    ones want(open ? to : tc, i + 1, e), have(open ? so : sc, i + 1, e);
    int j = have.next();
    if (j == e) return lines(v);
    v.add(i, j);
    while ((i = want.next()) <= j) {
      if ((j = have.next()) == e) return lines(v);
      v.add(i, j);
    }
    i = j + 1;
  }
}

// The greedy reordering of s[0..e) towards t[0..e) for any bytes: for each i where s[i] != t[i],
// the first t[i] in s[i..e) found by search and s[i..j] reversed; returns the reversals. Stops
// where a search finds nothing (outside the contract only). O(e^2).
static lines reversals(int e) {
  lines v;
  for (int i = 0; i < e; ++i) {
    if (s[i] == t[i]) continue;
    char* po = static_cast<char*>(std::memchr(s + i, t[i], std::size_t(e - i)));
    if (!po) break;
    std::reverse(s + i, po + 1);
    v.add(i, int(po - s));
  }
  return lines(v);
}

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  int T = 0, n = 0, k = 0;
  read(T);
  for (; T > 0; --T) {  // tested before the decrement, so a negative T runs no case
    read(n, k);         // at end of input before n: n = 0 and k unused; after n: k = 0
    scan();
    // The stretch where both strings have a character; every search stays inside it, so no
    // byte of an earlier case (past the terminator of s, or at m and beyond in t) is read.
    const int e = std::min(target(n, k), int(std::strlen(s)));
    (brackets(s, e, so, sc) ? swaps(e) : reversals(e)).print();
  }
}
