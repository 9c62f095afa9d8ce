// Hostile input: every program, fed seeded streams of bad input (random bytes, random tokens,
// numbers beyond 32 and 64 bits, negative and lying counts, out-of-range types, positions and
// lengths, over-long tokens, NUL bytes, input cut anywhere), must exit 0 within a time limit,
// print nothing on standard error and print a bounded amount. Count-first programs get a modest
// case count, since they honour it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/harness.hpp"

namespace {

constexpr int runs = 2000;                 // inputs per program
constexpr std::size_t max_out = 8u << 20;  // bytes of output allowed per run
constexpr double limit = 20;               // seconds per run

struct gen {
  std::mt19937_64 g;
  explicit gen(std::uint64_t seed) : g(seed) {}

  std::uint64_t u(std::uint64_t n) {
    return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(g);
  }
  long long in(long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  }
  bool p(double x) { return std::bernoulli_distribution(x)(g); }

  // Random bytes, NULs and bytes above 127 included.
  std::string bytes(std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = char(u(256));
    return s;
  }
  // A number token: small, at a width's edge, beyond 32 or 64 bits, or a long digit string,
  // with an occasional odd sign.
  std::string num(long long lo = -5, long long hi = 60) {
    static const char* edge[] = {"2147483647",
                                 "2147483648",
                                 "-2147483648",
                                 "-2147483649",
                                 "4294967296",
                                 "9223372036854775807",
                                 "9223372036854775808",
                                 "-9223372036854775808",
                                 "-9223372036854775809",
                                 "18446744073709551616",
                                 "99999999999999999999999999999999",
                                 "0000000000000000000000000000000000000007",
                                 "-0",
                                 "+0"};
    std::string s;
    switch (u(10)) {
      case 0:
        s = edge[u(std::size(edge))];
        break;
      case 1:
        s = std::to_string(in(-1000000000000LL, 1000000000000LL));
        break;
      case 2:
        s = std::string(1 + u(60), char('0' + u(10)));
        break;
      default:
        s = std::to_string(in(lo, hi));
    }
    if (p(0.05)) s = (p(0.5) ? "+" : p(0.5) ? "--" : "- ") + s;
    return s;
  }
  // A separator: usually white space, sometimes junk that the tolerant reader skips and the
  // formatted scans stop at.
  std::string sep() {
    switch (u(20)) {
      case 0:
        return std::string(1, '\0');
      case 1:
        return "x";
      case 2:
        return "\xff";
      case 3:
        return "\r\n";
      case 4:
        return "\t\v\f";
      case 5:
        return "";
      default:
        return p(0.5) ? " " : "\n";
    }
  }
  std::string brackets(std::size_t n, double other = 0) {
    std::string s(n, '(');
    for (char& c : s) c = p(other) ? char(u(256)) : p(0.5) ? '(' : ')';
    return s;
  }
  // Corrupts s: cuts it short, flips a few bytes, or splices in junk.
  std::string mangle(std::string s) {
    int k = int(u(4));
    if (k == 1 && !s.empty()) s.resize(u(s.size() + 1));
    if (k == 2)
      for (int i = 0; i < 3 && !s.empty(); ++i) s[u(s.size())] = char(u(256));
    if (k == 3) s.insert(u(s.size() + 1), bytes(1 + u(8)));
    return s;
  }
};

// Runs program on gen-made inputs and checks that each ends cleanly.
template <class F>
void hostile(const char* program, std::uint64_t seed, F make) {
  const std::string path = harness::bin(program);
  ASSERT_EQ(access(path.c_str(), X_OK), 0) << path;
  gen g(seed);
  for (int i = 0; i < runs; ++i) {
    std::string in = make(g);
    auto r = harness::run(path, in, {}, limit);
    if (r.timed_out || r.status != 0 || !r.err.empty() || r.out.size() > max_out) {
      ADD_FAILURE() << program << " seed " << seed << " input #" << i << " (" << in.size()
                    << " bytes): status " << r.status << (r.timed_out ? " timed out" : "") << ", "
                    << r.out.size() << " bytes out, stderr: " << r.err.substr(0, 2000);
      return;
    }
  }
}

// A modest case count for the count-first programs, then the body.
std::string counted(gen& g, const std::string& body) {
  return std::to_string(g.in(-3, 4)) + " " + body;
}

// Typed-item input: few items per case, so that even the exhaustive search stays short.
std::string typed_items(gen& g) {
  if (g.p(0.1)) return counted(g, g.bytes(g.u(300)));
  std::string s;
  int T = int(g.in(1, 4));
  for (int c = 0; c < T; ++c) {
    long long n = g.p(0.1) ? g.in(-5, 3000000000LL) : g.in(0, 12);
    s += std::to_string(n) + g.sep() + g.num(-3, 60) + g.sep();
    int real = int(std::min<long long>(std::max<long long>(n, 0), 12));
    if (g.p(0.2)) real = int(g.u(30));
    for (int i = 0; i < real; ++i) {
      s += (g.p(0.7) ? std::to_string(g.in(0, 4)) : g.num(-60, 60)) + g.sep();
      for (int j = 0; j < 4; ++j)
        s += (g.p(0.8) ? std::to_string(g.in(-300, 300)) : g.num()) + g.sep();
    }
  }
  return counted(g, g.mangle(s));
}

TEST(Hostile, TypedPickRanked) { hostile("typed_pick_ranked", 101, typed_items); }
TEST(Hostile, TypedPickPlain) { hostile("typed_pick_plain", 102, typed_items); }
TEST(Hostile, TypedPickSets) { hostile("typed_pick_sets", 103, typed_items); }

// Range blocks: lying n and q, values beyond their width, positions anywhere.
std::string range_blocks(gen& g) {
  if (g.p(0.1)) return g.bytes(g.u(400));
  std::string s;
  int blocks = int(g.in(0, 4));
  for (int b = 0; b < blocks; ++b) {
    long long n = g.p(0.15) ? g.in(-5, 3000000000LL) : g.in(0, 40);
    long long q = g.p(0.15) ? g.in(-5, 3000000000LL) : g.in(0, 40);
    s += (g.p(0.05) ? g.num() : std::to_string(n)) + " " + std::to_string(q) + g.sep();
    long long real = std::min<long long>(std::max<long long>(n, 0), 40);
    for (long long i = 0; i < real; ++i)
      s += (g.p(0.9) ? std::to_string(g.in(-20, 20)) : g.num()) + " ";
    long long rq = std::min<long long>(std::max<long long>(q, 0), 40);
    for (long long i = 0; i < rq; ++i)
      s += (g.p(0.8) ? std::to_string(g.in(-3, n + 3)) : g.num()) + " " +
           (g.p(0.8) ? std::to_string(g.in(-3, n + 3)) : g.num()) + g.sep();
  }
  return g.mangle(s);
}

TEST(Hostile, RangeTriangleSort) { hostile("range_triangle_sort", 201, range_blocks); }

// Findings of the fuzzer, kept as rows (the sanitizer build checks container bounds too).
TEST(Hostile, FuzzFindings) {
  // Ranges of 17..23 and 41..47 values: the merge of sorted runs of eight met a last run with
  // no partner and indexed the copy at its end. Values 1..47, so a range 1..L answers 3L - 3.
  std::string in = "47 14\n", out;
  for (int v = 1; v <= 47; ++v) in += std::to_string(v) + " ";
  for (int L : {17, 18, 19, 20, 21, 22, 23, 41, 42, 43, 44, 45, 46, 47})
    in += "\n1 " + std::to_string(L), out += std::to_string(3 * L - 3) + "\n";
  harness::expect_table("range_triangle_sort", {{"last run of eight without a partner", in, out}});
}
TEST(Hostile, RangeTriangleTree) { hostile("range_triangle_tree", 202, range_blocks); }

// Bracket cases: odd, huge and negative n, k anywhere, strings of the wrong length or content.
std::string bracket_cases(gen& g) {
  if (g.p(0.1)) return counted(g, g.bytes(g.u(400)));
  std::string s;
  int T = int(g.in(1, 4));
  for (int c = 0; c < T; ++c) {
    long long n = g.p(0.2) ? g.in(-5, 3000000000LL) : g.in(0, 40);
    long long k = g.p(0.3) ? g.in(-3, n + 3) : g.in(1, std::max<long long>(1, n / 2));
    std::size_t len = g.p(0.7) ? std::size_t(std::clamp<long long>(n, 0, 5000)) : g.u(60);
    if (g.p(0.05)) len = 2000 + g.u(4000);
    s += std::to_string(n) + g.sep() + std::to_string(k) + g.sep() +
         g.brackets(len, g.p(0.2) ? 0.05 : 0) + g.sep();
  }
  return counted(g, g.mangle(s));
}

TEST(Hostile, BracketReorder) { hostile("bracket_reorder", 301, bracket_cases); }

// Strings of any bytes (NULs, bytes above 127, white space inside), some long.
std::string prefix_strings(gen& g) {
  if (g.p(0.1)) return counted(g, g.bytes(g.u(400)));
  std::string s;
  int T = int(g.in(1, 4));
  for (int c = 0; c < T; ++c) {
    std::size_t len = g.p(0.05) ? 10000 + g.u(30000) : g.u(50);
    std::string w(len, 'a');
    for (char& ch : w) ch = g.p(0.1) ? char(g.u(256)) : char('a' + g.u(2));
    s += w + g.sep();
  }
  // The count itself may be junk or a sign without digits; it is never large.
  return (g.p(0.05) ? std::string(g.p(0.5) ? "x" : "-") : std::to_string(g.in(-3, 4))) + g.sep() +
         g.mangle(s);
}

TEST(Hostile, PrefixMatchCount) { hostile("prefix_match_count", 401, prefix_strings); }

// Numbers of every size and sign, junk tokens; few numbers above 10^6, each of which costs up to
// a million steps.
std::string factorial_numbers(gen& g) {
  if (g.p(0.1)) return g.bytes(g.u(400));
  std::string s;
  int m = int(g.u(30));
  for (int i = 0; i < m; ++i)
    s += (g.p(0.9) ? g.num(-100, 2000) : g.num(1000000, 2147483647)) + g.sep();
  return g.mangle(s);
}

TEST(Hostile, FactorialMod) { hostile("factorial_mod", 601, factorial_numbers); }

}  // namespace
