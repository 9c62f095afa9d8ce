// The tolerant reader, driven through read_driver: separators, sign rules, the one character
// consumed after the digits, end of input, the variadic form's stop-at-first-failure order, and
// wrap-around of digit strings that do not fit the target.
#include <gtest/gtest.h>

#include "tests/harness.hpp"

namespace {

struct rcase {
  const char* name;
  std::string ops, in, out;
};

void check(const std::vector<rcase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = harness::run(harness::bin("read_driver"), c.in, {c.ops});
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

}  // namespace
