// The suite's input buffer, driven through io_driver with every read(2) limited to 1, 2, 3 or 7
// bytes as well as unlimited, so every token is cut by a refill somewhere, and with each variant
// of the block tokenizer this processor runs (AVX-512, AVX2, portable). The tolerant reader:
// separators, sign rules, the one character consumed after the digits, end of input, the
// variadic form's stop-at-first-failure order, wrap-around of digit strings that do not fit.
// The checked scanner: numbers as scanf takes them, failing tokens, words, what is left unread.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "common/tokenize.hpp"
#include "tests/harness.hpp"

namespace {

// The tokenizer variants this processor runs, by io_driver's names.
std::vector<std::string> variants() {
  std::vector<std::string> v;
  for (const char* n : {"avx512", "avx2", "portable"})
    if (io::tok::variant(n)) v.push_back(n);
  return v;
}

struct rcase {
  const char* name;
  std::string ops, in, out;
};

void check(const std::vector<rcase>& cases) {
  for (const std::string& v : variants())
    for (const char* chunk : {"0", "1", "2", "3", "7"})
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", read(2) limit " + chunk + ", " + v);
        auto r = harness::run(harness::bin("io_driver"), c.in, {chunk, c.ops, v});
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

// The five-target form, each input followed by enough blank bytes that all five are buffered
// complete when read(2) is unlimited (and come in pieces with the limits), then the next raw
// byte, which shows where the call stopped.
TEST(Read, FiveTargets) {
  const std::string pad(48, ' ');
  auto row = [&](const char* name, std::string in, std::string out) {
    return rcase{name, "5c", in + pad, out + "\n32\n"};
  };
  check({
      row("one digit each", "1 2 3 4 5", "1 1 2 3 4 5"),
      row("up to four digits", "1234 -9999 0 56 10", "1 1234 -9999 0 56 10"),
      row("a consumed minus does not count, a later one does", "1-2 -3--4 x-5",
          "1 1 2 -3 -4 -5"),
      row("minus far before the digits, several separators", "-\t\n1\xff-,2 +3 --4 a5",
          "1 -1 -2 3 -4 5"),
      row("five digits", "12345 1 2 3 4", "1 12345 1 2 3 4"),
      row("a long number in a 64-bit target", "1 9223372036854775807 3 4 5",
          "1 1 9223372036854775807 3 4 5"),
      row("a long number wraps in a 32-bit target", "4294967297 2 3 4 5", "1 1 2 3 4 5"),
      row("the fifth ends at the window's last byte", "1 2 3 4" + std::string(22, ' ') + "56",
          "1 1 2 3 4 56"),
      row("the fifth ends past the window", "1 2 3 4" + std::string(23, ' ') + "56",
          "1 1 2 3 4 56"),
      row("leading zeros", "0001 0 00 0000 0009", "1 1 0 0 0 9"),
      {"end of input stops it, later targets untouched", "5", "1 -2", "0 1 -2 0 99 99\n"},
      {"end of input before any", "5", " - ", "0 0 99 99 99 99\n"},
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
      {"edges with more input after them", "nnnNNNNc",
       "-2147483648 2147483647 -2147483649 -9223372036854775808 9223372036854775807 "
       "-09223372036854775809 ",
       "1 -2147483648\n1 2147483647\n0 99\n1 2147483649\n1 -9223372036854775808\n"
       "1 9223372036854775807\n0 99\n57\n"},
      {"nineteen digits, and twenty", "NNNc",
       "00000000000000000000042 -1234567890123456789 99999999999999999999 ",
       "1 42\n1 -1234567890123456789\n0 99\n57\n"},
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

// The tolerant rules written out plainly: every target of ops ('i' 32-bit, 'l' 64-bit, '5' the
// five-target form of io_driver; 'c' the next raw byte) read from in, one line per op as
// io_driver prints it.
std::string model(const std::string& ops, const std::string& in) {
  std::string out;
  std::size_t p = 0;
  // One target of the given width: false at end of input, with v = "0".
  auto one = [&](bool wide, std::string& v) {
    bool neg = false;
    while (p < in.size() && !(in[p] >= '0' && in[p] <= '9')) neg |= in[p++] == '-';
    if (p >= in.size()) return v = "0", false;
    std::uint64_t u = 0;
    while (p < in.size() && in[p] >= '0' && in[p] <= '9') u = u * 10 + std::uint64_t(in[p++] - '0');
    ++p;  // the byte after the digits
    if (neg) u = 0 - u;
    v = wide ? std::to_string(std::int64_t(u)) : std::to_string(std::int32_t(std::uint32_t(u)));
    return true;
  };
  for (char op : ops) {
    if (op == 'c') {  // the next raw byte
      out += (p < in.size() ? std::to_string(int((unsigned char)in[p++])) : "-1") + "\n";
      continue;
    }
    std::string v[5] = {"99", "99", "99", "99", "99"};
    bool r = true;
    if (op == '5')
      for (int i = 0; i < 5 && r; ++i) r = one(i % 2 == 1 || i == 4, v[i]);
    else
      r = one(op == 'l', v[0]);
    out += r ? "1" : "0";
    for (int i = 0; i < (op == '5' ? 5 : 1); ++i) out += " " + v[i];
    out += "\n";
  }
  return out;
}

// Runs ops over in with every variant at the given read(2) limits and compares with model.
void against_model(const std::string& what, const std::string& ops, const std::string& in,
                   std::initializer_list<const char*> chunks) {
  for (const std::string& v : variants())
    for (const char* chunk : chunks) {
      SCOPED_TRACE(what + ", read(2) limit " + chunk + ", " + v);
      auto r = harness::run(harness::bin("io_driver"), in, {chunk, ops, v});
      EXPECT_EQ(r.out, model(ops, in));
      harness::expect_clean(r);
    }
}

// Numbers of 1 to 25 digits (wrapping; 1 to maxd when maxd < 4), runs of separators of every
// kind and stray signs.
std::string mixed(std::mt19937_64& g, int count, unsigned maxd = 4) {
  auto u = [&](unsigned n) { return unsigned(g() % n); };
  std::string in;
  const std::string seps[] = {" ", "\n", "-", " -", "--", "+", "x", std::string(1, '\0'),
                              "\xff", "\t-\r", "- -", "abcdefghijklmnopqrst"};
  for (int i = 0; i < count; ++i) {
    int sepc = u(4) == 0 ? 0 : 1 + u(3);
    for (int j = 0; j < sepc; ++j) in += seps[u(std::size(seps))];
    if (sepc == 0 && !in.empty()) in += ' ';
    int d = maxd >= 4 && u(10) == 0 ? 9 + u(17) : 1 + u(maxd);
    for (int j = 0; j < d; ++j) in += char('0' + u(10));
  }
  return in;
}

// As many targets as count numbers, in all three forms, then three past the end.
std::string mixed_ops(std::mt19937_64& g, int count) {
  std::string ops;
  for (int left = count; left > 0;) {
    char op = "il5"[g() % 3];
    if (op == '5' && left < 5) op = 'l';
    ops += op, left -= op == '5' ? 5 : 1;
  }
  return ops + "ll5";
}

TEST(Read, LongMixedInputMatchesThePlainRules) {
  // Long enough that most numbers are read away from the end of the buffered bytes; seed 5's
  // input spans the buffer twice, so tokens are cut by refills of the whole buffer too; seeds 6
  // and 7 have numbers of one or two digits only, so whole blocks hold no longer one.
  for (std::uint64_t seed = 1; seed <= 7; ++seed) {
    std::mt19937_64 g(seed);
    const int count = seed == 5 ? 40000 : 3000;
    const std::string in = mixed(g, count, seed >= 6 ? 2 : 4), ops = mixed_ops(g, count);
    if (seed == 5)
      against_model("seed 5", ops, in, {"0", "4099"});
    else
      against_model("seed " + std::to_string(seed), ops, in, {"0", "5"});
  }
}

// Tokens of every length up to 12 digits, signed and not, with the consumed byte a '-' and runs
// of '-', shifted by every offset across the first 64-byte blocks; and the same run of tokens
// placed across the end of the 4 KiB tokenized at once and of the 64 KiB buffer.
TEST(Read, TokensAcrossBlockEdges) {
  // One unit of tokens of 1 to m digits, so with m = 2 whole blocks hold none longer.
  auto units = [](int m) {
    std::string unit;
    for (int d = 1; d <= 12; ++d) {
      unit += d % 3 == 0 ? "--" : d % 3 == 1 ? " -" : "-";
      for (int j = 0; j < 1 + (d - 1) % m; ++j) unit += char('0' + (d + j) % 10);
      unit += d % 2 ? "-" : " ";
    }
    return unit + unit + unit;
  };
  const std::string unit = units(12);
  std::string ops(1, 'l');
  for (int i = 0; i < 12 * 3; ++i) ops += "il"[i % 2];
  ops += "lc";
  for (std::size_t shift = 0; shift <= 64; ++shift)
    for (int m : {12, 2}) {
      const std::string in = std::string(shift, ' ') + "7" + units(m);
      against_model("shift " + std::to_string(shift) + ", up to " + std::to_string(m) + " digits",
                    ops, in, {"0", "3"});
    }
  for (std::size_t edge : {std::size_t(4096), std::size_t(65536)})
    for (std::size_t back = 0; back <= 80; back += 7) {
      const std::string in = std::string(edge - back, ' ') + "7" + unit;
      against_model("edge " + std::to_string(edge) + " - " + std::to_string(back), ops, in,
                    {"0"});
    }
}

}  // namespace
