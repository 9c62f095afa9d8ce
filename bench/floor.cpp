// floor: the reading floor of the benchmarks. Reads every integer of standard input through the
// suite's input buffer with the tolerant reader (64-bit targets) and prints their sum modulo
// 2^64, so no program that reads the same input can be faster than this by more than noise.
// Cost: O(bytes read).
#include <cstdint>

#include "common/input.hpp"
#include "common/output.hpp"

int main() {
  std::uint64_t sum = 0;
  for (std::int64_t x; read(x);) sum += std::uint64_t(x);
  io::out.line(sum);
}
