// tokenize: the block tokenizer behind the tolerant reader (input.hpp). It turns up to 4 KiB of
// buffered bytes into the values of every complete token in them, in input order, working on
// 64-byte blocks: bit masks of the digits and the '-' bytes, token ends and signs found with
// bit operations across the blocks, and the tokens' values formed in 32-bit vector lanes by
// three doubling steps, with no loop and no branch per token. The one algorithm
// (tokenize_body.hpp) is compiled three times, for AVX-512, for AVX2 and for any processor, and
// the widest the processor runs is chosen once at start-up (variant). Cost: O(bytes). Checked
// by tests/common (input_test runs every variant on the reader's tables).
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/cpu.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SUITE_X86 1
#endif

// The lane groups pass through inline functions compiled for their target only; the compilers'
// note that such vectors change the calling convention of a non-inline function does not apply.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace io::tok {

using u64 = std::uint64_t;
using u32 = std::uint32_t;

// The largest span one call tokenizes, and the queue it needs: a complete token takes a digit and
// the byte after it, except one ended by end of input, and a block's stores may write up to 32
// values past the last. Kept small so the queue stays in the first-level cache.
constexpr std::size_t span = 4096, queue_cap = span / 2 + 32;
// Bytes past the end of the buffered ones that a call may load (and ignores).
constexpr std::size_t slack = 64;

// One call: tokenizes buf[from, lim), which starts afresh (no digit before from counts, and a
// '-' at from counts), into q[0, n), and returns n. A token is complete when a byte follows its
// digits before lim (that byte is consumed with it) or when its digits reach lim and end says
// that lim is the end of the input. The call takes the complete tokens up to the first of more
// than 8 digits (left, with the bytes before it, to the exact byte-by-byte reader) and sets stop
// past the last it takes: past its consumed byte, or lim (from when it takes none). Each value is
// the token's digits, negated when a '-' lies between from or the previous token's consumed byte
// and its first digit: below 10^8 in magnitude, so the same in every width. Needs
// lim - from <= span, buf readable up to lim + slack, q of queue_cap values.
using fn = std::size_t (*)(const char* buf, std::size_t from, std::size_t lim, bool end,
                           std::int32_t* q, std::size_t& stop);

// The lanes of a target: N 32-bit lanes in a state of three groups; classify gives the digit and
// '-' masks of 64 bytes; load the digit values of N bytes (garbage at non-digits, never used);
// back<k>(cur, prev) the lanes k back, from prev for the first k; madd(m, a, b, f) a + f * b in
// the lanes of m; put(m, neg, v, q) stores the lanes of m in order (negated in the lanes of neg),
// writing up to N values, and returns how many lanes m has. A lane set may have pairs(p, A1,
// head, m, neg, st, q), which does what the groups of a block with one step (tokens of at most
// two digits) do: stores the values of the lanes in m (negated in neg) and leaves st as they
// would.
struct masks {
  u64 D, M;
};

// Any processor: plain loops over arrays, which the compiler may vectorize as it can.
struct portable {
  static constexpr int N = 8;
  struct vec {
    u32 l[N];
  };
  struct state {
    vec s0, s1, s2;
  };
  static masks classify(const char* p) {
    u64 D = 0, M = 0;
    for (int i = 0; i < 64; ++i) {
      const unsigned char c = (unsigned char)p[i];
      D |= u64(unsigned(c - '0') <= 9) << i, M |= u64(c == '-') << i;
    }
    return {D, M};
  }
  static vec load(const char* p) {
    vec r;
    for (int i = 0; i < N; ++i) r.l[i] = u32((unsigned char)p[i]) - '0';
    return r;
  }
  template <int k>
  static vec back(const vec& cur, const vec& prev) {
    vec r;
    for (int i = 0; i < N; ++i) r.l[i] = i >= k ? cur.l[i - k] : prev.l[N - k + i];
    return r;
  }
  static vec madd(u32 m, const vec& a, const vec& b, u32 f) {
    vec r;
    for (int i = 0; i < N; ++i) r.l[i] = a.l[i] + ((0 - (m >> i & 1)) & (b.l[i] * f));
    return r;
  }
  static std::size_t put(u32 m, u32 neg, const vec& v, std::int32_t* q) {
    std::size_t c = 0;
    for (m &= (1u << N) - 1; m; m &= m - 1) {
      const int i = std::countr_zero(m);
      q[c++] = std::int32_t(neg >> i & 1 ? 0 - v.l[i] : v.l[i]);
    }
    return c;
  }
};

#if SUITE_X86
#define SUITE_AVX2 gnu::target("avx2,bmi2,popcnt")
#define SUITE_AVX512 gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi2,popcnt")

struct avx2 {
  static constexpr int N = 8;
  using vec = __m256i;
  struct state {
    vec s0, s1, s2;
  };
  // For each 8-bit mask, the indices of its set bits in order, one per byte.
  static constexpr std::array<u64, 256> order = [] {
    std::array<u64, 256> t{};
    for (unsigned m = 0; m < 256; ++m)
      for (unsigned i = 0, c = 0; i < 8; ++i)
        if (m >> i & 1) t[m] |= u64(i) << (8 * c++);
    return t;
  }();
  [[SUITE_AVX2]] static vec bits(u32 m) {  // lane i all ones when bit i of m is set
    const vec b = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(m & 255)), b), b);
  }
  [[SUITE_AVX2]] static masks classify(const char* p) {
    u64 D = 0, M = 0;
    for (int h = 0; h < 2; ++h) {
      const vec v = _mm256_loadu_si256(reinterpret_cast<const vec*>(p + 32 * h));
      const vec x = _mm256_sub_epi8(v, _mm256_set1_epi8('0'));
      const vec d = _mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(9)), x);
      const vec m = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('-'));
      D |= u64(u32(_mm256_movemask_epi8(d))) << 32 * h;
      M |= u64(u32(_mm256_movemask_epi8(m))) << 32 * h;
    }
    return {D, M};
  }
  [[SUITE_AVX2]] static vec load(const char* p) {
    const vec v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return _mm256_sub_epi32(v, _mm256_set1_epi32('0'));
  }
  template <int k>
  [[SUITE_AVX2]] static vec back(vec cur, vec prev) {
    const vec idx = _mm256_setr_epi32((0 - k) & 7, (1 - k) & 7, (2 - k) & 7, (3 - k) & 7,
                                      (4 - k) & 7, (5 - k) & 7, (6 - k) & 7, (7 - k) & 7);
    return _mm256_blend_epi32(_mm256_permutevar8x32_epi32(cur, idx),
                              _mm256_permutevar8x32_epi32(prev, idx), (1 << k) - 1);
  }
  [[SUITE_AVX2]] static vec madd(u32 m, vec a, vec b, u32 f) {
    const vec p = _mm256_mullo_epi32(b, _mm256_set1_epi32(int(f)));
    return _mm256_add_epi32(a, _mm256_and_si256(bits(m), p));
  }
  [[SUITE_AVX2]] static std::size_t put(u32 m, u32 neg, vec v, std::int32_t* q) {
    const vec n = bits(neg);
    v = _mm256_sub_epi32(_mm256_xor_si256(v, n), n);
    m &= 255;
    const vec idx = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(std::int64_t(order[m])));
    _mm256_storeu_si256(reinterpret_cast<vec*>(q), _mm256_permutevar8x32_epi32(v, idx));
    return std::size_t(std::popcount(m));
  }
};

// AVX-512: mask registers for the lane masks, vpcompressd into a register (a compress straight
// to memory is much slower on some processors) and a plain store.
struct avx512 {
  static constexpr int N = 16;
  using vec = __m512i;
  struct state {
    vec s0, s1, s2;
  };
  [[SUITE_AVX512]] static masks classify(const char* p) {
    const vec v = _mm512_loadu_si512(p);
    return {_mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(10)),
            _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('-'))};
  }
  [[SUITE_AVX512]] static vec load(const char* p) {
    const vec v =
        _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    return _mm512_sub_epi32(v, _mm512_set1_epi32('0'));
  }
  template <int k>
  [[SUITE_AVX512]] static vec back(vec cur, vec prev) {
    return _mm512_maskz_alignr_epi32(0xFFFF, cur, prev, 16 - k);
  }
  [[SUITE_AVX512]] static vec madd(u32 m, vec a, vec b, u32 f) {
    return _mm512_mask_add_epi32(a, __mmask16(m), a,
                                 _mm512_mullo_epi32(b, _mm512_set1_epi32(int(f))));
  }
  // Tokens of at most two digits in the 64 byte lanes themselves: each digit plus 10 times the
  // byte before it where that is a digit of the same token (at most 99 in magnitude), then one
  // compress of 64 bytes (VBMI2) instead of four of 16 lanes; a block holds at most 32 tokens.
  [[SUITE_AVX512]] static std::size_t pairs(const char* p, u64 A1, u64 head, u64 m, u64 neg,
                                            state& st, std::int32_t* q) {
    const vec c0 = _mm512_set1_epi8('0'), z = _mm512_setzero_si512();
    const vec d = _mm512_sub_epi8(_mm512_loadu_si512(p), c0);
    vec v = d;
    if (A1) {  // not for a block of one-digit tokens
      const vec b = _mm512_maskz_sub_epi8(A1, _mm512_maskz_loadu_epi8(head, p - 1), c0);
      const vec b2 = _mm512_add_epi8(b, b), b4 = _mm512_add_epi8(b2, b2);
      v = _mm512_add_epi8(_mm512_add_epi8(d, b2), _mm512_add_epi8(b4, b4));
    }
    v = _mm512_maskz_compress_epi8(m, _mm512_mask_sub_epi8(v, neg, z, v));
    _mm512_storeu_si512(
        q, _mm512_maskz_cvtepi8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, v, 0)));
    _mm512_storeu_si512(
        q + 16, _mm512_maskz_cvtepi8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, v, 1)));
    // The state groups<1> leaves: the last 16 lanes' digits, and with one step (no second).
    st.s0 = load(p + 48);
    st.s1 = st.s2 = madd(u32(A1 >> 48), st.s0, load(p + 47), 10);
    return std::size_t(std::popcount(m));
  }
  [[SUITE_AVX512]] static std::size_t put(u32 m, u32 neg, vec v, std::int32_t* q) {
    v = _mm512_mask_sub_epi32(v, __mmask16(neg), _mm512_setzero_si512(), v);
    _mm512_storeu_si512(q, _mm512_maskz_compress_epi32(__mmask16(m), v));
    return std::size_t(std::popcount(m & 0xFFFFu));
  }
};
#endif

}  // namespace io::tok

// The three compilations of the algorithm.
#define SUITE_TOK_NS with_portable
#define SUITE_TOK_LANES portable
#define SUITE_TOK_TARGET
#include "common/tokenize_body.hpp"
#undef SUITE_TOK_NS
#undef SUITE_TOK_LANES
#undef SUITE_TOK_TARGET
#if SUITE_X86
#define SUITE_TOK_NS with_avx2
#define SUITE_TOK_LANES avx2
#define SUITE_TOK_TARGET SUITE_AVX2
#include "common/tokenize_body.hpp"
#undef SUITE_TOK_NS
#undef SUITE_TOK_LANES
#undef SUITE_TOK_TARGET
#define SUITE_TOK_NS with_avx512
#define SUITE_TOK_LANES avx512
#define SUITE_TOK_TARGET SUITE_AVX512
#include "common/tokenize_body.hpp"
#undef SUITE_TOK_NS
#undef SUITE_TOK_LANES
#undef SUITE_TOK_TARGET
#endif

namespace io::tok {

// The variant of the given name ("avx512", "avx2", "portable"; "" for the widest this processor
// runs), or nullptr when the processor lacks it or the name is unknown.
inline fn variant(std::string_view name) {
#if SUITE_X86
  const bool has512 = cpu::has().vbmi2, has2 = cpu::has().avx2;
  if (name == "avx512" || (name.empty() && has512)) return has512 ? with_avx512::tokenize : nullptr;
  if (name == "avx2" || (name.empty() && has2)) return has2 ? with_avx2::tokenize : nullptr;
#endif
  if (name == "portable" || name.empty()) return with_portable::tokenize;
  return nullptr;
}

}  // namespace io::tok

#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
