// Plain models of what prefix_match_count counts, shared by its tests: the direct comparison
// count, the total its hash search defines, where that search first meets a collision, and the
// Thue-Morse words on which the two differ.
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace prefix_model {

// Comparisons a direct comparison of every suffix from the second character on with the string's
// start makes: each compared pair counts, the first mismatch included.
inline unsigned long long direct(const std::string& s) {
  unsigned long long t = 0;
  for (std::size_t st = 1; st < s.size(); ++st)
    for (std::size_t i = 0; st + i < s.size(); ++i) {
      ++t;
      if (s[st + i] != s[i]) break;
    }
  return t;
}

// The total as the hash search defines it: prefix hashes with base 131 modulo 2^64 (bytes as
// signed 8-bit values), for each start st = 2..len a binary search with lo = st, hi = len + 1,
// mid = (lo + hi) / 2, moving lo up where the prefix of length mid - st + 1 hashes like
// s[st..mid]; then lo - st + 1 plus one for the mismatch, none when lo = st and s[1] != s[st]
// (a match of nothing) or when lo reaches len. Positions are 1-based as in that description.
inline unsigned long long hashed(const std::string& str) {
  using u64 = unsigned long long;
  const long long len = (long long)str.size();
  auto s = [&](long long i) { return str[std::size_t(i - 1)]; };
  std::vector<u64> H(std::size_t(len) + 1, 0), P(std::size_t(len) + 2, 1);
  for (long long i = 1; i <= len + 1; ++i) P[i] = P[i - 1] * 131;
  for (long long j = 1; j <= len; ++j) H[j] = H[j - 1] * 131 + u64((long long)(signed char)s(j));
  u64 total = 0;
  for (long long st = 2; st <= len; ++st) {
    long long lo = st, hi = len + 1;
    while (lo < hi - 1) {
      long long mid = (lo + hi) >> 1;
      if (H[mid - st + 1] == H[mid] - H[st - 1] * P[mid - st + 1])
        lo = mid;
      else
        hi = mid;
    }
    const bool none = (lo == st && s(1) != s(lo)) || lo >= len;
    total += u64(lo - st + 1 + (none ? 0 : 1));
  }
  return total;
}

// Where the hash search of hashed() meets its first collision, per start: for st = 2..len
// (1-based, at index st - 2), the index of the first probe whose hashes are equal although its
// substrings differ (-1 for none), and the number of probes the search makes in all.
struct probes_seen {
  int first = -1, probes = 0;
};
inline std::vector<probes_seen> first_collisions(const std::string& str) {
  using u64 = unsigned long long;
  const long long len = (long long)str.size();
  std::vector<u64> H(std::size_t(len) + 1, 0), P(std::size_t(len) + 2, 1);
  for (long long i = 1; i <= len + 1; ++i) P[i] = P[i - 1] * 131;
  for (long long j = 1; j <= len; ++j)
    H[j] = H[j - 1] * 131 + u64((long long)(signed char)str[std::size_t(j - 1)]);
  std::vector<probes_seen> v;
  for (long long st = 2; st <= len; ++st) {
    probes_seen r;
    long long lo = st, hi = len + 1;
    while (lo < hi - 1) {
      const long long mid = (lo + hi) >> 1, k = mid - st + 1;
      const bool equal = H[k] == H[mid] - H[st - 1] * P[k];
      if (equal && r.first < 0 &&
          str.compare(0, std::size_t(k), str, std::size_t(st - 1), std::size_t(k)))
        r.first = r.probes;
      ++r.probes;
      (equal ? lo : hi) = mid;
    }
    v.push_back(r);
  }
  return v;
}

// The Thue-Morse word of length n over the bytes x and y: position i holds y when i + from has
// an odd number of one bits. Its substrings of equal length 2^k differ in many ways that
// polynomial hashes modulo 2^64 with an odd base cannot tell apart once k is about 11.
inline std::string thue_morse(std::size_t n, char x = 'a', char y = 'b', std::size_t from = 0) {
  std::string s(n, x);
  for (std::size_t i = 0; i < n; ++i)
    if (std::popcount(i + from) & 1) s[i] = y;
  return s;
}

}  // namespace prefix_model
