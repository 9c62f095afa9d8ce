// floor: the reading floor of the benchmarks. Reads every integer of standard input through the
// suite's input buffer with the tolerant reader (64-bit targets) and prints their sum modulo
// 2^64, so no program that reads the same input can be faster than this by more than noise.
// Cost: O(bytes read).
#include <cstdint>

#include "common/input.hpp"
#include "common/output.hpp"

int main() {
  // Five targets a call, so the several-target form of the reader is the one measured, as the
  // typed-item programs read their items; targets a call leaves untouched stay 0.
  std::uint64_t sum = 0;
  for (bool more = true; more;) {
    std::int64_t v[5] = {};
    more = read(v[0], v[1], v[2], v[3], v[4]);
    for (std::int64_t x : v) sum += std::uint64_t(x);
  }
  io::out.line(sum);
}
