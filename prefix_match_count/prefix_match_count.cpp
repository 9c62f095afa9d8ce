// prefix_match_count: reads a case count, then one "%s" string per case, and prints per string
// ("%llu\n") the sum over start positions 2..len of the comparisons a direct comparison of that
// suffix with the string's start makes, each common-prefix length found by binary search over
// prefix hashes with base 131 modulo 2^64 (equal hashes count as equal substrings).
// Cost: O(len log len) per string; storage and the power table grow with the longest string.
// Checked against a direct count in tests/prefix_match_count.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/input.hpp"
#include "common/output.hpp"
#include "common/pages.hpp"

using u64 = std::uint64_t;

constexpr u64 base = 131;

static std::string s(1, '\0');   // the current token from s[1]; s[0] stays 0
static pages::block<u64> hs, b;  // hs[j]: hash of s[1..j], hs[0] = 0; b[i] = base^i
static std::size_t cap = 0;      // entries of hs and b
static std::size_t powers = 0;   // entries of b set: b[0..powers)
using io::in;

// Makes hs and b hold at least n entries and sets b[0..n). Storage grows by half again at least,
// so a run of ever longer strings costs amortized O(1) per character, but powers are computed
// only as far as the strings read need them; a fresh block is left uninitialised, and its pages
// cost only as they are written. hs is left unset beyond hs[0]. O(n - powers) plus the copy.
static void reserve(std::size_t n) {
  if (n > cap) {
    std::size_t c = std::max(n, cap + cap / 2);
    auto nb = pages::huge<u64>(c);
    if (powers)
      std::copy_n(b.get(), powers, nb.get());
    else
      nb[powers++] = 1;
    b = std::move(nb);
    hs = pages::huge<u64>(c);
    hs[0] = 0;
    cap = c;
  }
  for (; powers < n; ++powers) b[powers] = b[powers - 1] * base;
}

// Total for s[1..len]. O(len log len).
static u64 count(std::size_t len) {
  reserve(len + 1);
  u64 *H = hs.get(), *P = b.get();
  // A byte adds its value as a signed 8-bit number, sign-extended (modular conversion).
  for (std::size_t j = 1; j <= len; ++j)
    H[j] = H[j - 1] * base + u64(static_cast<signed char>(s[j]));
  u64 total = 0;
  for (std::size_t st = 2; st <= len; ++st) {
    std::size_t lo = st, hi = len + 1;
    const u64 h = H[st - 1];
    // The prefix of length k against s[st..mid], k = mid - st + 1. Probes lie strictly inside
    // (lo, hi), so st itself is never probed: lo = st stands for a match of 0 or of 1.
    while (lo + 1 < hi) {
      std::size_t mid = lo + (hi - lo) / 2, k = mid - st + 1;
      if (H[k] == H[mid] - h * P[k])
        lo = mid;
      else
        hi = mid;
    }
    // Plus one for the mismatching comparison, unless there is none.
    bool last = (lo == st && s[1] != s[lo]) || lo >= len;
    total += lo - st + 1 + !last;
  }
  return total;
}

int main() {
  int T = 0;  // stays 0 when the count is missing or not a number
  in.number(T);
  u64 total = 0;  // "0" until a string is read
  for (; T > 0; --T) {
    s.resize(1);
    // A failed scan reads no string: the case repeats the last total, as rescanning the
    // unchanged string would.
    if (in.word([](const char* p, std::size_t n) { s.append(p, n); }))
      total = count(std::strlen(s.c_str() + 1));  // "%s" stores a NUL, which ends the string
    io::out.line(total);
  }
}
