// gen_prefix_match_count T len kinds seed: a prefix_match_count input of T strings of len
// characters each; kinds is a comma-separated list, case t taking kind t modulo its length: a
// number a draws uniformly from the first a letters from 'a' (1 gives one repeated character),
// "printable" from the 94 printable bytes that are not white space, "periodP" repeats a random
// printable block of P characters.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) return std::fprintf(stderr, "usage: gen_prefix_match_count T len kinds seed\n"), 2;
  long T = std::atol(argv[1]), len = std::atol(argv[2]);
  std::mt19937_64 g(std::strtoull(argv[4], nullptr, 10));
  std::vector<std::string> kinds;
  for (std::string k = argv[3], rest; !k.empty(); k = rest) {
    std::size_t c = k.find(',');
    rest = c == std::string::npos ? "" : k.substr(c + 1);
    kinds.push_back(k.substr(0, c));
  }
  std::printf("%ld\n", T);
  std::string s(std::size_t(len), 'a');
  for (long t = 0; t < T; ++t) {
    const std::string& k = kinds[std::size_t(t) % kinds.size()];
    char lo = '!';
    int a = 94;
    std::size_t period = s.size();
    if (k.rfind("period", 0) == 0)
      period = std::max(1ul, std::strtoul(k.c_str() + 6, nullptr, 10));
    else if (k != "printable")
      lo = 'a', a = std::max(1, std::atoi(k.c_str()));
    std::uniform_int_distribution<int> c(0, a - 1);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = i < period ? char(lo + c(g)) : s[i - period];
    std::printf("%s\n", s.c_str());
  }
}
