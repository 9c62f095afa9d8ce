// gen_typed_pick T n k maxtype lo hi seed [c [mintype]]: a typed-item input of T cases, each of n
// items with k as given and attributes uniform in lo..hi. Types are uniform in mintype..maxtype
// (mintype 0 by default); with c > 0, item i of a case has type 1 + i / c instead, so types 1,
// 2, ... hold c items each (maxtype is unused).
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
  if (argc < 8 || argc > 10)
    return std::fprintf(stderr, "usage: gen_typed_pick T n k maxtype lo hi seed [c [mintype]]\n"),
           2;
  long T = std::atol(argv[1]), n = std::atol(argv[2]), k = std::atol(argv[3]);
  long c = argc >= 9 ? std::atol(argv[8]) : 0;
  std::mt19937_64 g(std::strtoull(argv[7], nullptr, 10));
  std::uniform_int_distribution<int> type(argc == 10 ? std::atoi(argv[9]) : 0, std::atoi(argv[4]));
  std::uniform_int_distribution<long long> attr(std::atoll(argv[5]), std::atoll(argv[6]));
  std::printf("%ld\n", T);
  for (long cs = 0; cs < T; ++cs) {
    std::printf("%ld %ld\n", n, k);
    for (long i = 0; i < n; ++i) {
      int t = c > 0 ? int(1 + i / c) : type(g);
      long long a = attr(g), b = attr(g), d = attr(g), e = attr(g);
      std::printf("%d %lld %lld %lld %lld\n", t, a, b, d, e);
    }
  }
}
