// gen_factorial_mod count lo hi seed: count integers uniform in lo..hi, one per line.
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
  if (argc != 5) return std::fprintf(stderr, "usage: gen_factorial_mod count lo hi seed\n"), 2;
  long n = std::atol(argv[1]);
  std::mt19937_64 g(std::strtoull(argv[4], nullptr, 10));
  std::uniform_int_distribution<long long> v(std::atoll(argv[2]), std::atoll(argv[3]));
  for (long i = 0; i < n; ++i) std::printf("%lld\n", v(g));
}
