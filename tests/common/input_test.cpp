// The suite's input buffer, driven through io_driver with every read(2) limited to 1, 2, 3 or 7
// bytes as well as unlimited, so every token is cut by a refill somewhere. The tolerant reader:
// separators, sign rules, the one character consumed after the digits, end of input, the
// variadic form's stop-at-first-failure order, wrap-around of digit strings that do not fit.
// The checked scanner: numbers as scanf takes them, failing tokens, words, what is left unread.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/harness.hpp"

namespace {

struct rcase {
  const char* name;
  std::string ops, in, out;
};

void check(const std::vector<rcase>& cases) {
  for (const char* chunk : {"0", "1", "2", "3", "7"})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", read(2) limit " + chunk);
      auto r = harness::run(harness::bin("io_driver"), c.in, {chunk, c.ops});
      EXPECT_EQ(r.out, c.out);
      harness::expect_clean(r);
    }
}

TEST(Read, SignsAndSeparators) {
  check({
      {"blanks, minus, digits, letter", "ic", "  -12x5", "1 -12\n53\n"},
      {"minus then blank", "i", "- 7", "1 -7\n"},
      {"letter minus letter", "i", "a-b7", "1 -7\n"},
      {"minus newline", "i", "-\n7", "1 -7\n"},
      {"two minus signs stay negative", "i", "--7", "1 -7\n"},
      {"plus is a separator", "i", "+7", "1 7\n"},
      {"leading zeros", "i", "007", "1 7\n"},
      {"minus ends a number and is consumed with it", "ii", "7-3", "1 7\n1 3\n"},
      {"bytes above 127 and punctuation separate", "ii", "\xff\x80(12)\xe9;-34", "1 12\n1 -34\n"},
      {"minus far before the digits", "i", "-abc,,\t\r\n 9", "1 -9\n"},
      {"sign does not leak into the next call", "ii", "-1 2", "1 -1\n1 2\n"},
      {"NUL bytes separate", "i",
       std::string("\0\0"
                   "5",
                   3),
       "1 5\n"},
  });
}

TEST(Read, EndOfInput) {
  check({
      {"empty input", "ii", "", "0 0\n0 0\n"},
      {"minus then end", "i", "-", "0 0\n"},
      {"digits then end, then end again", "iic", "12", "1 12\n0 0\n-1\n"},
      {"only separators", "l", "abc - +\n", "0 0\n"},
      {"two-target form, one number left", "p", "5", "0 5 0\n"},
      {"two-target form at end", "p", "  ", "0 0 222\n"},
      {"two-target form, both read", "p", "5 -6", "1 5 -6\n"},
      {"the character after the digits is consumed", "ic", "4\n", "1 4\n-1\n"},
  });
}

TEST(Read, WidthsWrap) {
  check({
      {"32-bit extremes", "ii", "2147483647 -2147483648", "1 2147483647\n1 -2147483648\n"},
      {"32-bit wraps", "ii", "2147483648 4294967297", "1 -2147483648\n1 1\n"},
      {"64-bit extremes", "ll", "9223372036854775807 -9223372036854775808",
       "1 9223372036854775807\n1 -9223372036854775808\n"},
      {"64-bit wraps", "l", "18446744073709551617", "1 1\n"},
      {"long digit string wraps, no overflow trap", "i", std::string(200, '9'), "1 -1\n"},
  });
}

TEST(Scan, Numbers) {
  check({
      {"white space of every kind, signs", "nnnc", " \t\n\v\f\r12 -5 +7x", "1 12\n1 -5\n1 7\n120\n"},
      {"the byte after the digits is left unread", "nc", "42;", "1 42\n59\n"},
      {"32-bit edges", "nn", "2147483647 -2147483648", "1 2147483647\n1 -2147483648\n"},
      {"beyond 32 bits fails and keeps the target", "nN", "2147483648", "0 99\n1 2147483648\n"},
      {"64-bit edges", "NN", "9223372036854775807 -9223372036854775808",
       "1 9223372036854775807\n1 -9223372036854775808\n"},
      {"beyond 64 bits fails", "N", "9223372036854775808", "0 99\n"},
      {"leading zeros of any length", "n", std::string(100, '0') + "7", "1 7\n"},
      {"zeros alone, and minus zero", "nn", "000 -0", "1 0\n1 0\n"},
      {"a letter fails and stays unread", "nc", "  x1", "0 99\n120\n"},
      {"a sign without digits fails", "nc", "- 1", "0 99\n32\n"},
      {"digits then letters: the number, then a failure", "nn", "12ab", "1 12\n0 99\n"},
      {"over forty significant digits fail", "N", std::string(41, '1'), "0 99\n"},
      {"end of input", "nnc", "5", "1 5\n0 99\n-1\n"},
      {"empty input", "n", "", "0 99\n"},
  });
}

TEST(Scan, Words) {
  std::string big(70000, 'q');  // longer than the buffer
  check({
      {"words between white space of every kind", "www", "  ab\t\ncd\v", "1 2 ab\n1 2 cd\n0 0 \n"},
      {"the white space after a word is left unread", "wc", "ab\ncd", "1 2 ab\n10\n"},
      {"NUL and bytes above 127 belong to the word", "w", std::string("a\0\xff" "b c", 6),
       std::string("1 4 a\0\xff" "b\n", 9)},
      {"a word that ends the input", "wc", "xyz", "1 3 xyz\n-1\n"},
      {"a word longer than the buffer", "wc", big + " z", "1 70000 " + big + "\n32\n"},
      {"numbers and words interleave", "iwnw", "5 (() -3 ))", "1 5\n1 3 (()\n1 -3\n1 2 ))\n"},
  });
}

// The tolerant rules written out plainly: every target of ops ('i' 32-bit, 'l' 64-bit) read from
// in, one "<result> <value>" line each.
std::string model(const std::string& ops, const std::string& in) {
  std::string out;
  std::size_t p = 0;
  for (char op : ops) {
    bool neg = false;
    while (p < in.size() && !(in[p] >= '0' && in[p] <= '9')) neg |= in[p++] == '-';
    if (p >= in.size()) {
      out += "0 0\n";
      continue;
    }
    std::uint64_t u = 0;
    while (p < in.size() && in[p] >= '0' && in[p] <= '9') u = u * 10 + std::uint64_t(in[p++] - '0');
    ++p;  // the byte after the digits
    if (neg) u = 0 - u;
    out += "1 " + (op == 'i' ? std::to_string(std::int32_t(std::uint32_t(u)))
                             : std::to_string(std::int64_t(u))) + "\n";
  }
  return out;
}

TEST(Read, LongMixedInputMatchesThePlainRules) {
  // Long enough that most numbers are read away from the end of the buffered bytes, with
  // numbers of 1 to 25 digits (wrapping), runs of separators of every kind and stray signs.
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    std::mt19937_64 g(seed);
    auto u = [&](unsigned n) { return unsigned(g() % n); };
    std::string in, ops;
    const std::string seps[] = {" ", "\n", "-", " -", "--", "+", "x", std::string(1, '\0'),
                                "\xff", "\t-\r", "- -", "abcdefghijklmnopqrst"};
    for (int i = 0; i < 3000; ++i) {
      int sepc = u(4) == 0 ? 0 : 1 + u(3);
      for (int j = 0; j < sepc; ++j) in += seps[u(std::size(seps))];
      if (sepc == 0 && !in.empty()) in += ' ';
      int d = u(10) == 0 ? 9 + u(17) : 1 + u(4);
      for (int j = 0; j < d; ++j) in += char('0' + u(10));
      ops += "il"[u(2)];
    }
    ops += "ll";  // and two past the end
    for (const char* chunk : {"0", "5"}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", read(2) limit " + chunk);
      auto r = harness::run(harness::bin("io_driver"), in, {chunk, ops});
      EXPECT_EQ(r.out, model(ops, in));
      harness::expect_clean(r);
    }
  }
}

}  // namespace
