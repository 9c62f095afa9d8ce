// scanner: a checked reader of white-space separated tokens from file descriptor 0, read in
// blocks with read(2) (which returns what a terminal has, so each line is answered at once).
// number() accepts what scanf's "%d"/"%lld" accept for in-range numbers: leading white space of
// any kind, an optional '+' or '-', then digits, ending at the first non-digit (left unread). A
// token that is not a number or is out of range for its target fails, as end of input does.
// word() reads a "%s" token: leading white space skipped, then every byte up to white space.
// Cost: O(bytes read); one 64 KiB buffer. Checked through the programs that use it.
#pragma once
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>

class scanner {
  static constexpr std::size_t cap = 1 << 16;
  char buf[cap];
  std::size_t pos = 0, len = 0;
  bool eof = false;

  static bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool digit(char c) { return unsigned(c - '0') <= 9; }

  // Moves the unread bytes to the front and reads more behind them. False when nothing more
  // came (end of input or a read error); then eof stays set.
  bool more() {
    if (eof) return false;
    std::memmove(buf, buf + pos, len - pos);
    len -= pos, pos = 0;
    while (len < cap) {
      ssize_t got = ::read(0, buf + len, cap - len);
      if (got > 0) return len += std::size_t(got), true;
      if (got < 0 && errno == EINTR) continue;
      eof = true;
      return false;
    }
    return true;  // buffer full of unread bytes: the caller consumes some before asking again
  }

  // The byte at pos + i, reading more as needed; -1 past end of input. Needs i < cap.
  int peek(std::size_t i = 0) {
    while (pos + i >= len)
      if (!more() || pos + i >= cap) return -1;
    return (unsigned char)buf[pos + i];
  }

 public:
  // Skips white space. False when the input ends first.
  bool skip() {
    for (;;) {
      while (pos < len && space(buf[pos])) ++pos;
      if (pos < len) return true;
      if (!more()) return false;
    }
  }

  // Reads one number into x (x unchanged on failure). True on success; false at end of input,
  // on a token that does not start with digits (after an optional sign), or when the value
  // does not fit I.
  template <std::integral I>
  bool number(I& x) {
    if (!skip()) return false;
    bool neg = buf[pos] == '-';
    if (buf[pos] == '-' || buf[pos] == '+') ++pos;
    // Leading zeros carry no value; dropping them keeps any digit string within the buffer.
    bool zero = false;
    for (int c; (c = peek()) == '0';) ++pos, zero = true;
    std::size_t n = 0;
    // More than 40 significant digits fit no integer type: counting stops there.
    for (int c; n <= 40 && (c = peek(n)) >= 0 && digit(char(c));) ++n;
    if (n == 0 && !zero) return false;
    if (n > 40) return false;
    // Digits now lie in buf[pos, pos + n); parse them with the sign just before when negative.
    I v = 0;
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

  // Reads one "%s" token, handing its bytes to sink(const char* p, std::size_t n) in one or more
  // chunks. False when the input ends before a token starts.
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
