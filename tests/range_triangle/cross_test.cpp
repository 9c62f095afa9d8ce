// range_triangle_sort and range_triangle_tree (with each of its descents) against a plain brute
// force and each other, on random inputs of many blocks in one run per program: small value ranges that force duplicates,
// full 32-bit values, every range of the short blocks and random lengths on the long ones, and
// blocks growing and shrinking between each other. Then the same with bounds outside 1..n and
// negative counts, where both cut the range to 1..n. Then range_triangle_sort alone on long
// ranges of 64-bit values spanning up to the whole signed range, and long ranges of values near
// the edges of their range (both programs on 32-bit values). Last, an answer typed on a
// terminal appears before the next line is typed.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "tests/harness.hpp"

namespace {

// The answer for the values of one range: take the largest three times, then the rule.
long long brute(std::vector<long long> v) {
  if (v.size() < 3) return -1;
  long long t[3];
  for (long long& x : t) {
    auto it = std::max_element(v.begin(), v.end());
    x = *it;
    v.erase(it);
  }
  return t[0] > t[1] + t[2] ? -1 : t[0] + t[1] + t[2];
}

struct sample {
  std::string in, out;
};

// A random input of `blocks` blocks and its expected output. With wild, bounds range past 1..n
// on both sides and n and q are sometimes negative; the expected answers cut bounds to 1..n.
sample make(std::mt19937& g, int blocks, bool wild) {
  auto u = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  sample s;
  for (int bl = 0; bl < blocks; ++bl) {
    int n = int(u(0, 9) == 0 ? u(50, 400) : u(0, 14));
    long long lo, hi;
    switch (u(0, 3)) {
      case 0:
        lo = 0, hi = 3;
        break;
      case 1:
        lo = -4, hi = 6;
        break;
      case 2:
        lo = -30, hi = 100;
        break;
      default:
        lo = INT32_MIN, hi = INT32_MAX;
    }
    std::vector<long long> v(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) v[i] = u(lo, hi);
    std::vector<std::pair<long long, long long>> qs;
    if (n <= 14) {  // every range, the empty ones l = r + 1 included
      for (int l = 1; l <= n + 1; ++l)
        for (int r = l - 1; r <= n; ++r) qs.push_back({l, r});
    } else {
      for (int k = 0; k < 60; ++k) {
        long long l = u(1, n);
        qs.push_back({l, l - 1 + u(0, n - l + 1)});
      }
    }
    if (u(0, 7) == 0) qs.clear();
    if (wild)
      for (auto& [l, r] : qs) l = u(-3, n + 3), r = u(-3, n + 3);
    std::shuffle(qs.begin(), qs.end(), g);
    int hn = n, hq = int(qs.size());
    if (wild && u(0, 9) == 0) hq = -int(u(1, 5)), qs.clear();
    if (wild && u(0, 19) == 0) hn = -int(u(1, 5)), n = 0, v.assign(1, 0);
    s.in += std::to_string(hn) + " " + std::to_string(hq) + "\n";
    for (int i = 1; i <= n; ++i) s.in += std::to_string(v[i]) + (i % 16 && i < n ? " " : "\n");
    for (auto [l, r] : qs) {
      s.in += std::to_string(l) + " " + std::to_string(r) + "\n";
      l = std::max(l, 1LL), r = std::min<long long>(r, n);
      std::vector<long long> w;
      for (long long i = l; i <= r; ++i) w.push_back(v[i]);
      s.out += std::to_string(brute(w)) + "\n";
    }
  }
  return s;
}

void cross(unsigned seed, bool wild) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 g(seed);
  sample s = make(g, 600, wild);
  auto sorted = harness::run(harness::bin("range_triangle_sort"), s.in);
  harness::expect_clean(sorted);
  EXPECT_TRUE(sorted.out == s.out) << "range_triangle_sort differs from the brute force";
  for (const char* p : {"range_triangle_tree", "range_triangle_tree_portable"}) {
    auto tree = harness::run(harness::bin(p), s.in);
    harness::expect_clean(tree);
    EXPECT_TRUE(tree.out == s.out) << p << " differs from the brute force";
    EXPECT_TRUE(sorted.out == tree.out) << "range_triangle_sort and " << p << " differ";
  }
}

TEST(RangeTriangleCross, WithinTheContract) {
  for (unsigned seed : {1u, 2u, 3u}) cross(seed, false);
}

TEST(RangeTriangleCross, BoundsOutsideOneToN) {
  for (unsigned seed : {11u, 12u}) cross(seed, true);
}

// The answer for the 64-bit values of one range: the largest three by repeated search, then
// the rule with sums wrapping modulo 2^64.
long long brute64(std::vector<long long> v) {
  if (v.size() < 3) return -1;
  unsigned long long t[3];
  for (auto& x : t) {
    auto it = std::max_element(v.begin(), v.end());
    x = (unsigned long long)*it;
    v.erase(it);
  }
  auto yz = (long long)(t[1] + t[2]);
  return (long long)t[0] > yz ? -1 : (long long)(t[0] + t[1] + t[2]);
}

// Long ranges (hundreds to thousands of values) of 64-bit values. A block's values are random
// 64-bit values shifted right (arithmetically) by a per-block amount, so their spread takes
// every width up to the full signed range and the largest three usually form a triangle whose
// exact sum shows the order; some blocks add the extreme values, or hold only multiples of 2^22
// plus one constant (low digits shared by every value), or one repeated value.
TEST(RangeTriangleCross, SortOnLongRangesOfSixtyFourBitValues) {
  const unsigned seed = 21;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 g(seed);
  auto u = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  std::string in, out;
  for (int bl = 0; bl < 80; ++bl) {
    int n = int(u(150, 3000)), sh = int(u(0, 63)), kind = int(u(0, 5));
    long long c = (long long)g() >> sh;
    std::vector<long long> v(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
      long long x = (long long)g() >> sh;
      if (kind == 1 && u(0, 99) == 0) x = u(0, 1) ? INT64_MIN : INT64_MAX;
      if (kind == 2 && u(0, 99) == 0) x = INT64_MIN;
      if (kind == 3) x = (long long)(((unsigned long long)x << 22) + (unsigned long long)c);
      if (kind == 4) x = c;
      v[i] = x;
    }
    in += std::to_string(n) + " 30\n";
    for (int i = 1; i <= n; ++i) in += std::to_string(v[i]) + (i % 16 && i < n ? " " : "\n");
    for (int k = 0; k < 30; ++k) {
      int l = int(u(1, n)), r = int(u(l, n));
      if (k < 3) l = 1, r = n;
      in += std::to_string(l) + " " + std::to_string(r) + "\n";
      out += std::to_string(brute64({v.begin() + l, v.begin() + r + 1})) + "\n";
    }
  }
  auto sorted = harness::run(harness::bin("range_triangle_sort"), in);
  harness::expect_clean(sorted);
  EXPECT_TRUE(sorted.out == out) << "range_triangle_sort differs from the brute force";
}

// Long ranges (up to whole blocks of 20000 values) where only the top three matter: 32-bit
// values from a narrow domain (duplicates at the top), negative only, or crowded at both 32-bit
// ends, against the brute force and range_triangle_tree; then 64-bit values just below the
// largest whose sum of three still fits (y + z and x + y + z exact), mixed with values near the
// least 64-bit value, against the brute force.
TEST(RangeTriangleCross, LongRangesNearTheEdges) {
  const unsigned seed = 33;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 g(seed);
  auto u = [&](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(g);
  };
  auto blocks = [&](int count, auto value) {
    std::string in, out;
    for (int bl = 0; bl < count; ++bl) {
      int n = int(u(1000, 20000));
      std::vector<long long> v(std::size_t(n) + 1);
      for (int i = 1; i <= n; ++i) v[i] = value(bl);
      in += std::to_string(n) + " 12\n";
      for (int i = 1; i <= n; ++i) in += std::to_string(v[i]) + (i % 16 && i < n ? " " : "\n");
      for (int k = 0; k < 12; ++k) {
        int l = k < 2 ? 1 : int(u(1, n / 2)), r = k < 2 ? n : int(u(l + n / 4, n));
        in += std::to_string(l) + " " + std::to_string(r) + "\n";
        out += std::to_string(brute64({v.begin() + l, v.begin() + r + 1})) + "\n";
      }
    }
    return sample{in, out};
  };
  sample s32 = blocks(24, [&](int bl) {
    switch (bl % 4) {
      case 0:
        return u(0, 9);  // duplicates of the largest value
      case 1:
        return u(-1000000, -1);  // negative only: every answer -1
      case 2:
        return u(0, 1) ? u(INT32_MAX - 50, INT32_MAX) : u(INT32_MIN, INT32_MIN + 50);
      default:
        return u(INT32_MIN, INT32_MAX);
    }
  });
  for (const char* p : {"range_triangle_sort", "range_triangle_tree"}) {
    auto r = harness::run(harness::bin(p), s32.in);
    harness::expect_clean(r);
    EXPECT_TRUE(r.out == s32.out) << p << " differs from the brute force on 32-bit values";
  }
  const long long edge = INT64_MAX / 3;  // three values up to this sum without wrapping
  sample s64 = blocks(12, [&](int bl) {
    if (u(0, 3) == 0) return INT64_MIN + u(0, 1000);
    return bl % 2 ? edge - u(0, 20) : edge - u(0, edge / 2);
  });
  auto r = harness::run(harness::bin("range_triangle_sort"), s64.in);
  harness::expect_clean(r);
  EXPECT_TRUE(r.out == s64.out) << "range_triangle_sort differs from the brute force near 2^63 / 3";
}

// Reads from fd until text has arrived (true) or 5 s pass without it (false).
bool await(int fd, std::string& got, const std::string& text) {
  char buf[256];
  while (got.find(text) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    got.append(buf, std::size_t(n));
  }
  return true;
}

// On a terminal each answer shows as soon as its query line is typed, before any more input.
TEST(RangeTriangleCross, TerminalAnswersEachQueryAtOnce) {
  for (const char* p : {"range_triangle_sort", "range_triangle_tree"}) {
    SCOPED_TRACE(p);
    int fd;
    pid_t pid = forkpty(&fd, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string path = harness::bin(p);
      execl(path.c_str(), path.c_str(), (char*)nullptr);
      _exit(127);
    }
    termios t;  // a line-edited terminal without echo, so only the answers come back
    tcgetattr(fd, &t);
    t.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(fd, TCSANOW, &t);
    std::string got;
    ASSERT_EQ(write(fd, "3 2\n3 4 5\n1 3\n", 14), 14);
    EXPECT_TRUE(await(fd, got, "12\r\n")) << got;
    ASSERT_EQ(write(fd, "1 2\n", 4), 4);
    EXPECT_TRUE(await(fd, got, "-1\r\n")) << got;
    ASSERT_EQ(write(fd, "\x04", 1), 1);  // end of input: the program ends cleanly
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    close(fd);
  }
}

}  // namespace
