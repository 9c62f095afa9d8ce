// input: the suite's one reader of standard input, a 64 KiB buffer over file descriptor 0 filled
// with read(2) (which returns what a terminal has, so each line is answered at once; the output
// buffer is flushed before every read that may wait). It serves two grammars:
// - read, the tolerant reader: every non-digit separates; a '-' anywhere before the digits makes
//   the number negative; the one character after the digits is consumed; end of input before a
//   digit returns false and leaves 0; digits accumulate modulo 2^width (done unsigned). Its
//   several-target form first tries window, which reads them all from bit masks of 32 buffered
//   bytes without a branch per byte, and falls back to one call per target.
// - number and word, the checked scanner: white-space separated tokens as scanf's "%d", "%lld"
//   and "%s" take them; a token that is not an in-range number fails as end of input does.
// Cost: O(bytes read). Checked by tests/common (io_driver, fed in chunks of every size).
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/output.hpp"

namespace io {

// scanf's white space: blank, \t, \n, \v, \f, \r.
constexpr bool space(int c) { return c == ' ' || unsigned(c - '\t') <= 4; }
constexpr bool digit(int c) { return unsigned(c - '0') <= 9; }

class input {
  static constexpr std::size_t cap = 1 << 16;
  char buf[cap];
  std::size_t pos = 0, len = 0;  // unread bytes are buf[pos, len)
  bool eof = false;

  // Moves the unread bytes to the front and reads more behind them, flushing the output first
  // since the read may wait. False at end of input (read returns 0); eof then stays set. True
  // without reading when the buffer is full of unread bytes. A non-blocking standard input is
  // waited for in poll(2), so no byte is lost; a read failing otherwise than by EINTR (retried)
  // ends the program through out.fail, after the answers so far.
  [[gnu::noinline, gnu::cold]] bool more() {
    if (eof) return false;
    out.flush();
    std::memmove(buf, buf + pos, len - pos);
    len -= pos, pos = 0;
    while (len < cap) {
      ssize_t got = ::read(0, buf + len, std::min(cap - len, chunk));
      if (got > 0) return len += std::size_t(got), true;
      if (got == 0) return eof = true, false;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) ? !output::ready(0, POLLIN) : errno != EINTR)
        out.fail("cannot read standard input", errno);
    }
    return true;
  }

  // The byte at pos + i, reading more as needed; -1 past end of input. Needs i < cap.
  int peek(std::size_t i = 0) {
    while (pos + i >= len)
      if (!more() || pos + i >= cap) return -1;
    return (unsigned char)buf[pos + i];
  }

 public:
  std::size_t chunk = cap;  // largest read(2) request; tests lower it to take every refill path

  input() = default;
  input(const input&) = delete;

  // The next byte, consumed; -1 at end of input.
  [[gnu::always_inline]] int get() { return pos < len || more() ? (unsigned char)buf[pos++] : -1; }

  // Tolerant reader: one signed integer into x, in x's width. True when a number was read;
  // false at end of input before any digit, with x = 0. O(characters read).
  template <std::signed_integral I>
  [[gnu::always_inline]] bool read(I& x) {
    using U = std::make_unsigned_t<I>;
    x = 0;
    bool neg = false;
    int ch = get();
    for (; !digit(ch); ch = get()) {
      if (ch < 0) return false;
      if (ch == '-') neg = true;
    }
    U u = 0;
    do u = U(u * 10u + U(ch - '0'));
    while (digit(ch = get()));  // the byte after the digits is consumed
    x = I(neg ? U(U(0) - u) : u);  // modular conversion (C++20)
    return true;
  }

  // The tolerant reader for several targets at once, when that is cheap: true when the next
  // sizeof...(x) numbers have at most 4 digits each and they and the byte after the last lie in
  // the 32 bytes at the read position, all already buffered (so it never waits for input); they
  // are then read exactly as one read per target would read them, left to right. False
  // otherwise, with nothing consumed and no target touched. Cost: O(1), no branch on the bytes.
  //
  // From bit masks of the window (bit i for byte i; byte -1 counts as a non-digit): the digits
  // D, the '-' bytes M, the token starts S = D & ~(D << 1) and the consumed bytes after the
  // digits E = ~D & (D << 1). A '-' counts for the next token unless it is a consumed byte, and
  // adding those '-' bits to the non-digit bits ~D carries through each run of non-digits into
  // the start after it: the starts whose stretch holds a counting '-' are (~D + (M & ~E)) & D.
  template <std::signed_integral... I>
    requires(sizeof...(I) >= 2 && sizeof...(I) <= 16)
  [[gnu::always_inline]] bool window(I&... x) {
    constexpr int n = sizeof...(I);
    if (len - pos < 40) return false;  // 32 bytes, and 4-byte loads from any of them
    const char* p = buf + pos;
    std::uint64_t D = 0, M = 0;
#if defined(__SSE2__)
    for (int h = 0; h < 2; ++h) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * h));
      const __m128i d = _mm_cmplt_epi8(_mm_sub_epi8(v, _mm_set1_epi8(char('0' + 128))),
                                       _mm_set1_epi8(char(-128 + 10)));  // signed compare of c-'0'
      const __m128i m = _mm_cmpeq_epi8(v, _mm_set1_epi8('-'));
      D |= std::uint64_t(unsigned(_mm_movemask_epi8(d))) << 16 * h;
      M |= std::uint64_t(unsigned(_mm_movemask_epi8(m))) << 16 * h;
    }
#else
    for (int i = 0; i < 32; ++i)
      D |= std::uint64_t(digit((unsigned char)p[i])) << i, M |= std::uint64_t(p[i] == '-') << i;
#endif
    std::uint64_t S = D & ~(D << 1), E = ~D & (D << 1);
    const std::uint64_t neg = (~D + (M & ~E)) & D;
    std::uint64_t e = E | ~0ull << 32;  // bits past the window stand in as ends beyond it
    for (int i = 1; i < n; ++i) e &= e - 1;
    const unsigned end = unsigned(__builtin_ctzll(e));  // the byte consumed after the last
    if (end >= 32) return false;
    const std::uint64_t d = D & ((2ull << end) - 1);  // the digits of the n tokens
    const std::uint64_t d2 = d & d >> 1;               // bit i: a digit follows digit i
    std::int32_t v[n];
    if (d2 == 0) {  // one digit each
      for (int i = 0; i < n; ++i, S &= S - 1) {
        const unsigned st = unsigned(__builtin_ctzll(S));
        const std::uint32_t ng = std::uint32_t(neg >> st) & 1, q = std::uint32_t(p[st] - '0');
        v[i] = std::int32_t((q ^ (0 - ng)) + ng);
      }
    } else {
      if (d2 & d >> 2 & d >> 3 & d >> 4) return false;  // a run of five digits
      for (int i = 0; i < n; ++i, S &= S - 1, E &= E - 1) {
        const unsigned st = unsigned(__builtin_ctzll(S)), L = unsigned(__builtin_ctzll(E)) - st;
        // The L digits in the top bytes of q, first digit lowest, zero bytes below them; then
        // pairs of digits in 16-bit lanes, then the value.
        std::uint32_t q;
        std::memcpy(&q, p + st, 4);
        q = (q - 0x30303030u) << (32 - 8 * L);
        q = ((q * 2561) >> 8) & 0x00FF00FFu;
        q = (q * 6553601) >> 16;
        const std::uint32_t ng = std::uint32_t(neg >> st) & 1;
        v[i] = std::int32_t((q ^ (0 - ng)) + ng);
      }
    }
    int i = 0;  // values below 10^4 in magnitude: the same in every width
    ((x = I(v[i++])), ...);
    pos += end + 1;
    return true;
  }

  // Skips white space. False when the input ends first.
  bool skip() {
    for (;;) {
      while (pos < len && space(buf[pos])) ++pos;
      if (pos < len) return true;
      if (!more()) return false;
    }
  }

  // Checked scanner: one number into x (x unchanged on failure): white space, an optional '+'
  // or '-', then digits, ending at the first non-digit (left unread). False at end of input, on
  // a token that does not start with digits after the sign, or when the value does not fit I.
  template <std::integral I>
  bool number(I& x) {
    if (!skip()) return false;
    // When the token ends inside the buffered bytes it is parsed where it lies: up to 19
    // significant digits (below 2^64) by hand against the range of I, longer ones by from_chars.
    const char *p = buf + pos, *e = buf + len;
    const char* q = p + (*p == '-' || *p == '+');  // past the sign
    const char* z = q;                              // past the leading zeros
    while (z < e && *z == '0') ++z;
    const char* d = z;    // past the digits
    std::uint64_t u = 0;  // their value, exact up to 19 digits
    for (; d < e && digit((unsigned char)*d); ++d) u = u * 10 + std::uint64_t(*d - '0');
    if (d == e) return refilling(x);
    if (d == q) return pos = std::size_t(q - buf), false;
    const bool neg = *p == '-';
    I v = 0;
    if (d - z > 19 || (neg && !std::is_signed_v<I> && u != 0)) {
      if (std::from_chars(neg ? p : z, d, v).ec != std::errc())
        return pos = std::size_t(z - buf), false;
    } else {
      using U = std::make_unsigned_t<I>;
      const bool low = neg && std::is_signed_v<I>;  // the negative end is one further out
      if (u > std::uint64_t(std::numeric_limits<I>::max()) + low)
        return pos = std::size_t(z - buf), false;
      v = I(neg ? U(U(0) - U(u)) : U(u));  // modular conversion (C++20)
    }
    pos = std::size_t(d - buf), x = v;
    return true;
  }

 private:
  // number for a token that may go on past the buffered bytes: reads more as it goes, and
  // consumes the same bytes as number does, on success and on failure.
  template <std::integral I>
  [[gnu::noinline]] bool refilling(I& x) {
    bool neg = buf[pos] == '-';
    if (buf[pos] == '-' || buf[pos] == '+') ++pos;
    // Leading zeros carry no value; dropping them keeps any digit string within the buffer.
    bool zero = false;
    while (peek() == '0') ++pos, zero = true;
    std::size_t n = 0;
    // More than 40 significant digits fit no integer type: counting stops there.
    for (int c; n <= 40 && (c = peek(n)) >= 0 && digit(c);) ++n;
    if ((n == 0 && !zero) || n > 40) return false;
    I v = 0;  // digits lie in buf[pos, pos + n); parsed with the sign just before when negative
    if (n > 0) {
      char tmp[1 + 40];
      std::size_t m = 0;
      if (neg) tmp[m++] = '-';
      std::memcpy(tmp + m, buf + pos, n);
      auto [end, ec] = std::from_chars(tmp, tmp + m + n, v);
      if (ec != std::errc() || end != tmp + m + n) return false;
    }
    pos += n;
    x = v;
    return true;
  }

 public:
  // Checked scanner: one "%s" token, its bytes handed to sink(const char* p, std::size_t n) in
  // one or more chunks; the white space after it is left unread. False when the input ends
  // before a token starts.
  template <class F>
  bool word(F sink) {
    if (!skip()) return false;
    for (;;) {
      std::size_t e = pos;
      while (e < len && !space(buf[e])) ++e;
      sink(buf + pos, e - pos);
      pos = e;
      if (pos < len || !more()) return true;
    }
  }
};

inline input in;

}  // namespace io

// The tolerant reader over io::in, as the programs call it.
template <std::signed_integral I>
[[gnu::always_inline]] inline bool read(I& x) {
  return io::in.read(x);
}

// Reads the targets left to right; stops at the first that finds end of input and leaves every
// later target untouched. True only when every target received a number. All at once through
// io::input::window when it can, else one read per target.
template <std::signed_integral I, std::signed_integral J, std::signed_integral... R>
[[gnu::always_inline]] inline bool read(I& x, J& y, R&... r) {
  return io::in.window(x, y, r...) || ((read(x) && read(y)) && ... && read(r));
}
