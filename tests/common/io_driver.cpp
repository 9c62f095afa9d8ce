// read_driver OPS: applies read to standard input once per letter of OPS and prints one line per
// letter: 'i' a 32-bit target, 'l' a 64-bit one ("<result> <value>"); 'p' the two-target form
// on two 32-bit targets preset to 111 and 222 ("<result> <n> <k>"); 'c' the next raw character
// ("<code>", -1 at end of input), which shows what read consumed.
#include <cstdint>
#include <cstdio>

#include "common/read.hpp"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (const char* op = argv[1]; *op; ++op) {
    if (*op == 'i') {
      std::int32_t x = 99;
      bool r = read(x);
      std::printf("%d %d\n", r, x);
    } else if (*op == 'l') {
      std::int64_t x = 99;
      bool r = read(x);
      std::printf("%d %lld\n", r, (long long)x);
    } else if (*op == 'p') {
      std::int32_t n = 111, k = 222;
      bool r = read(n, k);
      std::printf("%d %d %d\n", r, n, k);
    } else if (*op == 'c') {
      std::printf("%d\n", getchar_unlocked());
    }
  }
}
