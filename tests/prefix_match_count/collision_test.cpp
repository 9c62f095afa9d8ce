// prefix_match_count where hashes of different substrings collide: the total follows the hash
// search, not the true comparison count. Thue-Morse words over two letters collide under any
// odd base modulo 2^64 once they are long enough; the word of length 4096 totals 20928 where a
// direct count gives 18880. Then Thue-Morse prefixes, complements and mixtures of many lengths
// against a plain model of the search: lo = start, hi = len + 1, probe the middle, keep the half
// that the hash comparison picks.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/harness.hpp"

namespace {

std::string thue_morse(std::size_t n, char a = 'a', char b = 'b') {
  std::string s(n, a);
  for (std::size_t i = 0; i < n; ++i) s[i] = __builtin_popcountll(i) & 1 ? b : a;
  return s;
}

// The total the search defines, computed plainly from prefix hashes (base 131, modulo 2^64).
unsigned long long model(const std::string& str) {
  std::size_t len = str.size();
  std::vector<std::uint64_t> h(len + 1, 0), p(len + 1, 1);
  for (std::size_t j = 1; j <= len; ++j) {
    h[j] = h[j - 1] * 131 + std::uint64_t(std::int64_t(static_cast<signed char>(str[j - 1])));
    p[j] = p[j - 1] * 131;
  }
  auto sub = [&](std::size_t x, std::size_t y) { return h[y] - h[x - 1] * p[y - x + 1]; };
  unsigned long long total = 0;
  for (std::size_t st = 2; st <= len; ++st) {
    std::size_t lo = st, hi = len + 1;
    while (lo + 1 < hi) {
      std::size_t mid = (lo + hi) / 2;
      if (h[mid - st + 1] == sub(st, mid))
        lo = mid;
      else
        hi = mid;
    }
    bool none = (lo == st && str[0] != str[lo - 1]) || lo >= len;
    total += lo - st + 1 + (none ? 0 : 1);
  }
  return total;
}

unsigned long long direct(const std::string& s) {
  unsigned long long t = 0;
  for (std::size_t st = 1; st < s.size(); ++st)
    for (std::size_t i = 0; st + i < s.size(); ++i) {
      ++t;
      if (s[st + i] != s[i]) break;
    }
  return t;
}

TEST(PrefixMatchCollisions, ThueMorse4096FollowsTheHash) {
  std::string s = thue_morse(4096);
  ASSERT_EQ(direct(s), 18880u);  // what a character comparison would count
  harness::expect_table(
      "prefix_match_count",
      {{"Thue-Morse 4096", "1\n" + s + "\n", "20928\n"},
       {"after a longer string, alone", "2\n" + thue_morse(9000) + "\n" + s + "\n",
        std::to_string(model(thue_morse(9000))) + "\n20928\n"}});
}

TEST(PrefixMatchCollisions, AgainstModel) {
  const unsigned seed = 4711;
  std::mt19937_64 g(seed);
  std::vector<std::string> v;
  for (std::size_t n : {2048u, 2049u, 3000u, 4095u, 4097u, 6000u, 8192u, 10001u})
    v.push_back(thue_morse(n)), v.push_back(thue_morse(n, 'b', 'a'));
  for (int k = 0; k < 6; ++k) {  // Thue-Morse blocks with a few random letters changed
    std::string s = thue_morse(2048 + g() % 6000);
    for (int c = int(g() % 4); c-- > 0;) s[g() % s.size()] ^= 3;  // 'a' <-> 'b'
    v.push_back(s);
  }
  std::string in = std::to_string(v.size()) + "\n", want;
  bool collides = false;
  for (auto& s : v) {
    in += s + "\n";
    auto m = model(s);
    want += std::to_string(m) + "\n";
    collides |= m != direct(s);
  }
  ASSERT_TRUE(collides) << "no string of the sample has colliding hashes";
  auto r = harness::run(harness::bin("prefix_match_count"), in);
  harness::expect_clean(r);
  EXPECT_EQ(r.out, want) << "seed " << seed;
}

}  // namespace
