// gen_typed_pick T n k maxtype lo hi seed [c [mintype [kind]]]: a typed-item input of T cases,
// each of n items with k as given and attributes uniform in lo..hi. Types are uniform in
// mintype..maxtype (mintype 0 by default); with c > 0, item i of a case has type 1 + i / c
// instead, so types 1, 2, ... hold c items each (maxtype is unused). kind shapes the attributes:
//   uniform  (the default) each uniform in lo..hi;
//   strong   a specialist: one attribute, drawn per item, uniform in 50..300, the other three
//            in lo..hi;
//   perm     every item of a type is a random permutation of one vector of that type, uniform
//            in lo..hi (all items of a type have the same attribute sum and the same score).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
  if (argc < 8 || argc > 11)
    return std::fprintf(stderr,
                        "usage: gen_typed_pick T n k maxtype lo hi seed [c [mintype "
                        "[uniform|strong|perm]]]\n"),
           2;
  long T = std::atol(argv[1]), n = std::atol(argv[2]), k = std::atol(argv[3]);
  long c = argc >= 9 ? std::atol(argv[8]) : 0;
  const char* kind = argc == 11 ? argv[10] : "uniform";
  const bool strong = std::strcmp(kind, "strong") == 0, perm = std::strcmp(kind, "perm") == 0;
  if (!strong && !perm && std::strcmp(kind, "uniform") != 0)
    return std::fprintf(stderr, "gen_typed_pick: unknown kind %s\n", kind), 2;
  std::mt19937_64 g(std::strtoull(argv[7], nullptr, 10));
  std::uniform_int_distribution<int> type(argc >= 10 ? std::atoi(argv[9]) : 0, std::atoi(argv[4]));
  std::uniform_int_distribution<long long> attr(std::atoll(argv[5]), std::atoll(argv[6]));
  std::uniform_int_distribution<long long> high(50, 300);
  std::uniform_int_distribution<int> which(0, 3);
  std::printf("%ld\n", T);
  for (long cs = 0; cs < T; ++cs) {
    std::printf("%ld %ld\n", n, k);
    long long base[4] = {};
    int last = -1;
    for (long i = 0; i < n; ++i) {
      int t = c > 0 ? int(1 + i / c) : type(g);
      long long a[4] = {attr(g), attr(g), attr(g), attr(g)};
      if (strong) {
        a[which(g)] = high(g);
      } else if (perm) {
        if (t != last) std::copy(a, a + 4, base), last = t;
        std::copy(base, base + 4, a);
        std::shuffle(a, a + 4, g);
      }
      std::printf("%d %lld %lld %lld %lld\n", t, a[0], a[1], a[2], a[3]);
    }
  }
}
