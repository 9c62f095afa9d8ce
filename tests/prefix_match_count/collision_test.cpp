// prefix_match_count where hashes of different substrings collide: the total follows the hash
// search, not the true comparison count. Thue-Morse words over two letters collide under any
// odd base modulo 2^64 once they are long enough; the word of length 4096 totals 20928 where a
// direct count gives 18880. Then Thue-Morse prefixes, complements and mixtures of many lengths
// against a plain model of the search: lo = start, hi = len + 1, probe the middle, keep the half
// that the hash comparison picks.
#include <gtest/gtest.h>

#include <random>

#include "tests/harness.hpp"
#include "tests/prefix_match_count/model.hpp"

namespace {

using prefix_model::direct, prefix_model::thue_morse;
const auto model = prefix_model::hashed;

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
