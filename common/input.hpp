// input: the suite's one reader of standard input, a 64 KiB buffer over file descriptor 0 filled
// with read(2) (which returns what a terminal has, so each line is answered at once; the output
// buffer is flushed before every read that may wait). It serves two grammars:
// - read, the tolerant reader: every non-digit separates; a '-' anywhere before the digits makes
//   the number negative; the one character after the digits is consumed; end of input before a
//   digit returns false and leaves 0; digits accumulate modulo 2^width (done unsigned).
// - number and word, the checked scanner: white-space separated tokens as scanf's "%d", "%lld"
//   and "%s" take them; a token that is not an in-range number fails as end of input does.
// Cost: O(bytes read). Checked by tests/common (io_driver, fed in chunks of every size).
#pragma once
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/output.hpp"

namespace io {

// scanf's white space: blank, \t, \n, \v, \f, \r.
constexpr bool space(int c) { return c == ' ' || unsigned(c - '\t') <= 4; }
constexpr bool digit(int c) { return unsigned(c - '0') <= 9; }

class input {
  static constexpr std::size_t cap = 1 << 16;
  static constexpr std::size_t slack = 16;  // bytes behind the buffer that word loads may read
  char buf[cap + slack];
  std::size_t pos = 0, len = 0;  // unread bytes are buf[pos, len); buf[len] is always 0
  bool eof = false;

  // Moves the unread bytes to the front and reads more behind them, flushing the output first
  // since the read may wait. False when nothing more came (end of input or a read error); eof
  // then stays set. True without reading when the buffer is full of unread bytes.
  [[gnu::noinline]] bool more() {
    if (eof) return false;
    out.flush();
    std::memmove(buf, buf + pos, len - pos);
    len -= pos, pos = 0;
    buf[len] = 0;
    while (len < cap) {
      ssize_t got = ::read(0, buf + len, std::min(cap - len, chunk));
      if (got > 0) return len += std::size_t(got), buf[len] = 0, true;
      if (got < 0 && errno == EINTR) continue;
      eof = true;
      return false;
    }
    return true;
  }

  // Word-at-a-time helpers of read. A word holds the 8 bytes from p, the first in its lowest
  // byte; p + 16 never passes the slack behind the buffer.
  static std::uint64_t load(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  // Zero exactly in the bytes of the leading run of digits of w (later bytes: anything). A
  // byte b is a digit when b & 0xf0 and (b + 6) & 0xf0 are both 0x30; the addition carries into
  // a byte only from a byte of 0xfa or more, which is not a digit and ends the run.
  static std::uint64_t nondigit(std::uint64_t w) {
    constexpr std::uint64_t hi = 0xf0f0f0f0f0f0f0f0u, c30 = 0x3030303030303030u;
    return ((w & hi) ^ c30) | (((w + 0x0606060606060606u) & hi) ^ c30);
  }
  // Nonzero, with the high bit of its lowest zero byte set, when the word v has a zero byte
  // (higher bits may be set spuriously, so only the lowest set bit counts).
  static std::uint64_t zero_bytes(std::uint64_t v) {
    return (v - 0x0101010101010101u) & ~v & 0x8080808080808080u;
  }
  // Bit i set when byte p[i] (i < 16) is a digit, or a '-'.
#if defined(__SSE2__)
  static std::uint32_t digits16(const char* p) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // b - '0' < 10 unsigned, as a signed compare of both sides moved down by 128
    v = _mm_sub_epi8(v, _mm_set1_epi8('0' - 128));
    return std::uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(10 - 128))));
  }
  static std::uint32_t minus16(const char* p) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('-'))));
  }
#else
  static std::uint32_t digits16(const char* p) {
    std::uint32_t m = 0;
    for (int i = 0; i < 16; ++i) m |= std::uint32_t(digit(p[i])) << i;
    return m;
  }
  static std::uint32_t minus16(const char* p) {
    std::uint32_t m = 0;
    for (int i = 0; i < 16; ++i) m |= std::uint32_t(p[i] == '-') << i;
    return m;
  }
#endif
  // The value of the n digits (1 <= n <= 8) at the bottom of w: shifted to the top so zeros
  // lead, then combined in pairs, fours and eights.
  static std::uint64_t value(std::uint64_t w, int n) {
    std::uint64_t v = (w & 0x0f0f0f0f0f0f0f0fu) << (8 * (8 - n));
    v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ffu;
    v = (v * 100 + (v >> 16)) & 0x0000ffff0000ffffu;
    return (v * 10000 + (v >> 32)) & 0xffffffffu;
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
  int get() { return pos < len || more() ? (unsigned char)buf[pos++] : -1; }

  // Tolerant reader: one signed integer into x, in x's width. True when a number was read;
  // false at end of input before any digit, with x = 0. O(characters read).
  template <std::signed_integral I>
  bool read(I& x) {
    using U = std::make_unsigned_t<I>;
    // Fast path, 16 or more bytes away from the end of the buffered bytes, for a number whose
    // separators and digits (at most 8) end within the next 16 bytes: digits and minus signs
    // are found by one vector compare each, the digits converted a word at a time.
    if (len - pos >= 16) {
      const char* p = buf + pos;
      std::uint32_t dm = digits16(p), mm = minus16(p), first = dm & (0 - dm);
      // k: the first digit (32 when none); e: the first non-digit after it, found by adding
      // the run's lowest bit, which carries through the run (32 when the run ends the window).
      int k = std::countr_zero(dm), e = std::countr_zero((dm + first) & ~dm), n = e - k;
      if (e < 16 && n <= 8) {
        pos += std::size_t(e + 1);  // the byte after the digits is consumed
        U u = U(value(load(p + k), n)), neg = U(0) - U((mm & (first - 1)) != 0);
        x = I(U((u ^ neg) - neg));  // -u when negative, without a branch (modular, C++20)
        return true;
      }
    }
    return read_slow(x);
  }

  // read, byte by byte, meeting the end of the buffered bytes at the sentinel NUL.
  template <std::signed_integral I>
  [[gnu::noinline]] bool read_slow(I& x) {
    using U = std::make_unsigned_t<I>;
    bool neg = false;
    const char* p = buf + pos;
    for (char c; !digit(c = *p);) {
      if (c == '-') {
        neg = true;
      } else if (c == 0 && p == buf + len) {
        pos = len;
        if (!more()) return x = 0, false;
        p = buf + pos;
        continue;
      }
      ++p;
    }
    U u = 0;
    for (;;) {
      char c;
      while (digit(c = *p)) u = U(u * 10u + U(c - '0')), ++p;
      if (c != 0 || p != buf + len) {
        ++p;  // the byte after the digits is consumed
        break;
      }
      pos = len;
      bool got = more();  // moves the (no) unread bytes to the front either way
      p = buf + pos;
      if (!got) break;  // the digits end the input
    }
    pos = std::size_t(p - buf);
    x = I(neg ? U(U(0) - u) : u);  // modular conversion (C++20)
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
bool read(I& x) {
  return io::in.read(x);
}

// Reads the targets left to right; stops at the first that finds end of input and leaves every
// later target untouched. True only when every target received a number.
template <std::signed_integral I, std::signed_integral J, std::signed_integral... R>
bool read(I& x, J& y, R&... r) {
  return read(x) && read(y, r...);
}
