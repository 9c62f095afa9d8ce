// prefix_match_count's counting: the total the hash search defines for one string, computed
// with the outcome of each probe known ahead. Until the first probe whose hashes collide, the
// search takes the path of exact comparison, fixed by z, the true common-prefix length of each
// suffix with the string's start: a probe of length k <= z is "equal" without a load, one with
// k > z is "different" unless its hashes collide. So the total is the direct count plus, for
// each start whose path holds a collision, the difference the search makes from there on. The
// checks of the "different" probes are independent; a kernel does them for several starts at
// once in vector lanes (kernel.hpp, one source compiled per target: AVX-512, AVX2, portable),
// chosen once at start-up by the processor. Cost: O(len) for the hashes and z, then about
// log2(len) independent checks per start. Checked against a model of the literal search, every
// kernel directly, in tests/prefix_match_count.
#pragma once
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/cpu.hpp"
#include "common/pages.hpp"

namespace probes {

using u64 = std::uint64_t;
using u32 = std::uint32_t;

constexpr u64 base = 131;

// A common-prefix length too long for its byte in z (see text), with its start.
struct far_z {
  u32 st, z;
};

// What a kernel reads, positions 1-based: the string s[1..len] (2 <= len < 2^32), its prefix
// hashes H[0..len] (H[j] of s[1..j], H[0] = 0), powers P[0..len] of the base, and z[2..len],
// one byte for z(st), the length of the common prefix of s[st..len] with s: the length itself
// when below far, to_end when the match reaches the end of the string (the length is then
// len + 1 - st), and far for the others, whose lengths are in far_z[0..nfar), by start.
struct text {
  static constexpr unsigned far = 254, to_end = 255;
  const char* s;
  const u64 *H, *P;
  const std::uint8_t* z;
  const far_z* fz;
  std::size_t nfar, len;

  // z(st). O(1), O(log nfar) for a far one.
  u64 zat(std::size_t st) const {
    const unsigned c = z[st];
    if (c < far) [[likely]]
      return c;
    if (c == to_end) return len + 1 - st;
    return std::lower_bound(fz, fz + nfar, st, [](far_z f, std::size_t x) { return f.st < x; })->z;
  }
};

// Whether the probe at mid for start st takes the prefix of length k = mid - st + 1 as equal.
inline bool same(const text& t, std::size_t st, std::size_t mid) {
  const std::size_t k = mid - st + 1;
  return t.H[k] == t.H[mid] - t.H[st - 1] * t.P[k];
}

// Increment of the literal hash search for st, carried on from the state lo, hi (st <= lo <
// hi <= len + 1): the match length plus one for the mismatch, unless it reaches the end of the
// string or is a match of nothing (lo = st and s[1] != s[st], since st itself is never probed).
inline u64 resume(const text& t, std::size_t st, std::size_t lo, std::size_t hi) {
  while (lo + 1 < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    (same(t, st, mid) ? lo : hi) = mid;
  }
  const bool last = (lo == st && t.s[1] != t.s[lo]) || lo >= t.len;
  return lo - st + 1 + !last;
}

// What the exact comparison adds for st: the match z(st), plus one for a mismatch before the end.
inline u64 exact(const text& t, std::size_t st) {
  return std::min<u64>(t.zat(st) + 1, t.len + 1 - st);
}

// The literal increment for st minus exact(t, st) (wrapping), following the exact path from the
// state lo, hi it has reached with no collision: 0 unless a "different" probe on it collides.
// Every probe's loads are made, whatever its outcome, so none waits on a branch. O(log(hi - lo)).
inline u64 path(const text& t, std::size_t st, std::size_t lo, std::size_t hi) {
  const std::size_t m = t.zat(st);
  while (lo + 1 < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const bool eq = mid - st + 1 <= m;
    if (!eq & same(t, st, mid)) return resume(t, st, mid, hi) - exact(t, st);
    (eq ? lo : hi) = mid;
  }
  return 0;
}

// The lanes of a kernel are starts st0 + j (j < W) whose remaining lengths n = len + 1 - st are
// n0 - j with n0 = W q + W - 1. Until its first "equal" probe, a search over n characters probes
// k = (n >> s) + 1 at its steps s = 1, 2, ... (while k >= 2), and once 2^s >= W that k is the
// same in every lane: one broadcast of H[k] and of P[k], one contiguous load of H[mid]. A lane
// leaves those steps at its first "equal" probe, the first s with (n >> s) < m (m = z(st), 2 <=
// m < n), and its last few probes follow by path().

#define PMC_KERNEL_OPS_DONE
namespace portable {
// Portable lanes: one start at a time in scalars. Its checks do not depend on each other, so
// the processor overlaps them, and those of the next start, by itself (four starts in arrays
// were slower: the compiler mixes scalar stores and vector loads of the same lanes).
struct ops {
  static constexpr unsigned W = 1;
  using v = u64;
  static v load(const u64* p) { return *p; }
  static v widen(const std::uint8_t* p) { return *p; }
  static v bcast(u64 a) { return a; }
  static v iota() { return 0; }
  static v pick(const u64* p, const u64* i) { return p[*i]; }
  static v sub(v a, v b) { return a - b; }
  static v mul(v a, v b) { return a * b; }
  static unsigned eq(v a, v b) { return a == b; }
  static unsigned lt(v a, v b) { return a < b; }
  static u64 least(v a) { return a; }
  static u64 most(v a) { return a; }
};
#define PMC_TARGET
#include "prefix_match_count/kernel.hpp"
#undef PMC_TARGET
}  // namespace portable

namespace avx2 {
#define PMC_TARGET [[gnu::target("avx2"), gnu::always_inline]] inline
// AVX2 lanes: four starts. There is no 64-bit multiply: it is built from three 32-bit ones.
struct ops {
  static constexpr unsigned W = 4;
  using v = __m256i;
  PMC_TARGET static v load(const u64* p) { return _mm256_loadu_si256((const __m256i*)p); }
  PMC_TARGET static v widen(const std::uint8_t* p) {
    std::uint32_t x;
    std::memcpy(&x, p, 4);
    return _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(int(x)));
  }
  PMC_TARGET static v bcast(u64 a) { return _mm256_set1_epi64x((long long)a); }
  PMC_TARGET static v iota() { return _mm256_setr_epi64x(0, 1, 2, 3); }
  // Lane j = p[i[j]], i[j] < W.
  PMC_TARGET static v pick(const u64* p, const u64* i) {
    const v x = _mm256_slli_epi64(load(i), 1);  // 32-bit halves 2 i[j] and 2 i[j] + 1
    const v i32 = _mm256_add_epi64(x, _mm256_slli_epi64(_mm256_add_epi64(x, bcast(1)), 32));
    return _mm256_permutevar8x32_epi32(load(p), i32);
  }
  PMC_TARGET static v sub(v a, v b) { return _mm256_sub_epi64(a, b); }
  PMC_TARGET static v mul(v a, v b) {
    const v cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), b),
                                     _mm256_mul_epu32(a, _mm256_srli_epi64(b, 32)));
    return _mm256_add_epi64(_mm256_mul_epu32(a, b), _mm256_slli_epi64(cross, 32));
  }
  PMC_TARGET static unsigned eq(v a, v b) {
    return unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(a, b))));
  }
  // Lanes hold values below 2^63 here, so the signed comparison is the unsigned one.
  PMC_TARGET static unsigned lt(v a, v b) {
    return unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(b, a))));
  }
  // The least and the greatest lane, of lanes below 2^32.
  PMC_TARGET static u64 least(v a) {
    const __m128i h = _mm_min_epu32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
    return u64(std::uint32_t(_mm_cvtsi128_si32(_mm_min_epu32(h, _mm_shuffle_epi32(h, 0x4e)))));
  }
  PMC_TARGET static u64 most(v a) {
    const __m128i h = _mm_max_epu32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
    return u64(std::uint32_t(_mm_cvtsi128_si32(_mm_max_epu32(h, _mm_shuffle_epi32(h, 0x4e)))));
  }
};
#undef PMC_TARGET
#define PMC_TARGET [[gnu::target("avx2")]]
#include "prefix_match_count/kernel.hpp"
#undef PMC_TARGET
}  // namespace avx2

namespace avx512 {
#define PMC_TARGET [[gnu::target("avx512f,avx512dq"), gnu::always_inline]] inline
// AVX-512 lanes: eight starts, with a 64-bit multiply (AVX-512DQ) and comparisons into masks.
struct ops {
  static constexpr unsigned W = 8;
  using v = __m512i;
  PMC_TARGET static v load(const u64* p) { return _mm512_loadu_si512(p); }
  PMC_TARGET static v widen(const std::uint8_t* p) {
    return _mm512_maskz_cvtepu8_epi64(0xff, _mm_loadl_epi64((const __m128i*)p));
  }
  PMC_TARGET static v bcast(u64 a) { return _mm512_set1_epi64((long long)a); }
  PMC_TARGET static v iota() { return _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7); }
  // Lane j = p[i[j]], i[j] < W.
  PMC_TARGET static v pick(const u64* p, const u64* i) {
    return _mm512_maskz_permutexvar_epi64(0xff, load(i), load(p));
  }
  PMC_TARGET static v sub(v a, v b) { return _mm512_sub_epi64(a, b); }
  PMC_TARGET static v mul(v a, v b) { return _mm512_mullo_epi64(a, b); }
  PMC_TARGET static unsigned eq(v a, v b) { return _mm512_cmpeq_epu64_mask(a, b); }
  PMC_TARGET static unsigned lt(v a, v b) { return _mm512_cmplt_epu64_mask(a, b); }
  // The least and the greatest lane, of lanes below 2^32.
  PMC_TARGET static u64 least(v a) {
    const __m256i x = _mm512_maskz_cvtepi64_epi32(0xff, a);
    const __m128i h = _mm_min_epu32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
    const __m128i q = _mm_min_epu32(h, _mm_shuffle_epi32(h, 0x4e));
    return u64(std::uint32_t(_mm_cvtsi128_si32(_mm_min_epu32(q, _mm_shuffle_epi32(q, 0xb1)))));
  }
  PMC_TARGET static u64 most(v a) {
    const __m256i x = _mm512_maskz_cvtepi64_epi32(0xff, a);
    const __m128i h = _mm_max_epu32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
    const __m128i q = _mm_max_epu32(h, _mm_shuffle_epi32(h, 0x4e));
    return u64(std::uint32_t(_mm_cvtsi128_si32(_mm_max_epu32(q, _mm_shuffle_epi32(q, 0xb1)))));
  }
};
#undef PMC_TARGET
#define PMC_TARGET [[gnu::target("avx512f,avx512dq")]]
#include "prefix_match_count/kernel.hpp"
#undef PMC_TARGET
}  // namespace avx512
#undef PMC_KERNEL_OPS_DONE

// A kernel: the sum over st = 2..len of the literal increment minus exact(t, st), wrapping.
using kernel = u64 (*)(const text&);

// The widest kernel this processor runs, found once.
inline kernel best() {
  static const kernel k = [] {
    if (cpu::has().avx512) return &avx512::corrections;
    if (cpu::has().avx2) return &avx2::corrections;
    return &portable::corrections;
  }();
  return k;
}

// The storage of the count, grown with the longest string: the powers, the hashes and z one
// byte a start, in that order in one huge-page block (so that only one end of it, below 2 MiB,
// is on ordinary pages), and the few far lengths aside; the powers computed only as far as
// strings need them. The string itself is the caller's.
class counter {
  pages::block<u64> store;
  u64 *P = nullptr, *H = nullptr;
  std::uint8_t* z = nullptr;
  std::vector<far_z> fz;   // this string's far lengths, by start; keeps its capacity
  std::size_t cap = 0;     // entries of P, H and z
  std::size_t powers = 0;  // entries of P set: P[0..powers)

  // Makes the storage hold at least n entries and sets P[0..n). Storage grows by half again at
  // least, so a run of ever longer strings costs amortized O(1) per character; a fresh block is
  // left uninitialised but for the powers copied into it, and its pages cost only as they are
  // written. O(n - powers) plus the copy.
  void reserve(std::size_t n) {
    if (n > cap) {
      const std::size_t c = std::max(n, cap + cap / 2);
      // P[0..c), H[0..c), then z[0..c + 8): a kernel loads the bytes of 8 starts at once.
      auto nb = pages::huge<u64>(2 * c + (c + 8 + 7) / 8);
      if (powers)
        std::copy_n(P, powers, nb.get());
      else
        nb[powers++] = 1;
      store = std::move(nb);
      P = store.get(), H = P + c, z = reinterpret_cast<std::uint8_t*>(H + c);
      cap = c;
    }
    // Four chains of multiplies by base^4 once the first four are set, so they overlap.
    for (; powers < n && powers < 4; ++powers) P[powers] = P[powers - 1] * base;
    for (constexpr u64 b4 = base * base * base * base; powers < n; ++powers)
      P[powers] = P[powers - 4] * b4;
  }

 public:
  // Total for s[1..len] (s[len + 1] = 0, no 0 inside, and s[len + 2..len + 8] readable, of any
  // value) through kernel k. O(len log len).
  u64 operator()(const char* s, std::size_t len, kernel k = best()) {
    if (len < 2) return 0;
    reserve(len + 1);
    // In locals: the stores of bytes to z could otherwise alias the members.
    u64 *const H = this->H, *const P = this->P;
    std::uint8_t* const z = this->z;
    std::vector<far_z>& fz = this->fz;
    H[0] = 0;
    // A byte adds its value as a signed 8-bit number, sign-extended (modular conversion). Four
    // characters a step off the hash of the step before, so the chain of multiplies is a quarter.
    constexpr u64 b2 = base * base, b3 = b2 * base, b4 = b3 * base;
    auto c = [&](std::size_t j) { return u64(static_cast<signed char>(s[j])); };
    std::size_t j = 1;
    for (; j + 3 <= len; j += 4) {
      const u64 h = H[j - 1], e0 = c(j), e1 = e0 * base + c(j + 1), e2 = e1 * base + c(j + 2);
      H[j] = h * base + e0, H[j + 1] = h * b2 + e1, H[j + 2] = h * b3 + e2;
      H[j + 3] = h * b4 + (e2 * base + c(j + 3));
    }
    for (; j <= len; ++j) H[j] = H[j - 1] * base + c(j);
    if (len > UINT32_MAX) [[unlikely]] {  // z would not fit its 32 bits: the literal search
      const text t{s, H, P, nullptr, nullptr, 0, len};
      u64 total = 0;
      for (std::size_t st = 2; st <= len; ++st) total += resume(t, st, st, len + 1);
      return total;
    }
    // z by words of eight characters (little-endian: the lowest set bit of their difference is
    // the first mismatch), the terminator ending every match before the bytes after it count. A
    // match of 8 or more opens the window [l, r), s[l..r) = s[1..r - l), through which the
    // starts inside it take their values from earlier ones and compare only past r; shorter
    // matches cost one word and leave the window, so on text without long repeats no branch
    // depends on the characters. O(len) in all: every word compared past the first of a start
    // lies past r, which then moves beyond it. The direct total is summed on the way.
    const char* p = s + 1;
    auto word = [](const char* q) {
      u64 w;
      std::memcpy(&w, q, 8);
      return w;
    };
    const u64 w0 = word(p);
    u64 total = 0;
    fz.clear();
    // The match length at i, given that its first m characters match.
    auto extend = [&](std::size_t i, std::size_t m) {
      u64 x;
      while (!(x = word(p + m) ^ word(p + i + m))) m += 8;
      return m + std::size_t(std::countr_zero(x)) / 8;
    };
    // Records m = z(i + 1) and adds what the direct comparison does for it.
    auto keep = [&](std::size_t i, std::size_t m) {
      const std::size_t n = len - i;  // characters from start i + 1 on
      if (m < text::far)
        z[i + 1] = std::uint8_t(m);
      else if (m == n)
        z[i + 1] = text::to_end;
      else
        z[i + 1] = text::far, fz.push_back({u32(i + 1), u32(m)});
      total += std::min<u64>(m + 1, n);
    };
    // z(st) for a start already kept.
    auto known = [&](std::size_t st) {
      return text{s, H, P, z, fz.data(), fz.size(), len}.zat(st);
    };
    for (std::size_t i = 1, l = 0, r = 0; i < len; ++i) {
      std::size_t m;
      if (i >= r) {
        if (const u64 x = w0 ^ word(p + i)) [[likely]] {
          m = std::size_t(std::countr_zero(x)) / 8;
          z[i + 1] = std::uint8_t(m);  // below 8: the length itself
          total += std::min<u64>(m + 1, len - i);
          continue;
        }
        m = extend(i, 8), l = i, r = i + m;
      } else if (const unsigned c = z[i - l + 1]; c < text::far && c < r - i) {
        z[i + 1] = std::uint8_t(c), total += c + 1;  // inside the window, as the earlier match
        continue;
      } else if (c != text::far || (m = known(i - l + 1)) >= r - i) {
        m = r - i;                                        // the match reaches r at least
        if (r < len) m = extend(i, m), l = i, r = i + m;  // else it ends with the string
      }
      keep(i, m);
    }
    return total + k(text{s, H, P, z, fz.data(), fz.size(), len});
  }
};

}  // namespace probes
