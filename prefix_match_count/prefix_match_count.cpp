// prefix_match_count: reads a case count, then one "%s" string per case, and prints per string
// ("%llu\n") the sum over start positions 2..len of the comparisons a direct comparison of that
// suffix with the string's start makes, each common-prefix length found by binary search over
// prefix hashes with base 131 modulo 2^64 (equal hashes count as equal substrings).
// Cost: O(len log len) per string; storage grows past the normal capacity for longer strings.
// Checked against a direct count in tests/prefix_match_count.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/input.hpp"
#include "common/output.hpp"

using u64 = std::uint64_t;

constexpr std::size_t N = 1000050;  // normal capacity: strings of up to N - 2 characters
constexpr u64 base = 131;

static std::string s(1, '\0');        // the current token from s[1]; s[0] stays 0
static std::unique_ptr<u64[]> hs, b;  // hs[j]: hash of s[1..j], hs[0] = 0; b[i] = base^i
static std::size_t cap = 0;           // entries of hs and b
using io::in;

// Makes hs and b hold at least n entries, b filled. Grows by half again at least, so a run of
// ever longer strings costs amortized O(1) per character. hs is left unset beyond hs[0].
static void reserve(std::size_t n) {
  if (n <= cap) return;
  n = std::max(n, cap + cap / 2);
  // Uninitialised storage: a fresh large block costs nothing until its pages are written.
  auto nb = std::make_unique_for_overwrite<u64[]>(n);
  std::size_t i = cap;
  if (cap)
    std::copy_n(b.get(), cap, nb.get());
  else
    nb[i++] = 1;
  for (; i < n; ++i) nb[i] = nb[i - 1] * base;
  b = std::move(nb);
  hs = std::make_unique_for_overwrite<u64[]>(n);
  hs[0] = 0;
  cap = n;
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
  reserve(N);  // the power table, built before any input is read
  int T = 0;   // stays 0 when the count is missing or not a number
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
