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

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <type_traits>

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
  // since the read may wait. False when nothing more came (end of input or a read error); eof
  // then stays set. True without reading when the buffer is full of unread bytes.
  [[gnu::noinline, gnu::cold]] bool more() {
    if (eof) return false;
    out.flush();
    std::memmove(buf, buf + pos, len - pos);
    len -= pos, pos = 0;
    while (len < cap) {
      ssize_t got = ::read(0, buf + len, std::min(cap - len, chunk));
      if (got > 0) return len += std::size_t(got), true;
      if (got < 0 && errno == EINTR) continue;
      eof = true;
      return false;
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
[[gnu::always_inline]] inline bool read(I& x) {
  return io::in.read(x);
}

// Reads the targets left to right; stops at the first that finds end of input and leaves every
// later target untouched. True only when every target received a number.
template <std::signed_integral I, std::signed_integral J, std::signed_integral... R>
[[gnu::always_inline]] inline bool read(I& x, J& y, R&... r) {
  return read(x) && read(y, r...);
}
