// io_driver CHUNK OPS [VARIANT]: reads standard input through the suite's input buffer, asking
// read(2) for at most CHUNK bytes at a time (0: the buffer's own size), with the block tokenizer
// VARIANT ("avx512", "avx2", "portable"; default the one chosen at start-up; status 3 when the
// processor lacks it), and prints one line per letter of OPS through the output buffer. Tolerant
// reader: 'i' a 32-bit target, 'l' a 64-bit one ("<result> <value>", targets preset to 99); 'p'
// the two-target form on 32-bit targets preset to 111 and 222 ("<result> <n> <k>"); '5' the
// five-target form on 32-, 64-, 32-, 64- and 64-bit targets preset to 99 ("<result>" and the
// five). Checked scanner: 'n' a 32-bit number, 'N' a 64-bit one ("<result> <value>", preset to
// 99); 'w' a word ("<result> <length> <bytes>"). 'c' the next raw byte ("<code>", -1 at end of
// input), which shows what the call before consumed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/input.hpp"
#include "common/output.hpp"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (long c = std::atol(argv[1]); c > 0) io::in.chunk = std::size_t(c);
  if (argc > 3 && !(io::in.tokenizer = io::tok::variant(argv[3]))) return 3;
  auto& out = io::out;
  for (const char* op = argv[2]; *op; ++op) {
    std::int32_t x = 99, k = 222;
    std::int64_t y = 99;
    int r = 0;  // each result is taken before the values it set are printed
    switch (*op) {
      case 'i': r = read(x), out.line(r, x); break;
      case 'l': r = read(y), out.line(r, y); break;
      case 'p': x = 111, r = read(x, k), out.line(r, x, k); break;
      case '5': {
        std::int32_t a = 99, c = 99;
        std::int64_t b = 99, d = 99, e = 99;
        r = read(a, b, c, d, e), out.line(r, a, b, c, d, e);
        break;
      }
      case 'n': r = io::in.number(x), out.line(r, x); break;
      case 'N': r = io::in.number(y), out.line(r, y); break;
      case 'w': {
        std::string w;
        r = io::in.word([&](const char* p, std::size_t n) { w.append(p, n); });
        out.put(r), out.put(' '), out.put(w.size()), out.put(' ');
        for (char ch : w) out.put(ch);
        out.put('\n');
        break;
      }
      case 'c': out.line(io::in.get()); break;
    }
  }
}
