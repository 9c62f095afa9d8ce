// Brute forces for the typed-item programs, written as plainly as possible: every choice of one
// item per non-empty type 1..k is listed and valued. The plain versions need attributes small
// enough that no total or product leaves the signed 64-bit range; the wrap_ versions compute
// modulo 2^64 and take any attributes.
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace brute {

// The integers of a test input in order, as the tolerant reader takes them from whitespace-
// separated numbers (a lone "-" is no number; a number cut by the end reads as its digits):
// next(x) stores the next one in x, or, past the end, 0 and returns false.
struct numbers {
  std::vector<long long> num;
  std::size_t p = 0;
  explicit numbers(const std::string& in) {
    std::istringstream ss(in);
    for (std::string w; ss >> w;)
      if (w != "-") num.push_back(std::stoll(w));
  }
  template <class X>
  bool next(X& x) {
    x = 0;
    if (p == num.size()) return false;
    x = X(num[p++]);
    return true;
  }
};

using tuple = std::array<long long, 4>;

struct item {
  int type;
  tuple a;
};

struct instance {
  int k = 0;
  std::vector<item> items;

  // The case as program input: "n k", then one line per item.
  std::string text() const {
    std::string s = std::to_string(items.size()) + " " + std::to_string(k) + "\n";
    for (const item& x : items) {
      s += std::to_string(x.type);
      for (long long v : x.a) s += ' ', s += std::to_string(v);
      s += "\n";
    }
    return s;
  }
};

// The items of each non-empty type 1..k, in ascending order of type.
inline std::vector<std::vector<tuple>> rows(const instance& c) {
  std::vector<std::vector<tuple>> r;
  for (int t = 1; t <= c.k; ++t) {
    std::vector<tuple> row;
    for (const item& x : c.items)
      if (x.type == t) row.push_back(x.a);
    if (!row.empty()) r.push_back(row);
  }
  return r;
}

// Largest product of the four totals (each from 100) over every choice of one tuple per row;
// 100000000 when there are no rows.
inline long long best_choice(const std::vector<std::vector<tuple>>& r) {
  std::vector<std::size_t> idx(r.size(), 0);
  long long best = LLONG_MIN;
  for (;;) {
    long long s[4] = {100, 100, 100, 100};
    for (std::size_t i = 0; i < r.size(); ++i)
      for (int j = 0; j < 4; ++j) s[j] += r[i][idx[i]][j];
    best = std::max(best, s[0] * s[1] * s[2] * s[3]);
    std::size_t i = 0;
    while (i < r.size() && ++idx[i] == r[i].size()) idx[i++] = 0;
    if (i == r.size()) return best;
  }
}

// The best admissible choice, or 0 when every choice is negative.
inline long long plain(const instance& c) { return std::max(0LL, best_choice(rows(c))); }

// The value of choosing only a: (100+a0)(100+a1)(100+a2)(100+a3) - 100^4.
inline long long score(const tuple& a) {
  return (100 + a[0]) * (100 + a[1]) * (100 + a[2]) * (100 + a[3]) - 100000000;
}

// Candidates the ranked program tries in a type of c items: c up to 4, 4 up to 9, c / 2 above.
inline std::size_t ranked_cap(std::size_t c) { return c <= 4 ? c : c <= 9 ? 4 : c / 2; }

// The row best score first; equal scores keep their input order.
inline std::vector<tuple> by_score(std::vector<tuple> row) {
  std::stable_sort(row.begin(), row.end(),
                   [](const tuple& a, const tuple& b) { return score(a) > score(b); });
  return row;
}

// Whether the ranked cut of every row is the same in any order of equal scores: no two
// different tuples of one score fall on both sides of it.
inline bool clear_cut(const instance& c) {
  for (const auto& r : rows(c)) {
    const auto row = by_score(r);
    const std::size_t m = ranked_cap(row.size());
    for (std::size_t i = 0; i < m; ++i)
      for (std::size_t j = m; j < row.size(); ++j)
        if (score(row[i]) == score(row[j]) && row[i] != row[j]) return false;
  }
  return true;
}

// The ranked search: the best choice over the ranked_cap(c) best-scored items of each row, or 0
// when every such choice is negative. Exact when clear_cut(c).
inline long long ranked(const instance& c) {
  auto r = rows(c);
  for (auto& row : r) {
    row = by_score(row);
    row.resize(ranked_cap(row.size()));
  }
  return std::max(0LL, best_choice(r));
}

// The best choice over the top-score items of each type. When some type keeps two or more of
// them it is floored at 0; otherwise it is the one product of the fixed choices, as it is.
inline long long sets(const instance& c) {
  bool tie = false;
  std::vector<std::vector<tuple>> top;
  for (const auto& row : rows(c)) {
    long long m = LLONG_MIN;
    for (const tuple& a : row) m = std::max(m, score(a));
    std::vector<tuple> keep;
    for (const tuple& a : row)
      if (score(a) == m) keep.push_back(a);
    tie = tie || keep.size() >= 2;
    top.push_back(keep);
  }
  long long b = best_choice(top);
  return tie ? std::max(0LL, b) : b;
}

using u64 = std::uint64_t;

// The brute forces in arithmetic modulo 2^64, as plainly as possible.

inline long long wrap_score(const tuple& a) {
  u64 p = 1;
  for (long long x : a) p *= u64(100) + u64(x);
  return (long long)(p - 100000000u);
}

// Largest value (signed, after wrapping) over every choice of one tuple per row, on top of
// totals of 100 plus start; the value of the start totals when there are no rows.
inline long long wrap_best(const std::vector<std::vector<tuple>>& r,
                           const tuple& start = {0, 0, 0, 0}) {
  std::vector<std::size_t> idx(r.size(), 0);
  long long best = LLONG_MIN;
  for (;;) {
    u64 s[4];
    for (int j = 0; j < 4; ++j) s[j] = 100 + u64(start[j]);
    for (std::size_t i = 0; i < r.size(); ++i)
      for (int j = 0; j < 4; ++j) s[j] += u64(r[i][idx[i]][j]);
    best = std::max(best, (long long)(s[0] * s[1] * s[2] * s[3]));
    std::size_t i = 0;
    while (i < r.size() && ++idx[i] == r[i].size()) idx[i++] = 0;
    if (i == r.size()) return best;
  }
}

inline long long wrap_plain(const instance& c) { return std::max(0LL, wrap_best(rows(c))); }

// The ranked program's candidates: each row sorted by score, best first, and cut to its first
// ranked_cap(c) items. Sets *tie when equal scores straddle a cut, which leaves the candidates
// open.
inline std::vector<std::vector<tuple>> ranked_rows(const instance& c, bool* tie) {
  std::vector<std::vector<tuple>> r = rows(c);
  for (auto& row : r) {
    std::stable_sort(row.begin(), row.end(),
                     [](const tuple& a, const tuple& b) { return wrap_score(a) > wrap_score(b); });
    const std::size_t m = ranked_cap(row.size());
    if (m < row.size() && wrap_score(row[m - 1]) == wrap_score(row[m])) *tie = true;
    row.resize(m);
  }
  return r;
}

inline long long wrap_ranked(const instance& c, bool* tie) {
  return std::max(0LL, wrap_best(ranked_rows(c, tie)));
}

// The ordered-set program's levels: per row the distinct tuples of its highest score, ascending.
// A row whose highest score only one item has is fixed and adds to *fixed instead; one where
// several have it is a level, even when they are equal.
inline std::vector<std::vector<tuple>> sets_levels(const instance& c, tuple* fixed) {
  *fixed = {0, 0, 0, 0};
  std::vector<std::vector<tuple>> lv;
  for (auto row : rows(c)) {
    long long m = LLONG_MIN;
    for (const tuple& a : row) m = std::max(m, wrap_score(a));
    std::erase_if(row, [&](const tuple& a) { return wrap_score(a) != m; });
    const bool level = row.size() > 1;
    std::sort(row.begin(), row.end());
    row.erase(std::unique(row.begin(), row.end()), row.end());
    if (!level)
      for (int j = 0; j < 4; ++j) (*fixed)[j] = (long long)(u64((*fixed)[j]) + u64(row[0][j]));
    else
      lv.push_back(row);
  }
  return lv;
}

// The ordered-set rule: with no level the fixed choice's value as it is, else the best over the
// levels on top of the fixed choice, floored at 0.
inline long long wrap_sets(const instance& c) {
  tuple fixed;
  const auto lv = sets_levels(c, &fixed);
  const long long b = wrap_best(lv, fixed);
  return lv.empty() ? b : std::max(0LL, b);
}

}  // namespace brute
