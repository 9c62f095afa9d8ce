// gen_bracket_reorder T n k kind seed: a bracket_reorder input of T cases of length n (even).
// k = 0 draws k uniformly from 1..n/2 per case. kind "worst" gives n/2 ')' then n/2 '(' (for
// k = 1 every position of the first half needs a reversal reaching n/2 ahead); kind "random"
// gives a uniformly shuffled string with n/2 of each bracket.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc != 6) return std::fprintf(stderr, "usage: gen_bracket_reorder T n k kind seed\n"), 2;
  long T = std::atol(argv[1]), n = std::atol(argv[2]), k = std::atol(argv[3]);
  bool worst = std::strcmp(argv[4], "worst") == 0;
  std::mt19937_64 g(std::strtoull(argv[5], nullptr, 10));
  std::uniform_int_distribution<long> pick(1, std::max(1L, n / 2));
  std::string s = std::string(n / 2, ')') + std::string(n / 2, '(');
  std::printf("%ld\n", T);
  for (long c = 0; c < T; ++c) {
    if (!worst) std::shuffle(s.begin(), s.end(), g);
    std::printf("%ld %ld\n%s\n", n, k ? k : pick(g), s.c_str());
  }
}
