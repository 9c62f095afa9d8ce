// bracket_reorder: reads T, then per case n and k (through read) and a bracket string ("%s"),
// builds the target of length n with exactly k balanced prefixes ("()" k - 1 times, then one
// nested block), turns the string into it by greedy left-to-right reversals and prints their
// count ("%d\n") and 1-based bounds ("%d %d\n"). Cost: O(n^2) per case at worst (n - 1 searches
// and reversals). Checked by a reversal-applying property test in tests/bracket_reorder.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/cli.hpp"
#include "common/input.hpp"
#include "common/output.hpp"

constexpr std::size_t N = 2050;  // capacity of s (2049 characters and the terminator) and of t
static char s[N], t[N];  // t is never terminated: only t[0..m) of the current case is read
static std::vector<std::pair<int, int>> v;  // this case's reversals; keeps its capacity

// Reads one white-space delimited token into s, cut to N - 1 characters and terminated, and
// consumes the rest of a longer token, so nothing of it becomes the next case's input. s is
// empty when the input ends before a token. O(token).
static void scan() {
  std::size_t m = 0;
  io::in.word([&](const char* p, std::size_t n) {
    n = std::min(n, N - 1 - m);
    std::memcpy(s + m, p, n), m += n;
  });
  s[m] = 0;
}

// Writes the first m characters of the target of n and k into t and returns m: the target is
// k - 1 pairs "()", then h - k + 1 '(' and as many ')' (h = n >> 1, a part is empty when its
// count is not positive), and m is its length cut to [0, min(n, N)]. Within the contract (n even,
// 1 <= k <= h) it has length n. Counts are 64-bit, so no k or n overflows. O(m).
static int target(int n, int k) {
  long long h = n >> 1, p = 2 * std::max(k - 1LL, 0LL), q = std::max(h - k + 1, 0LL);
  int m = int(std::clamp(std::min(p + 2 * q, (long long)n), 0LL, (long long)N));
  for (int i = 0; i < m; ++i) t[i] = i < p ? "()"[i & 1] : i < p + q ? '(' : ')';
  return m;
}

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  int T = 0, n = 0, k = 0;
  read(T);
  for (; T > 0; --T) {  // tested before the decrement, so a negative T runs no case
    read(n, k);         // at end of input before n: n = 0 and k unused; after n: k = 0
    scan();
    // The stretch where both strings have a character; every search stays inside it, so no
    // byte of an earlier case (past the terminator of s, or at m and beyond in t) is read.
    int e = std::min(target(n, k), int(std::strlen(s)));
    // With brackets only, s[i + 1..j - 1] is all the other bracket whenever s[i] != t[i], so the
    // reversal of s[i..j] is the swap of its ends; other bytes need the full reversal.
    bool two = std::all_of(s, s + e, [](char c) { return c == '(' || c == ')'; });
    v.clear();
    for (int i = 0; i < e; ++i) {
      if (s[i] == t[i]) continue;
      char* po = static_cast<char*>(std::memchr(s + i, t[i], std::size_t(e - i)));
      if (!po) break;  // outside the contract only: stop and print what was done
      if (two)
        std::swap(s[i], *po);
      else
        std::reverse(s + i, po + 1);
      v.emplace_back(i + 1, int(po - s) + 1);
    }
    io::out.line(int(v.size()));
    for (auto [l, r] : v) io::out.line(l, r);
  }
}
