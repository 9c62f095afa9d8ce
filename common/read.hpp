// read: the tolerant integer reader. Takes characters one at a time from the stdio stream stdin
// (no buffer of its own), so formatted scanning can be interleaved with it on the same stream.
// Every non-digit separates; a '-' anywhere before the digits makes the number negative; end of
// input before a digit returns false and leaves 0. Digits accumulate in the target's own width,
// modulo 2^width (done unsigned, so out-of-range digit strings wrap without undefined behaviour).
// Checked by tests/common (read_driver).
#pragma once
#include <concepts>
#include <cstdio>
#include <type_traits>

// Reads one signed integer into x. True when a number was read; false at end of input before
// any digit, with x = 0. Consumes exactly one character after the digits. O(characters read).
template <std::signed_integral I>
bool read(I& x) {
  using U = std::make_unsigned_t<I>;
  x = 0;
  bool neg = false;
  int ch = getchar_unlocked();
  while (unsigned(ch - '0') > 9) {
    if (ch == EOF) return false;
    if (ch == '-') neg = true;
    ch = getchar_unlocked();
  }
  U u = 0;
  do u = U(u * 10u + U(ch - '0'));
  while (unsigned((ch = getchar_unlocked()) - '0') <= 9);
  x = I(neg ? U(U(0) - u) : u);  // modular conversion (C++20)
  return true;
}

// Reads the targets left to right; stops at the first that finds end of input and leaves every
// later target untouched. True only when every target received a number.
template <std::signed_integral I, std::signed_integral J, std::signed_integral... R>
bool read(I& x, J& y, R&... r) {
  return read(x) && read(y, r...);
}
