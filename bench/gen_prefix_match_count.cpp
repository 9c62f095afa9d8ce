// gen_prefix_match_count T len alphabet seed: a prefix_match_count input of T strings of len
// characters each, uniform over the first `alphabet` letters from 'a' (1 gives one repeated
// character).
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5)
    return std::fprintf(stderr, "usage: gen_prefix_match_count T len alphabet seed\n"), 2;
  long T = std::atol(argv[1]), len = std::atol(argv[2]);
  std::mt19937_64 g(std::strtoull(argv[4], nullptr, 10));
  std::uniform_int_distribution<int> c(0, std::atoi(argv[3]) - 1);
  std::printf("%ld\n", T);
  std::string s(std::size_t(len), 'a');
  for (long t = 0; t < T; ++t) {
    for (char& x : s) x = char('a' + c(g));
    std::printf("%s\n", s.c_str());
  }
}
