// prefix_match_count: reads a case count, then one "%s" string per case, and prints per string
// ("%llu\n") the sum over start positions 2..len of the comparisons a direct comparison of that
// suffix with the string's start makes, each common-prefix length found by binary search over
// prefix hashes with base 131 modulo 2^64 (equal hashes count as equal substrings). The probes
// are those of that search, their outcomes known ahead from the true common-prefix lengths up to
// the first collision of hashes (probes.hpp). Cost: O(len log len) per string; storage and the
// power table grow with the longest string. Checked against a direct count and a model of the
// search in tests/prefix_match_count.
#include <cstring>
#include <string>

#include "common/cli.hpp"
#include "common/input.hpp"
#include "common/output.hpp"
#include "prefix_match_count/probes.hpp"

static std::string s(1, '\0');  // the current token from s[1]; s[0] stays 0
static probes::counter count;
using io::in;

int main(int argc, char** argv) {
  cli::take(argc, argv);  // --help, --version; any other argument exits 2
  const probes::kernel k = probes::best();
  int T = 0;  // stays 0 when the count is missing or not a number
  in.number(T);
  probes::u64 total = 0;  // "0" until a string is read
  for (; T > 0; --T) {
    s.resize(1);
    // A failed scan reads no string: the case repeats the last total, as rescanning the
    // unchanged string would.
    if (in.word([](const char* p, std::size_t n) { s.append(p, n); })) {
      const std::size_t len = std::strlen(s.c_str() + 1);  // "%s" stores a NUL, which ends it
      s.append(8, '\0');  // the counter reads up to 8 bytes past the string's end
      total = count(s.c_str(), len, k);
    }
    io::out.line(total);
  }
}
