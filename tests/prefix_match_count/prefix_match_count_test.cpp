// prefix_match_count: the worked totals and the correction cases (a match of 0 or 1 at a start,
// a match reaching the end), stale storage after a longer string, the "%s" token rules (every
// white-space byte separates, bytes above 127 do not, a NUL ends the string), strings beyond the
// normal capacity, every end-of-input rule, strings whose hashes collide (Thue-Morse words, where
// the total counted through the hashes exceeds the direct count), and a randomized check against
// a model of the hash search and, where no hashes collide, a direct count.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/prefix_match_count/model.hpp"

namespace {

using harness::row;
using namespace std::string_literals;

using prefix_model::direct, prefix_model::hashed, prefix_model::thue_morse;

TEST(PrefixMatchCount, CollidingHashes) {
  // The hash-defined totals differ from the direct counts (18880, 18874, 23904 and 28882).
  ASSERT_EQ(direct(thue_morse(4096)), 18880u);
  harness::expect_table("prefix_match_count",
                        {
                            {"Thue-Morse 4096", "1\n" + thue_morse(4096) + "\n", "20928\n"},
                            {"Thue-Morse 4096 over bytes above 127",
                             "1\n" + thue_morse(4096, '\x80', '\xff') + "\n", "20928\n"},
                            {"Thue-Morse 4095", "1\n" + thue_morse(4095) + "\n", "21946\n"},
                            {"Thue-Morse 5000", "1\n" + thue_morse(5000) + "\n", "25952\n"},
                            {"Thue-Morse 6000 after a short string",
                             "2\nabab\n" + thue_morse(6000, 'y', 'x') + "\n", "4\n34002\n"},
                        });
}

TEST(PrefixMatchCount, WorkedTotals) {
  harness::expect_table("prefix_match_count",
                        {
                            {"a single character prints 0", "1\na\n", "0\n"},
                            {"ab", "1\nab\n", "1\n"},
                            {"aaa", "1\naaa\n", "3\n"},
                            {"abab", "1\nabab\n", "4\n"},
                            {"abcab", "1\nabcab\n", "5\n"},
                            {"aaaaa", "1\naaaaa\n", "10\n"},
                            {"abacaba", "1\nabacaba\n", "9\n"},
                            {"all characters different print len - 1", "1\nabcdefghij\n", "9\n"},
                            {"a match of 1 stopping before the end adds 2", "1\naab\n", "3\n"},
                            {"a match of 1 at the very end adds 1", "1\naba\n", "2\n"},
                            {"a match of 0 adds 1 at every start", "1\nbaaaa\n", "4\n"},
                            {"one repeated character prints L(L-1)/2",
                             "1\n" + std::string(100, 'z') + "\n", "4950\n"},
                            {"cases in one input", "3\nabacaba\naaaaa\nab\n", "9\n10\n1\n"},
                            {"a shorter string after a longer one is counted alone",
                             "3\naaaaaaaa\naba\nab\n", "28\n2\n1\n"},
                        });
}

TEST(PrefixMatchCount, Tokens) {
  harness::expect_table(
      "prefix_match_count",
      {
          {"every white-space byte separates", "3\t\r\n  \vab\f\n\naaa \n abab", "1\n3\n4\n"},
          {"the string starts right after the count's digits", "2abab\naa\n", "4\n1\n"},
          {"a '+' count", "+2\nab\naa\n", "1\n1\n"},
          {"bytes above 127 are characters", "2\n\xff\xff\xff\n\x80\xe9\x80\xe9\n", "3\n4\n"},
          {"0xa0 and 0x85 do not separate", "1\n\xa0\x85\xa0\x85\xa0\n", "6\n"},
          {"a NUL ends the string, the token runs on", "2\naa\0aaa\nab\n"s, "1\n1\n"},
          {"a token starting with NUL is empty", "2\n\0ab\naaa\n"s, "0\n3\n"},
      });
}

TEST(PrefixMatchCount, CountOutsideTheContract) {
  harness::expect_table("prefix_match_count",
                        {
                            {"empty input prints nothing", "", ""},
                            {"a zero count runs no case", "0\nab\n", ""},
                            {"a negative count runs no case", "-3\nab\n", ""},
                            {"a count that is not a number runs no case", "x\nab\n", ""},
                            {"an out-of-range count runs no case", "99999999999\nab\n", ""},
                        });
}

TEST(PrefixMatchCount, EndOfInput) {
  harness::expect_table(
      "prefix_match_count",
      {
          {"missing strings repeat the last total", "3\nabab\n", "4\n4\n4\n"},
          {"no string at all prints 0", "2\n", "0\n0\n"},
          {"count without newline", "2", "0\n0\n"},
          {"white space only after the last string", "3\nab\n\n  \t", "1\n1\n1\n"},
          {"last string without newline", "2\naaa\nabab", "3\n4\n"},
          {"a repeated total is the last string's, not the longest's", "3\naaaaaaaa\naba\n",
           "28\n2\n2\n"},
      });
}

// Beyond the normal capacity of 1000048 characters: storage and powers grow, totals stay right,
// and a short string afterwards is unaffected.
TEST(PrefixMatchCount, LongStrings) {
  const std::size_t L = 1200000;
  std::mt19937_64 g(7);
  std::string r(1100000, 'a');
  for (char& c : r) c = "ab"[g() & 1];
  std::string in = "4\n" + std::string(L, 'a') + "\n" + r + "\nabab\n" + std::string(1000048, 'q');
  auto out = harness::run(harness::bin("prefix_match_count"), in);
  harness::expect_clean(out);
  EXPECT_EQ(out.out, std::to_string(L * (L - 1) / 2) + "\n" + std::to_string(direct(r)) + "\n4\n" +
                         std::to_string(1000048ull * 1000047 / 2) + "\n");
}

// One string for the randomized check: random over the first a letters of an alphabet with
// bytes above 127, or a random block repeated with a few changed characters (long matches), or
// (when thue) a Thue-Morse word of 2048 to 6000 letters, maybe shifted by a multiple of 4096,
// maybe with a changed character or a short tail (hashes collide in most of these).
std::string sample(std::mt19937_64& g, bool thue) {
  static const char abc[] = "ab\xff\x80";
  if (thue) {
    const std::size_t x = g() % 4, y = (x + 1 + g() % 3) % 4;
    std::string s = thue_morse(2048 + g() % 3953, abc[x], abc[y], 4096 * (g() % 3));
    if (g() % 4 == 0) s[g() % s.size()] = abc[g() % 4];
    if (g() % 4 == 0) s += std::string(1 + g() % 5, abc[g() % 4]);
    return s;
  }
  std::size_t len = g() % 4 == 0 ? 1 + g() % 20 : 1 + g() % 3000;
  std::size_t a = 1 + g() % 4;
  std::string s(len, 'a');
  if (g() % 2) {
    for (char& c : s) c = abc[g() % a];
  } else {
    std::size_t p = 1 + g() % 12;
    for (std::size_t i = 0; i < len; ++i) s[i] = i < p ? abc[g() % a] : s[i - p];
    for (int k = int(g() % 3); k-- > 0;) s[g() % len] = abc[g() % a];
  }
  return s;
}

// Every total equals the model of the hash search; where no hashes collide, that is also the
// direct count, which checks the model's own reading of the search.
TEST(PrefixMatchCount, RandomAgainstModel) {
  const std::uint64_t seed = 20240601;
  std::mt19937_64 g(seed);
  const std::string path = harness::bin("prefix_match_count");
  int colliding = 0;
  for (int run = 0; run < 3; ++run) {
    std::vector<std::string> v(150);
    std::vector<bool> thue(v.size());
    std::string in = std::to_string(v.size()) + "\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      thue[i] = g() % 4 == 0;
      in += (v[i] = sample(g, thue[i])) + (g() % 2 ? "\n" : " \t ");
    }
    auto r = harness::run(path, in);
    harness::expect_clean(r);
    std::size_t at = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::size_t nl = r.out.find('\n', at);
      ASSERT_NE(nl, std::string::npos) << "seed " << seed << " run " << run << ": no line " << i;
      const std::string got = r.out.substr(at, nl - at);
      const unsigned long long h = hashed(v[i]), d = direct(v[i]);
      colliding += h != d;
      EXPECT_EQ(got, std::to_string(h))
          << "seed " << seed << " run " << run << " string " << i << " of length " << v[i].size();
      if (!thue[i]) {
        EXPECT_EQ(h, d) << "seed " << seed << " run " << run << " string " << i << ": the model";
      }
      at = nl + 1;
    }
    EXPECT_EQ(at, r.out.size());
  }
  EXPECT_GT(colliding, 40) << "too few strings whose hashes collide";
}

}  // namespace
