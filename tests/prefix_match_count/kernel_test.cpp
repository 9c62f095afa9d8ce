// prefix_match_count's kernels, called directly: every kernel this processor runs (the portable
// one on every machine) against the model of the literal hash search, on words whose first
// collision falls on the first probe of a start, on its last probe, inside its path after an
// "equal" probe, and nowhere (among these, words whose common prefixes are 254 or longer and
// stop before the end, which z keeps apart from its bytes); then random words of every length
// around the kernels' groups, with colliding pairs planted in them. The same words through the
// program, whose kernel the processor picks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "prefix_match_count/probes.hpp"
#include "tests/harness.hpp"
#include "tests/prefix_match_count/model.hpp"

namespace {

using prefix_model::first_collisions, prefix_model::hashed, prefix_model::thue_morse;

struct variant {
  const char* name;
  probes::kernel k;
  bool runs;  // on this processor
};

void PrintTo(const variant& v, std::ostream* os) { *os << v.name; }

const variant variants[] = {
    {"portable", &probes::portable::corrections, true},
    {"avx2", &probes::avx2::corrections, cpu::has().avx2},
    {"avx512", &probes::avx512::corrections, cpu::has().avx512},
};

// Total of w through kernel k, as the program computes it.
unsigned long long total(probes::counter& c, probes::kernel k, const std::string& w) {
  const std::string s = '\0' + w + std::string(8, '\0');
  return c(s.c_str(), w.size(), k);
}

std::string letters(std::mt19937_64& g, std::size_t n, const char* abc, std::size_t a) {
  std::string s(n, abc[0]);
  for (char& c : s) c = abc[g() % a];
  return s;
}

// Two pairs of characters with equal hashes: 98 * 131 - 66 = 97 * 131 + 65 (bytes as signed).
const std::string pair_b = "b\xbe", pair_a = "aA";

// Where a word's searches first meet a collision.
struct where {
  int first = 0, last = 0, inside = 0, none = 0;  // starts of each kind
};
where classify(const std::string& w) {
  where r;
  for (auto p : first_collisions(w)) {
    if (p.first < 0)
      ++r.none;
    else if (p.first == p.probes - 1)
      ++r.last;
    else if (p.first == 0)
      ++r.first;
    else
      ++r.inside;
  }
  return r;
}

struct word {
  std::string name, w;
};

// The named words: a Thue-Morse block against its complement at a start whose first probe
// covers exactly both; a colliding pair of two characters where a start's search ends (a match
// of nothing probes k = 2 last), far from the end, near it and at it; the same behind a common
// prefix, so the collision follows "equal" probes; and words with no collision at all.
std::vector<word> named() {
  std::mt19937_64 g(99);
  const char* cd = "cd";
  std::vector<word> v;
  v.push_back({"first probe: Thue-Morse 2048 and its complement at n = 4094",
               thue_morse(2048) + thue_morse(2048, 'b', 'a') + letters(g, 2046, cd, 2)});
  // After the pairs "c" and "d", so no longer probe of that start collides first.
  for (std::size_t at : {5000u, 300u, 40u, 3u}) {
    std::string w = pair_b + 'c' + letters(g, 6000 - at, cd, 2) + pair_a + 'd';
    w += letters(g, at - 2, cd, 2);
    v.push_back({"last probe: the pair " + std::to_string(at) + " from the end", w});
  }
  v.push_back({"last probe: the pair at the end", pair_b + letters(g, 3000, cd, 2) + pair_a});
  for (std::size_t m : {2u, 5u, 40u}) {  // copies at many places, so some searches probe k = m + 2
    const std::string c = letters(g, m, cd, 2);
    std::string w = c + pair_b;
    for (int i = 0; i < 24; ++i) w += letters(g, 1 + g() % 300, cd, 2) + c + pair_a;
    v.push_back({"inside: a match of " + std::to_string(m) + ", then the pair", w});
  }
  v.push_back({"nowhere: random over 2 letters", letters(g, 5000, cd, 2)});
  v.push_back({"nowhere: one letter", std::string(3000, 'q')});
  std::string p = letters(g, 97, "abcdefgh", 8);
  while (p.size() < 4000) p += p.substr(0, 97);
  v.push_back({"nowhere: period 97", p});
  // Common prefixes of 254 or more that stop before the end (kept aside from z's bytes), met
  // by the starts and looked up again inside the window of a longer match; and ones that
  // reach the end.
  const std::string b5 = letters(g, 5, "abc", 3);
  std::string far;
  for (int i = 0; i < 300; ++i) far += b5;
  v.push_back({"nowhere: far lengths, a block of 5 repeated, then other letters",
               far + letters(g, 700, cd, 2)});
  v.push_back({"nowhere: far lengths, 600 a, one b, 600 a, one c",
               std::string(600, 'a') + 'b' + std::string(600, 'a') + 'c'});
  const std::string b300 = letters(g, 300, "ab", 2);
  v.push_back({"nowhere: a match to the end of 450 and far ones inside it",
               b300 + b300 + b300.substr(0, 150)});
  return v;
}

class Kernel : public ::testing::TestWithParam<variant> {
 protected:
  void SetUp() override {
    if (!GetParam().runs) GTEST_SKIP() << GetParam().name << " is not on this processor";
  }
  probes::counter c;
};

TEST_P(Kernel, NamedWords) {
  for (const auto& [name, w] : named()) EXPECT_EQ(total(c, GetParam().k, w), hashed(w)) << name;
}

// Every length from 1 to 300 (starts in groups and at either end of them, for every width),
// then longer words; random over one to four letters, bytes above 127 among them, or periodic
// with a few changes, with a colliding pair planted now and then.
TEST_P(Kernel, RandomAgainstModel) {
  const unsigned seed = 2718;
  std::mt19937_64 g(seed);
  const char* abc = "ab\xff\x80";
  for (std::size_t n = 1; n <= 340; ++n) {
    const std::size_t len = n <= 300 ? n : 1000 + g() % 9000;
    std::string w;
    switch (g() % 4) {
      case 0:
        w = letters(g, len, abc, 1 + g() % 4);
        break;
      case 1: {
        const std::size_t p = 1 + g() % 12;
        w = letters(g, std::min(p, len), abc, 1 + g() % 4);
        while (w.size() < len) w += w[w.size() - p];
        for (int k = int(g() % 3); k-- > 0;) w[g() % len] = abc[g() % 4];
        break;
      }
      case 2:
        w = thue_morse(len, 'a', 'b', 4096 * (g() % 2));
        if (g() % 2) w[g() % len] ^= 3;
        break;
      default:
        w = letters(g, len, "cd", 2);
    }
    if (len >= 8 && g() % 2) {  // a start matching nothing or a few characters, then the pair
      const std::size_t m = g() % 3, at = 2 * m + 2 + g() % (len - 2 * m - 3);
      w.replace(0, m + 2, w.substr(at - m, m) + pair_b);
      w.replace(at, 2, pair_a);
    }
    ASSERT_EQ(total(c, GetParam().k, w), hashed(w)) << "seed " << seed << " word " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(, Kernel, ::testing::ValuesIn(variants),
                         [](const auto& i) { return std::string(i.param.name); });

// The named words have what their names say, so the kernels meet each kind of collision.
TEST(PrefixMatchKernels, NamedWordsCollideWhereTheySay) {
  for (const auto& [name, w] : named()) {
    const where r = classify(w);
    const int want = name.rfind("first", 0) == 0    ? r.first
                     : name.rfind("last", 0) == 0   ? r.last
                     : name.rfind("inside", 0) == 0 ? r.inside
                                                    : r.none - (int(w.size()) - 1) + 1;
    EXPECT_GT(want, 0) << name;
  }
}

TEST(PrefixMatchKernels, TheProgramAgrees) {
  std::string in = std::to_string(named().size()) + "\n", want;
  for (const auto& [name, w] : named()) in += w + "\n", want += std::to_string(hashed(w)) + "\n";
  auto r = harness::run(harness::bin("prefix_match_count"), in);
  harness::expect_clean(r);
  EXPECT_EQ(r.out, want);
}

}  // namespace
