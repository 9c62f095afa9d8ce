// input: the suite's one reader of standard input, a 64 KiB buffer over file descriptor 0 filled
// with read(2) (which returns what a terminal has, so each line is answered at once; the output
// buffer is flushed before every read that may wait). It serves two grammars:
// - read, the tolerant reader: every non-digit separates; a '-' anywhere before the digits makes
//   the number negative; the one character after the digits is consumed; end of input before a
//   digit returns false and leaves 0; digits accumulate modulo 2^width (done unsigned). Values
//   come from a queue that the block tokenizer (tokenize.hpp) fills with every complete token of
//   up to 4 KiB of buffered bytes at a time; when the buffered bytes hold no complete token, one
//   number is read byte by byte, which may wait for more input. A caller may also take the
//   queued values many at a time (queued, taken), exactly as that many reads would.
// - number and word, the checked scanner: white-space separated tokens as scanf's "%d", "%lld"
//   and "%s" take them; a token that is not an in-range number fails as end of input does.
// The grammars may alternate: a byte-level call first drops the queue and moves the read position
// back to just past the last number taken. Cost: O(bytes read). Checked by tests/common
// (io_driver, fed in chunks of every size, on every tokenizer variant).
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

#include "common/output.hpp"
#include "common/tokenize.hpp"

namespace io {

// scanf's white space: blank, \t, \n, \v, \f, \r.
constexpr bool space(int c) { return c == ' ' || unsigned(c - '\t') <= 4; }
constexpr bool digit(int c) { return unsigned(c - '0') <= 9; }

class input {
  static constexpr std::size_t cap = 1 << 16;
  alignas(64) char buf[cap + tok::slack];  // the slack is loaded by the tokenizer, never used
  std::size_t pos = 0, len = 0;  // unread bytes are buf[pos, len)
  bool eof = false;
  // The queue: q[qh, qt) are the values of the tokens not yet taken among those tokenized from
  // buf[qfrom, pos); when qh < qt, pos lies past the last of them and q[0, qh) were taken.
  std::int32_t q[tok::queue_cap];
  std::size_t qh = 0, qt = 0, qfrom = 0;
  // The bytes the next refill tokenizes at most: 64 after settle, doubling with each refill up
  // to tok::span, so a program that alternates the grammars (bracket_reorder) does not tokenize
  // 4 KiB to take two numbers.
  std::size_t want = tok::span;

  // Moves the unread bytes to the front and reads more behind them, flushing the output first
  // since the read may wait. False at end of input (read returns 0); eof then stays set. True
  // without reading when the buffer is full of unread bytes. A non-blocking standard input is
  // waited for in poll(2), so no byte is lost; a read failing otherwise than by EINTR (retried)
  // ends the program through out.fail, after the answers so far. Needs the queue empty.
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

  // Drops the queue, leaving pos just past the last token taken from it: the byte-level calls
  // then see the input exactly as one byte-by-byte read per number would have left it.
  // O(bytes of the tokens taken).
  [[gnu::noinline]] void settle() {
    std::size_t p = qfrom;
    for (std::size_t i = 0; i < qh; ++i) {  // each a complete token in buf[qfrom, pos)
      while (p < pos && !digit((unsigned char)buf[p])) ++p;
      while (p < pos && digit((unsigned char)buf[p])) ++p;
      if (p < pos) ++p;  // the consumed byte
    }
    pos = p, qh = qt = 0, want = 64;
  }

  // The next byte, consumed; -1 at end of input. Needs the queue empty.
  [[gnu::always_inline]] int byte() { return pos < len || more() ? (unsigned char)buf[pos++] : -1; }

  // The byte at pos + i, reading more as needed; -1 past end of input. Needs i < cap.
  int peek(std::size_t i = 0) {
    if (qh != qt) settle();
    while (pos + i >= len)
      if (!more() || pos + i >= cap) return -1;
    return (unsigned char)buf[pos + i];
  }

  // One number byte by byte, for tokens the buffered bytes do not hold complete; may wait.
  // As read, in 64 bits.
  [[gnu::noinline]] bool scalar(std::uint64_t& x) {
    x = 0;
    bool neg = false;
    int ch = byte();
    for (; !digit(ch); ch = byte()) {
      if (ch < 0) return false;
      if (ch == '-') neg = true;
    }
    std::uint64_t u = 0;
    do u = u * 10u + std::uint64_t(ch - '0');
    while (digit(ch = byte()));  // the byte after the digits is consumed
    x = neg ? 0 - u : u;
    return true;
  }

  // Takes the next value when the queue is empty: tokenizes the buffered bytes from pos, else
  // reads one number byte by byte.
  [[gnu::noinline]] bool refill(std::uint64_t& x) {
    qh = qt = 0, qfrom = pos;
    if (pos < len) {
      const std::size_t lim = std::min(len, pos + want);
      want = std::min(tok::span, 2 * want);
      std::size_t stop;
      if ((qt = tokenizer(buf, pos, lim, eof && lim == len, q, stop)) > 0)
        return pos = stop, x = q[qh++], true;
    }
    return scalar(x);
  }

  template <std::signed_integral I>
  [[gnu::always_inline]] void take(I& x) {
    x = I(q[qh++]);  // below 10^8 in magnitude
  }

 public:
  std::size_t chunk = cap;  // largest read(2) request; tests lower it to take every refill path
  // The block tokenizer, chosen at start-up for this processor; tests set each variant.
  tok::fn tokenizer = tok::variant("");

  input() = default;
  input(const input&) = delete;

  // The next byte, consumed; -1 at end of input.
  int get() {
    if (qh != qt) settle();
    return byte();
  }

  // Tolerant reader: one signed integer into x, in x's width. True when a number was read;
  // false at end of input before any digit, with x = 0. O(1) amortized per value taken from the
  // queue; O(characters) otherwise.
  template <std::signed_integral I>
  [[gnu::always_inline]] bool read(I& x) {
    if (qh == qt) [[unlikely]] {
      std::uint64_t u;
      const bool r = refill(u);
      x = I(std::make_unsigned_t<I>(u));
      return r;
    }
    take(x);
    return true;
  }

  // The tolerant reader for several targets at once, when that is cheap: true when the next
  // sizeof...(x) numbers are queued (so it never waits for input); they are then read exactly as
  // one read per target would read them, left to right. False otherwise, with nothing consumed
  // and no target touched. O(1).
  template <std::signed_integral... I>
    requires(sizeof...(I) >= 2)
  [[gnu::always_inline]] bool window(I&... x) {
    if (qt - qh < sizeof...(I)) return false;
    (take(x), ...);
    return true;
  }

  // The values queued for the tolerant reader, for a caller that takes many at once: q[0, n)
  // with n returned, the next n values in input order, each below 10^8 in magnitude and so the
  // value that read would store in a target of any width of 32 bits or more. Never waits for
  // input; n may be 0. Nothing is consumed until taken(m) is called; then the first m of them
  // are consumed exactly as m calls of read would consume them. O(1).
  [[gnu::always_inline]] std::size_t queued(const std::int32_t*& p) const {
    p = q + qh;
    return qt - qh;
  }
  // Consumes the first m values that queued reported. Needs m <= that count. O(1).
  [[gnu::always_inline]] void taken(std::size_t m) { qh += m; }

  // Skips white space. False when the input ends first.
  bool skip() {
    if (qh != qt) settle();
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
    if (!skip()) return false;  // settles the queue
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
// io::input::window when every value is queued, else one read per target.
template <std::signed_integral I, std::signed_integral J, std::signed_integral... R>
[[gnu::always_inline]] inline bool read(I& x, J& y, R&... r) {
  return io::in.window(x, y, r...) || ((read(x) && read(y)) && ... && read(r));
}
