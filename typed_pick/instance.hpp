// The typed-item instance as the three programs share it: the case loop (T; per case n, k and
// n items of a type and four signed 64-bit attributes, all through read), the types that take
// part, the item records and their ranking score, the four running totals and the value of a
// choice, all in two's-complement arithmetic modulo 2^64 (done unsigned, so wrapping is
// defined), and the per-type buckets that the plain and ranked programs file items into (whole
// items straight from the reader's queue, widened in vector lanes where the processor has them).
// Cost: O(1) per score or total update; filing is O(n + digits). Checked by the table and
// cross tests in tests/typed_pick (cut input, rows beyond 51 items, types outside 0..50) and by
// fill_test.cpp (every filing variant).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/cpu.hpp"
#include "common/input.hpp"
#include "common/wrap.hpp"

namespace typed_pick {

using i64 = std::int64_t;

constexpr int W = 51;                   // stored types 0..50
constexpr i64 empty_value = 100000000;  // value of the empty choice, 100^4

using wrap::add, wrap::sub, wrap::mul;

// The highest type that takes part in a case with this k: types 1..last_type(k) are searched,
// type 0 and types above it never are.
constexpr int last_type(int k) { return std::min(k, W - 1); }

// Value of a choice with totals a, b, c, d: their product, left to right, wrapping.
constexpr i64 product(i64 a, i64 b, i64 c, i64 d) { return mul(mul(mul(a, b), c), d); }

// An item with its ranking score, as the pruned search holds its candidates and sort_row sorts
// long rows: "less" means the higher score, so sorting puts the best-ranked item first.
struct item {
  i64 attr[4];
  i64 score;
  friend bool operator<(const item& a, const item& b) { return a.score > b.score; }
};

// An item of the plain and ranked programs as their buckets file it: the attributes alone.
struct item4 {
  i64 attr[4];
};

// Value of choosing only the item a: (100+a0)(100+a1)(100+a2)(100+a3) - 100^4, wrapping. Equal
// under wrap-around to the expanded form 10^6 * (sum) + 10^4 * (pair products) + ...
// Multiplied as two pairs, which wrap-around leaves equal to any other order and which halves
// the chain of dependent products where many items are scored in a row.
constexpr i64 score(const i64 (&a)[4]) {
  return sub(mul(mul(add(100, a[0]), add(100, a[1])), mul(add(100, a[2]), add(100, a[3]))),
             empty_value);
}

// The four running totals of a choice; 100 each before anything is chosen.
struct totals {
  i64 v[4] = {100, 100, 100, 100};
  void take(const i64 (&a)[4]) {
    for (int j = 0; j < 4; ++j) v[j] = add(v[j], a[j]);
  }
  void give(const i64 (&a)[4]) {
    for (int j = 0; j < 4; ++j) v[j] = sub(v[j], a[j]);
  }
  i64 value() const { return product(v[0], v[1], v[2], v[3]); }
  // The value once a is taken too, leaving the totals as they are.
  i64 value_with(const i64 (&a)[4]) const {
    return product(add(v[0], a[0]), add(v[1], a[1]), add(v[2], a[2]), add(v[3], a[3]));
  }
};

// Files m whole items from the reader's queue p (five values each: the type, then attr 0..3)
// into the rows whose next free slots are next[0..50], moving next[t] past each item of type t;
// an item whose type lies outside 0..50 is passed over (no row holds it, and nothing reads it).
// Each row must have room for every item given. Returns the rows filed into, as bits (bit t
// for row t). One version per vector unit, chosen once at start-up (files); the portable one
// serves every processor. O(m).
using file_fn = std::uint64_t (*)(const std::int32_t* p, int m, item4** next);

namespace detail {

// The loop of every version: put(r, a) stores the four attributes a[0..3] into *r.
template <class R, class Put>
[[gnu::always_inline]] inline std::uint64_t file_with(const std::int32_t* p, int m, R** next,
                                                      Put put) {
  std::uint64_t u = 0;
  for (int e = 0; e < m; ++e, p += 5) {
    const unsigned t = unsigned(p[0]);
    if (t >= unsigned(W)) [[unlikely]]
      continue;
    u |= std::uint64_t(1) << t;
    put(next[t]++, p + 1);
  }
  return u;
}

inline std::uint64_t file_portable(const std::int32_t* p, int m, item4** next) {
  return file_with(p, m, next, [](item4* r, const std::int32_t* a) {
    r->attr[0] = a[0], r->attr[1] = a[1], r->attr[2] = a[2], r->attr[3] = a[3];
  });
}

#if defined(__x86_64__)
// file_with's loop, each item's four attributes widened to 64 bits by one instruction and
// stored by one 32-byte store (the baseline's code takes six and two). Written out rather than
// passed to file_with as a lambda: neither compiler inlines a lambda built for AVX2 into the
// template's loop, which is compiled for the baseline until it is inlined here.
[[gnu::target("avx2,bmi2,popcnt")]] inline std::uint64_t file_avx2(const std::int32_t* p, int m,
                                                                   item4** next) {
  std::uint64_t u = 0;
  for (int e = 0; e < m; ++e, p += 5) {
    const unsigned t = unsigned(p[0]);
    if (t >= unsigned(W)) [[unlikely]]
      continue;
    u |= std::uint64_t(1) << t;
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(next[t]++->attr), _mm256_cvtepi32_epi64(x));
  }
  return u;
}
#endif

}  // namespace detail

// The filing of the given vector unit ("avx2", "portable"; "" for the widest this processor
// runs), or nullptr when the processor lacks it or the name is unknown.
inline file_fn file_variant(std::string_view name) {
#if defined(__x86_64__)
  if (name == "avx2" || (name.empty() && cpu::has().avx2))
    return cpu::has().avx2 ? detail::file_avx2 : nullptr;
#endif
  if (name == "portable" || name.empty()) return detail::file_portable;
  return nullptr;
}
inline file_fn files = file_variant("");  // the buckets' filing; tests call each variant

// The allocator of the buckets' rows: storage aligned to a cache line (64 bytes), so that no
// 32-byte item there straddles two lines; a store that does costs about twice as much, and
// filing is mostly stores. A failed request ends the program as operator new does.
template <class T>
struct line_aligned {
  using value_type = T;
  static constexpr std::align_val_t line{64};
  line_aligned() = default;
  template <class U>
  line_aligned(const line_aligned<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), line)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, line); }
  friend bool operator==(const line_aligned&, const line_aligned&) { return true; }
};

// Per-type buckets of one case. Row t holds the case's items of type t in slots 0..sz[t]-1;
// later slots keep leftovers of earlier cases (they matter only to an item cut short by end of
// input, whose unread attributes stay as the slot had them). Rows grow past 64 slots instead of
// overflowing; they never shrink, so a slot's leftovers survive as in a fixed array.
template <class R>
struct buckets {
  int sz[W] = {};
  std::vector<R, line_aligned<R>> v[W];
  R spare{};  // receives the attributes of an item cut short whose type lies outside 0..50

  buckets() {
    for (int t = 0; t < W; ++t) v[t].resize(64), next[t] = v[t].data(), end[t] = next[t] + 64;
  }

  // Empties every row and files the next n items in input order. Stops at end of input: every
  // later item would read as type 0, which is never searched, so nothing needs filing. Whole
  // items are taken from the reader's queue five values at a time; only the rows used by the
  // previous case are reset. When every row has room for n items (always at n <= 64) the whole
  // items are filed without a test of room. O(n + digits).
  void fill(int n) {
    for (std::uint64_t u = used; u; u &= u - 1) {
      const int t = __builtin_ctzll(u);
      sz[t] = 0, next[t] = v[t].data();
    }
    // The rows used are gathered in a local: a member would be reloaded after every store of an
    // attribute (a 64-bit integer, which may alias it).
    std::uint64_t u = 0;
    const bool roomy = n <= least;
    for (int i = 0; i < n;) {
      const std::int32_t* p;
      const int m = int(std::min<std::size_t>(std::size_t(n - i), io::in.queued(p) / 5));
      if (m > 0) {
        if (roomy)
          u |= file_whole(p, m, next);
        else
          for (int e = 0; e < m; ++e, p += 5) {
            R& r = slot(p[0], u);
            r.attr[0] = p[1], r.attr[1] = p[2], r.attr[2] = p[3], r.attr[3] = p[4];
          }
        io::in.taken(std::size_t(5 * m));
        i += m;
        continue;
      }
      // One number at a time: the type decides the slot before its attributes are read, so an
      // item cut short by end of input keeps the slot's leftovers in its unread attributes.
      int t;
      if (!read(t)) break;
      R& r = slot(t, u);
      if (!read(r.attr[0], r.attr[1], r.attr[2], r.attr[3])) break;
      ++i;
    }
    used = u;
    for (; u; u &= u - 1) {
      const int t = __builtin_ctzll(u);
      sz[t] = int(next[t] - v[t].data());
    }
  }

 private:
  // next[t]: the slot the next item of type t goes to, v[t].data() + the items filed so far;
  // end[t] = v[t].data() + v[t].size(). sz is brought up to date from next at the end of fill.
  R* next[W];
  R* end[W];
  int least = 64;          // the fewest slots of any row
  std::uint64_t used = 0;  // bit t: row t has had an item since the last reset

  // Files m whole items from p, as files does; every row must have room for all m.
  static std::uint64_t file_whole(const std::int32_t* p, int m, R** next) {
    if constexpr (std::is_same_v<R, item4>)
      return files(p, m, next);
    else
      return detail::file_with(p, m, next, [](R* r, const std::int32_t* a) {
        r->attr[0] = a[0], r->attr[1] = a[1], r->attr[2] = a[2], r->attr[3] = a[3];
      });
  }

  // The slot that the next item of type t goes to (spare for a type outside 0..50); marks row t
  // used in u.
  [[gnu::always_inline]] R& slot(int t, std::uint64_t& u) {
    if (unsigned(t) >= unsigned(W)) [[unlikely]]
      return spare;
    u |= std::uint64_t(1) << t;
    if (next[t] == end[t]) [[unlikely]]
      grow(t);
    return *next[t]++;
  }
  [[gnu::noinline, gnu::cold]] void grow(int t) {
    const std::size_t s = v[t].size();
    v[t].resize(2 * s);
    next[t] = v[t].data() + s, end[t] = v[t].data() + 2 * s;
    least = 2 * int(s);
    for (const auto& r : v) least = std::min(least, int(r.size()));
  }
};

// Runs the count-first case loop: reads T, then per case n and k (one two-target read; k keeps
// its value when the input ends before n) and calls solve(n, k), which prints the case's line.
// A negative T runs no case.
template <class F>
void run_cases(F solve) {
  int T, n = 0, k = 0;
  read(T);
  for (; T > 0; --T) {
    read(n, k);
    solve(n, k);
  }
}

}  // namespace typed_pick
