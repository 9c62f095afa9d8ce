// gen_range_triangle blocks n q lo hi seed [minlen maxlen]: a range-triangle input of the given
// number of blocks, each of n values uniform in lo..hi and q queries. Without lengths a query's
// bounds are two positions uniform in 1..n, the smaller first; with them its length is uniform
// in minlen..maxlen (cut to 1..n) and its start uniform among the places where it fits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

int main(int argc, char** argv) {
  if (argc != 7 && argc != 9)
    return std::fprintf(stderr,
                        "usage: gen_range_triangle blocks n q lo hi seed [minlen maxlen]\n"),
           2;
  long blocks = std::atol(argv[1]);
  int n = std::atoi(argv[2]), q = std::atoi(argv[3]);
  std::mt19937_64 g(std::strtoull(argv[6], nullptr, 10));
  std::uniform_int_distribution<long long> val(std::atoll(argv[4]), std::atoll(argv[5]));
  std::uniform_int_distribution<int> pos(1, n);
  bool lengths = argc == 9;
  int minlen = lengths ? std::clamp(std::atoi(argv[7]), 1, n) : 1;
  int maxlen = lengths ? std::clamp(std::atoi(argv[8]), minlen, n) : n;
  std::uniform_int_distribution<int> len(minlen, maxlen);
  for (long b = 0; b < blocks; ++b) {
    std::printf("%d %d\n", n, q);
    for (int i = 1; i <= n; ++i) std::printf("%lld%c", val(g), i % 16 && i < n ? ' ' : '\n');
    for (int j = 0; j < q; ++j) {
      int l, r;
      if (lengths) {
        int k = len(g);
        l = std::uniform_int_distribution<int>(1, n - k + 1)(g), r = l + k - 1;
      } else {
        l = pos(g), r = pos(g);
        if (l > r) std::swap(l, r);
      }
      std::printf("%d %d\n", l, r);
    }
  }
}
