// tokenize: the block tokenizer behind the tolerant reader (input.hpp). It turns up to 4 KiB of
// buffered bytes into the values of every complete token in them, in input order, working on
// 64-byte blocks: bit masks of the digits and the '-' bytes, token ends and signs found with
// bit operations across the blocks, and the tokens' values formed in 32-bit vector lanes by
// three doubling steps, with no loop and no branch per token. The one algorithm (tokenize_with)
// is compiled three times, for AVX-512, for AVX2 and for any x86-64 (or other) processor, and
// the widest the processor has is chosen once at start-up (choose). Cost: O(bytes). Checked by
// tests/common (input_test runs every variant on the reader's tables).
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SUITE_X86 1
#endif

// The lane groups pass through inline functions compiled for their target only; GCC's note that
// such vectors change the calling convention of a non-inline function does not apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace io::tok {

using u64 = std::uint64_t;
using u32 = std::uint32_t;

// The largest span one call tokenizes, and the queue it needs: a complete token takes a digit and
// the byte after it, except one ended by end of input, and a lane group stores up to 16 values
// past the last. Kept small so the queue stays in the first-level cache.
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

// The algorithm, over the lanes L of a target (below). Per block of 64 bytes at offset o (bit i
// for byte o + i; bytes at and past lim count as non-digits):
//   D digits, M '-' bytes, E consumed bytes = non-digits after a digit (a token ended by end of
//   input gets an E bit at lim), so the last digits are E >> 1 across blocks, for complete
//   tokens only;
//   the starts that are negative: adding the counting '-' bits (M & ~E) to the non-digit bits ~D
//   carries through each run of non-digits into the start after it, so they are (~D + M') & D;
//   adding those starts to D carries through each negative token, whose digits are then D & ~sum;
//   both carries run on from block to block.
// Lanes: s0 holds each byte's digit value; step j (j = 1, 2, 4) adds 10^j times the lane j back
// where the same token reaches that far (the masks A1, A2, A4: the byte and the 1, 2, 4 bytes
// before it are digits), so the lane of a last digit holds the value of the token's last 8
// digits; a longer token (A8) ends the call before it.
template <class L>
[[gnu::always_inline]] inline std::size_t tokenize_with(const char* buf, std::size_t from,
                                                        std::size_t lim, bool end,
                                                        std::int32_t* q,
                                                        std::size_t& stop) {
  constexpr std::size_t nbmax = span / 64 + 1;
  u64 Db[nbmax + 1], Mb[nbmax + 1], Eb[nbmax + 1];
  const std::size_t len = lim - from, nb = (len + 63) / 64;
  u64 cD = 0;           // bit 63 of the block before
  std::size_t last = 0;  // one past the last consumed byte (relative), 0 when none
  for (std::size_t k = 0; k < nb; ++k) {
    const std::size_t o = 64 * k;
    const u64 vm = len - o >= 64 ? ~0ull : (1ull << (len - o)) - 1;
    auto [D, M] = L::classify(buf + from + o);
    D &= vm, M &= vm;
    const u64 E = ~D & (D << 1 | cD) & vm;
    cD = D >> 63;
    Db[k] = D, Mb[k] = M, Eb[k] = E;
    if (E) last = o + 64 - std::size_t(std::countl_zero(E));
  }
  Db[nb] = Mb[nb] = Eb[nb] = 0;
  if (end && len > 0 && (Db[(len - 1) / 64] >> ((len - 1) % 64) & 1)) {  // ended by end of input
    Eb[len / 64] |= 1ull << (len % 64);
    last = len + 1;
  }
  if (last == 0) return stop = from, 0;
  stop = from + std::min(last, len);
  std::size_t n = 0;
  typename L::state st{};
  u64 c1 = 0, c2 = 0, pD = 0, pA1 = 0, pA2 = 0, pA4 = 0;
  std::size_t lastd = 0;  // the last digit of the last token taken (relative)
  const std::size_t kend = (last - 2) / 64 + 1;  // the blocks up to the last token's last digit
  for (std::size_t k = 0; k < kend; ++k) {
    const u64 D = Db[k], E = Eb[k], Ln = E >> 1 | Eb[k + 1] << 63;
    // The carry-propagating sums, with their carries into the next block.
    u64 t, r;
    const u64 m1 = Mb[k] & ~E;
    const bool o1 = __builtin_add_overflow(~D, m1, &t);
    const bool o2 = __builtin_add_overflow(t, c1, &t);
    c1 = u64(o1 | o2);
    const u64 NS = t & D;
    const bool o3 = __builtin_add_overflow(D, NS, &r);
    const bool o4 = __builtin_add_overflow(r, c2, &r);
    c2 = u64(o3 | o4);
    const u64 NL = D & ~r & Ln;
    const u64 A1 = D & (D << 1 | pD >> 63), A2 = A1 & (A1 << 1 | pA1 >> 63),
              A4 = A2 & (A2 << 2 | pA2 >> 62), A8 = A4 & (A4 << 4 | pA4 >> 60);
    pD = D, pA1 = A1, pA2 = A2, pA4 = A4;
    const u64 lg = Ln & A8, keep = lg ? Ln & ((lg & (0 - lg)) - 1) : Ln;  // up to a long one
    const char* p = buf + from + 64 * k;
    // The steps the block needs: none where every token is one digit, and so on. A step with no
    // lane in its mask leaves the lanes as they are, so skipping it changes nothing.
    auto groups = [&]<int steps>() {
      for (int j = 0; j < 64; j += L::N) {
        const auto s0 = L::load(p + j);
        auto s1 = s0, s2 = s0, s3 = s0;
        if constexpr (steps >= 1) s1 = L::madd(u32(A1 >> j), s0, L::template back<1>(s0, st.s0), 10);
        if constexpr (steps >= 2) s2 = L::madd(u32(A2 >> j), s1, L::template back<2>(s1, st.s1), 100);
        else s2 = s1;
        if constexpr (steps >= 3) s3 = L::madd(u32(A4 >> j), s2, L::template back<4>(s2, st.s2), 10000);
        else s3 = s2;
        st = {s0, s1, s2};
        n += L::put(u32(keep >> j), u32(NL >> j), s3, q + n);
      }
    };
    if (A4) groups.template operator()<3>();
    else if (A2) groups.template operator()<2>();
    else if (A1) groups.template operator()<1>();
    else groups.template operator()<0>();
    if (keep) lastd = 64 * k + 63 - std::size_t(std::countl_zero(keep));
    if (lg) [[unlikely]] {
      stop = n > 0 ? from + lastd + 2 : from;  // past the consumed byte of the last one taken
      return n;
    }
  }
  return n;
}

// The lanes of a target: N 32-bit lanes in a state of three groups; classify gives the digit and
// '-' masks of 64 bytes; load the digit values of N bytes (garbage at non-digits, never used);
// back<k>(cur, prev) the lanes k back, from prev for the first k; madd(m, a, b, f) a + f * b in
// the lanes of m; put(m, neg, v, q) stores the lanes of m in order (negated in the lanes of neg),
// writing up to N values, and returns how many lanes m has.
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
#define SUITE_AVX2 gnu::target("avx2,bmi,bmi2,popcnt,lzcnt")
#define SUITE_AVX512 gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,popcnt,lzcnt")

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
    const vec v = _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    return _mm512_sub_epi32(v, _mm512_set1_epi32('0'));
  }
  template <int k>
  [[SUITE_AVX512]] static vec back(vec cur, vec prev) {
    return _mm512_maskz_alignr_epi32(0xFFFF, cur, prev, 16 - k);
  }
  [[SUITE_AVX512]] static vec madd(u32 m, vec a, vec b, u32 f) {
    return _mm512_mask_add_epi32(a, __mmask16(m), a, _mm512_mullo_epi32(b, _mm512_set1_epi32(int(f))));
  }
  [[SUITE_AVX512]] static std::size_t put(u32 m, u32 neg, vec v, std::int32_t* q) {
    v = _mm512_mask_sub_epi32(v, __mmask16(neg), _mm512_setzero_si512(), v);
    _mm512_storeu_si512(q, _mm512_maskz_compress_epi32(__mmask16(m), v));
    return std::size_t(std::popcount(m & 0xFFFFu));
  }
};
#endif

// The three compilations of the algorithm. flatten puts every call inside, so the lanes' code
// and the algorithm are compiled for the target of each.
[[gnu::flatten]] inline std::size_t tokenize_portable(const char* b, std::size_t f, std::size_t l,
                                                      bool e, std::int32_t* q, std::size_t& s) {
  return tokenize_with<portable>(b, f, l, e, q, s);
}
#if SUITE_X86
[[SUITE_AVX2, gnu::flatten]] inline std::size_t tokenize_avx2(const char* b, std::size_t f,
                                                              std::size_t l, bool e, std::int32_t* q,
                                                              std::size_t& s) {
  return tokenize_with<avx2>(b, f, l, e, q, s);
}
[[SUITE_AVX512, gnu::flatten]] inline std::size_t tokenize_avx512(const char* b, std::size_t f,
                                                                  std::size_t l, bool e, std::int32_t* q,
                                                                  std::size_t& s) {
  return tokenize_with<avx512>(b, f, l, e, q, s);
}
#endif

// The variant of the given name ("avx512", "avx2", "portable"; "" for the widest this processor
// runs), or nullptr when the processor lacks it or the name is unknown.
inline fn variant(std::string_view name) {
#if SUITE_X86
  __builtin_cpu_init();
  const bool has512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                      __builtin_cpu_supports("avx512vl") &&
                      __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
  const bool has2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
  if (name == "avx512" || (name.empty() && has512)) return has512 ? tokenize_avx512 : nullptr;
  if (name == "avx2" || (name.empty() && has2)) return has2 ? tokenize_avx2 : nullptr;
#endif
  if (name == "portable" || name.empty()) return tokenize_portable;
  return nullptr;
}

}  // namespace io::tok

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
