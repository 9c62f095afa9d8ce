// bracket_reorder: the worked cases, stale bytes of a longer earlier case, every end-of-input
// rule, the documented handling of malformed cases (pinned rows, then a randomized cross-check
// against a plain simulation), a property test on a few thousand valid cases that applies the
// printed reversals and checks the result against an independently built target, and exact
// cross-checks against the plain simulation: every bracket string up to 10 characters with n
// and k around its length, long bracket strings of many shapes, strings with a few other bytes,
// and inputs cut short at every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness.hpp"

namespace {

using harness::row;
using pairs = std::vector<std::pair<int, int>>;

std::string rep(const std::string& a, int times) {
  std::string r;
  for (int i = 0; i < times; ++i) r += a;
  return r;
}

// One case of input: "n k\nstring\n".
std::string kase(long long n, long long k, const std::string& s) {
  return std::to_string(n) + " " + std::to_string(k) + "\n" + s + "\n";
}

// Splits an output into its T case blocks (a count m, then m lines "l r"); nothing when the
// output does not have exactly that shape.
std::optional<std::vector<pairs>> blocks(const std::string& out, int T) {
  std::vector<pairs> b;
  const char *p = out.data(), *end = p + out.size();
  auto num = [&](int& x, char sep) {
    auto [q, ec] = std::from_chars(p, end, x);
    if (ec != std::errc() || q == end || *q != sep) return false;
    return p = q + 1, true;
  };
  for (int c = 0; c < T; ++c) {
    int m;
    if (!num(m, '\n') || m < 0) return {};
    pairs v(std::size_t(m), {0, 0});
    for (auto& [l, r] : v)
      if (!num(l, ' ') || !num(r, '\n')) return {};
    b.push_back(std::move(v));
  }
  if (p != end) return {};
  return b;
}

TEST(BracketReorder, WorkedCases) {
  harness::expect_table(
      "bracket_reorder",
      {
          {"three reversals into ()((()))", "1\n" + kase(8, 2, ")(()()()"), "3\n1 2\n4 5\n5 7\n"},
          {"n = 2", "1\n" + kase(2, 1, ")("), "1\n1 2\n"},
          {"k = n/2 builds ()()()", "1\n" + kase(6, 3, "((()))"), "2\n2 4\n4 5\n"},
          {"k = 1 builds one nested block", "1\n" + kase(8, 1, "()()()()"), "3\n2 3\n3 5\n4 7\n"},
          {"a string equal to the target prints 0", "1\n" + kase(8, 2, "()((()))"), "0\n"},
          {"the five in one input",
           "5\n" + kase(8, 2, ")(()()()") + kase(2, 1, ")(") + kase(6, 3, "((()))") +
               kase(8, 1, "()()()()") + kase(8, 2, "()((()))"),
           "3\n1 2\n4 5\n5 7\n1\n1 2\n2\n2 4\n4 5\n3\n2 3\n3 5\n4 7\n0\n"},
          {"any separators between the numbers", "x1;8,,2\t)(()()()", "3\n1 2\n4 5\n5 7\n"},
          {"the byte right after k is dropped, not scanned", "1\n2 1))(", "1\n1 2\n"},
      });
}

TEST(BracketReorder, StaleBytesOfALongerCase) {
  harness::expect_table(
      "bracket_reorder",
      {
          {"a short case after a long one", "2\n" + kase(8, 1, "))))((((") + kase(2, 1, ")("),
           "4\n1 5\n2 6\n3 7\n4 8\n1\n1 2\n"},
          {"a string shorter than n stops at its end, not in the old string",
           "2\n" + kase(8, 1, ")()()()(") + kase(8, 1, ")("), "4\n1 2\n2 4\n3 6\n4 8\n1\n1 2\n"},
          {"alone", "1\n" + kase(8, 1, ")("), "1\n1 2\n"},
          {"an odd n stops at the target's end, not in the old target",
           "2\n" + kase(8, 1, "(((())))") + kase(3, 1, ")()"), "0\n1\n1 2\n"},
          {"alone", "1\n" + kase(3, 1, ")()"), "1\n1 2\n"},
      });
}

TEST(BracketReorder, EndOfInput) {
  harness::expect_table(
      "bracket_reorder",
      {
          {"empty input prints nothing", "", ""},
          {"no case given prints 0 for each", "3\n", "0\n0\n0\n"},
          {"end before a case's n: it and every later case print 0", "3\n" + kase(2, 1, ")("),
           "1\n1 2\n0\n0\n"},
          {"end after n", "1\n4", "0\n"},
          {"end after n after an earlier case", "2\n" + kase(4, 2, "(())") + "4", "1\n2 3\n0\n"},
          {"end after k", "2\n" + kase(2, 1, ")(") + "2 1", "1\n1 2\n0\n"},
          {"end inside the string works on what came", "1\n4 1\n)(", "1\n1 2\n"},
      });
}

// Cutting an input at every byte: a clean run with exactly T well-formed case blocks.
TEST(BracketReorder, CutAnywherePrintsTBlocks) {
  const std::string in = "3\n" + kase(8, 2, ")(()()()") + kase(6, 3, "((()))") + kase(4, 1, "))((");
  const std::string path = harness::bin("bracket_reorder");
  for (std::size_t cut = 0; cut <= in.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    auto r = harness::run(path, in.substr(0, cut));
    harness::expect_clean(r);
    EXPECT_TRUE(blocks(r.out, cut == 0 ? 0 : 3)) << r.out;
  }
}

TEST(BracketReorder, InputOutsideTheContract) {
  const std::string ones(5000, '1');
  harness::expect_table(
      "bracket_reorder",
      {
          {"a negative case count runs no case", "-2\n" + kase(2, 1, ")("), ""},
          {"odd n: the target has n - 1 characters", "1\n" + kase(3, 1, ")(("), "1\n1 2\n"},
          {"k = 0: n/2 + 1 '(' lead the target", "1\n" + kase(4, 0, "()()"), "1\n2 3\n"},
          {"k > n/2 gives pairs \"()\" only", "1\n" + kase(4, 3, "(())"), "1\n2 3\n"},
          {"no '(' left: the case stops at once", "1\n" + kase(4, 1, "))))"), "0\n"},
          {"no ')' left: the case stops at position 3", "1\n" + kase(4, 1, "(((("), "0\n"},
          {"unequal counts stop after the reversals done", "1\n" + kase(6, 1, ")()))("),
           "2\n1 2\n2 6\n"},
          {"nothing is reversed after a failed search", "1\n" + kase(4, 1, "x)x)"), "0\n"},
          {"a string longer than n is used up to n", "1\n" + kase(2, 1, ")()(((("), "1\n1 2\n"},
          {"other bytes are reversed with the brackets", "1\n" + kase(6, 1, "a)b((("),
           "4\n1 4\n2 5\n3 6\n4 5\n"},
          {"a NUL byte ends the string", "1\n" + kase(4, 1, std::string(")(\0()", 5)), "1\n1 2\n"},
          {"the rest of a 5000-byte token is not the next case's input",
           "2\n" + kase(2, 1, ones) + kase(2, 1, ")("), "0\n1\n1 2\n"},
          {"a 5000-bracket string is cut to 2049", "1\n" + kase(4, 1, rep(")(", 2500)),
           "2\n1 2\n2 4\n"},
          {"n = 5000 works on the first 2049 brackets",
           "2\n" + kase(5000, 1, rep(")", 2049) + rep("(", 2951)) + kase(2, 1, ")("),
           "0\n1\n1 2\n"},
          {"huge and negative n and k run clean",
           "4\n" + kase(2147483647, 2147483647, ")(") + kase(-4, -2147483647, ")(") +
               kase(2, -2147483647, ")(") + kase(4, 99999999999, ")()("),
           "1\n1 2\n0\n1\n1 2\n2\n1 2\n3 4\n"},
      });
}

// One case of a randomized run.
struct rcase {
  long long n, k;
  std::string s;
};

// Runs every case in batches of at most per cases, one process per batch, and hands each case
// with its printed reversals to check.
template <class F>
void run_batches(const std::vector<rcase>& cs, std::size_t per, F check) {
  const std::string path = harness::bin("bracket_reorder");
  for (std::size_t b = 0; b < cs.size(); b += per) {
    std::size_t e = std::min(cs.size(), b + per);
    std::string in = std::to_string(e - b) + "\n";
    for (std::size_t i = b; i < e; ++i) in += kase(cs[i].n, cs[i].k, cs[i].s);
    auto r = harness::run(path, in);
    harness::expect_clean(r);
    auto out = blocks(r.out, int(e - b));
    ASSERT_TRUE(out) << "cases " << b << ".." << e - 1 << " print malformed output";
    for (std::size_t i = b; i < e; ++i) {
      SCOPED_TRACE("case " + std::to_string(i) + ": n = " + std::to_string(cs[i].n) +
                   ", k = " + std::to_string(cs[i].k) + ", string " + cs[i].s.substr(0, 64));
      check(cs[i], (*out)[i - b]);
    }
  }
}

// The target from its defining property: k - 1 pairs "()" give the k - 1 short balanced
// prefixes, and the rest is one nested block, balanced only as a whole.
std::string goal(int n, int k) {
  int rest = (n - 2 * (k - 1)) / 2;
  return rep("()", k - 1) + std::string(std::size_t(rest), '(') +
         std::string(std::size_t(rest), ')');
}

// Number of balanced prefixes of t (non-empty, never below depth 0 before them), or -1 when
// some prefix closes more than it opens.
int balanced_prefixes(const std::string& t) {
  int d = 0, c = 0;
  for (char ch : t) {
    d += ch == '(' ? 1 : -1;
    if (d < 0) return -1;
    c += d == 0;
  }
  return c;
}

// Random valid cases: every even n up to 32 with every k, n = 2048 with every k, random n up to
// 2048 with random k, and the extreme strings; each string has n/2 of each bracket.
TEST(BracketReorder, ReversalsReachTheTarget) {
  const unsigned seed = 5151;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 g(seed);
  auto shuffled = [&](int n) {
    std::string s = std::string(std::size_t(n / 2), '(') + std::string(std::size_t(n / 2), ')');
    std::shuffle(s.begin(), s.end(), g);
    return s;
  };
  std::vector<rcase> cs;
  for (int n = 2; n <= 32; n += 2)
    for (int k = 1; k <= n / 2; ++k)
      for (int r = 0; r < 3; ++r) cs.push_back({n, k, shuffled(n)});
  for (int k = 1; k <= 1024; ++k) cs.push_back({2048, k, shuffled(2048)});
  for (int i = 0; i < 1500; ++i) {
    int n = 2 * std::uniform_int_distribution<int>(1, 1024)(g);
    cs.push_back({n, std::uniform_int_distribution<int>(1, n / 2)(g), shuffled(n)});
  }
  for (int k : {1, 2, 1023, 1024}) {
    cs.push_back({2048, k, std::string(1024, ')') + std::string(1024, '(')});
    cs.push_back({2048, k, std::string(1024, '(') + std::string(1024, ')')});
    cs.push_back({2048, k, goal(2048, k)});
  }
  run_batches(cs, 500, [](const rcase& c, const pairs& v) {
    int n = int(c.n), k = int(c.k);
    std::string t = goal(n, k);
    ASSERT_EQ(t.size(), std::size_t(n));
    ASSERT_EQ(balanced_prefixes(t), k);
    EXPECT_LE(v.size(), std::size_t(n - 1));
    std::string s = c.s;
    int last = 0;
    for (auto [l, r] : v) {
      ASSERT_TRUE(last < l && l < r && r <= n) << "pair " << l << " " << r << " after " << last;
      std::reverse(s.begin() + (l - 1), s.begin() + r);
      last = l;
    }
    EXPECT_EQ(s, t);
  });
}

// What the program does with any case, written plainly: the target by its three loops, cut at
// n; the string cut at 2049 bytes and at a NUL; the greedy reversals over the stretch both
// have, stopping when the wanted bracket is not in it.
pairs plain(long long n, long long k, std::string s) {
  std::string t;
  long long h = n >> 1;
  for (long long i = 0; i < k - 1; ++i) t += "()";
  for (long long i = 0; i <= h - k; ++i) t += '(';
  for (long long i = 0; i <= h - k; ++i) t += ')';
  t.resize(std::size_t(std::clamp(n, 0LL, (long long)t.size())));
  s = s.substr(0, 2049).c_str();
  std::size_t e = std::min(s.size(), t.size());
  pairs v;
  for (std::size_t i = 0; i < e; ++i) {
    if (s[i] == t[i]) continue;
    std::size_t j = s.find(t[i], i);
    if (j >= e) break;
    std::reverse(s.begin() + long(i), s.begin() + long(j) + 1);
    v.push_back({int(i) + 1, int(j) + 1});
  }
  return v;
}

// Malformed cases of every kind: odd, negative or over-capacity n, k outside 1..n/2, strings of
// any length up to 5000 with unequal counts and other bytes.
TEST(BracketReorder, MalformedCasesFollowThePlainRules) {
  const unsigned seed = 4242;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 g(seed);
  auto uni = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  const std::string bytes[] = {"()", "()", "()x", std::string("()\0", 3), "()\x80-7"};
  std::vector<rcase> cs;
  for (int i = 0; i < 600; ++i) {
    long long n = uni(0, 9) == 0 ? uni(2049, 5000) : uni(-3, uni(0, 1) ? 40 : 2100);
    long long k = uni(-3, std::max(3LL, n / 2 + 3));
    std::size_t len = std::size_t(uni(0, 9) == 0 ? 5000 : uni(1, std::max(1LL, n + 5)));
    const std::string& a = bytes[uni(0, 4)];
    double open = std::uniform_real_distribution<double>(0.2, 0.8)(g);
    std::string s(len, '(');
    for (char& ch : s)
      ch = a.size() > 2 && uni(0, 9) == 0         ? a[std::size_t(uni(2, long(a.size()) - 1))]
           : std::bernoulli_distribution(open)(g) ? '('
                                                  : ')';
    cs.push_back({n, k, s});
  }
  run_batches(cs, 600, [](const rcase& c, const pairs& v) { EXPECT_EQ(v, plain(c.n, c.k, c.s)); });
}

// Bracket strings only, every one of 1 to 10 characters, with n from two below its length to two
// above and k from -1 to n/2 + 1 (the contract and the cases around it: counts that differ,
// lengths that differ from n, odd n, k outside 1..n/2), each against the plain rules.
TEST(BracketReorder, EveryShortBracketStringFollowsThePlainRules) {
  std::vector<rcase> cs;
  for (int len = 1; len <= 10; ++len)  // a "%s" string is never empty
    for (unsigned bits = 0; bits < 1u << len; ++bits) {
      std::string s(std::size_t(len), '(');
      for (int i = 0; i < len; ++i)
        if (bits >> i & 1) s[std::size_t(i)] = ')';
      for (int n = std::max(0, len - 2); n <= len + 2; ++n)
        for (int k = -1; k <= n / 2 + 1; ++k) cs.push_back({n, k, s});
    }
  run_batches(cs, 20000,
              [](const rcase& c, const pairs& v) { EXPECT_EQ(v, plain(c.n, c.k, c.s)); });
}

// One bracket string of n characters, n/2 of each, of a shape drawn at random: shuffled; long
// runs of each bracket; the target of some k with a few pairs of positions exchanged; the
// target reversed; "()" or ")(" repeated; a shuffled block repeated.
std::string shaped(std::mt19937& g, int n) {
  if (n == 0) return "";
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  const std::size_t h = std::size_t(n / 2);
  std::string s = std::string(h, '(') + std::string(h, ')');
  switch (uni(0, 5)) {
    case 0:
      std::shuffle(s.begin(), s.end(), g);
      break;
    case 1: {  // runs of random lengths, alternating, then the rest of either
      std::string r;
      std::size_t o = h, c = h;
      for (bool open = uni(0, 1); o + c > 0; open = !open) {
        std::size_t& left = open ? o : c;
        const std::size_t m = std::min(left, std::size_t(uni(1, 200)));
        r += std::string(m, open ? '(' : ')'), left -= m;
      }
      s = r;
      break;
    }
    case 2:
    case 3: {
      s = goal(n, uni(1, n / 2));
      if (uni(0, 1)) std::reverse(s.begin(), s.end());
      for (int x = uni(0, 4); x-- > 0;)
        std::swap(s[std::size_t(uni(0, n - 1))], s[std::size_t(uni(0, n - 1))]);
      break;
    }
    case 4:
      s = rep(uni(0, 1) ? "()" : ")(", n / 2);
      break;
    default: {
      const int b = 2 * uni(1, std::max(1, n / 8));
      std::string block =
          std::string(std::size_t(b / 2), '(') + std::string(std::size_t(b / 2), ')');
      std::shuffle(block.begin(), block.end(), g);
      s.clear();
      while (int(s.size()) + b <= n) s += block;
      s += rep("()", (n - int(s.size())) / 2);
    }
  }
  return s;
}

// Valid cases of every length and shape with random k, and with other bytes: the same strings
// with one to three characters replaced by a byte that is not a bracket (a letter, a digit, a
// byte above 127), inside the first n or past them, each against the plain rules.
TEST(BracketReorder, LongStringsFollowThePlainRules) {
  const unsigned seed = 8080;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 g(seed);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  std::vector<rcase> cs;
  for (int i = 0; i < 3000; ++i) {
    const int n = 2 * (i < 1000 ? uni(1, 40) : uni(1, 1024));
    std::string s = shaped(g, n);
    if (i % 3 == 2) {  // other bytes, and the string then runs on past n by up to 8 brackets
      s += shaped(g, 2 * uni(0, 4));
      for (int x = uni(1, 3); x-- > 0;)
        s[std::size_t(uni(0, int(s.size()) - 1))] = "x7\x80"[uni(0, 2)];
    }
    cs.push_back({n, uni(1, n / 2), s});
  }
  run_batches(cs, 500, [](const rcase& c, const pairs& v) { EXPECT_EQ(v, plain(c.n, c.k, c.s)); });
}

// An input cut at every byte: the cases before the cut as in full, the case the cut falls in
// works on the part of its string that came (nothing when the cut is before the string), and
// every later case prints "0".
TEST(BracketReorder, CutShortFollowsThePlainRules) {
  std::mt19937 g(77);
  const std::vector<rcase> cs = {
      {40, 1, shaped(g, 40)},
      {64, 7, shaped(g, 64)},
      {2, 1, ")("},
      {70, 3, shaped(g, 70)},
      {12, 6, "(x)()())((()"},
      {130, 1, std::string(65, ')') + std::string(65, '(')},
  };
  std::string in = std::to_string(cs.size()) + "\n";
  std::vector<std::size_t> from;  // where each case's string starts in the input
  for (const rcase& c : cs) {
    in += std::to_string(c.n) + " " + std::to_string(c.k) + "\n";
    from.push_back(in.size());
    in += c.s + "\n";
  }
  const std::string path = harness::bin("bracket_reorder");
  for (std::size_t cut = 1; cut <= in.size(); ++cut) {
    std::string want;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const std::size_t got = cut > from[i] ? std::min(cut - from[i], cs[i].s.size()) : 0;
      const pairs v = got ? plain(cs[i].n, cs[i].k, cs[i].s.substr(0, got)) : pairs{};
      want += std::to_string(v.size()) + "\n";
      for (auto [l, r] : v) want += std::to_string(l) + " " + std::to_string(r) + "\n";
    }
    auto r = harness::run(path, in.substr(0, cut));
    harness::expect_clean(r);
    EXPECT_EQ(r.out, want) << "cut at " << cut;
  }
}

}  // namespace
