// The shared search run in process with each kernel set of its double-precision route, for the
// tests that check every set this processor runs (the programs run only the widest): the sets
// by name, and search's answer for given levels with one of them. Used by routes_test.cpp and
// prune_test.cpp.
#pragma once
#include <utility>
#include <vector>

#include "tests/typed_pick/brute.hpp"
#include "typed_pick/search.hpp"

namespace kernels {

using set = const typed_pick::detail::exact_kernels*;

// The kernel sets that this processor runs, the portable one first.
inline std::vector<std::pair<const char*, set>> sets() {
  std::vector<std::pair<const char*, set>> v;
  for (const char* n : {"portable", "avx2", "avx512"})
    if (set k = typed_pick::detail::exact_variant(n)) v.push_back({n, k});
  return v;
}

// A record of four attributes, as the bucket programs file them.
struct rec {
  typed_pick::i64 attr[4];
};

// search's answer in process for the levels lv (each non-empty) on top of totals 100 + start,
// with the kernel set k on the double-precision route.
inline long long search_with(set k, const std::vector<std::vector<brute::tuple>>& lv,
                             const brute::tuple& start = {0, 0, 0, 0}) {
  namespace tp = typed_pick;
  std::vector<std::vector<rec>> rs;
  for (const auto& r : lv) {
    rs.emplace_back();
    for (const brute::tuple& a : r) rs.back().push_back({{a[0], a[1], a[2], a[3]}});
  }
  const rec* row[tp::W];
  int cnt[tp::W];
  for (std::size_t i = 0; i < rs.size(); ++i) row[i] = rs[i].data(), cnt[i] = int(rs[i].size());
  tp::totals s;
  for (int j = 0; j < 4; ++j) s.v[j] = tp::add(100, start[std::size_t(j)]);
  const set chosen = tp::detail::exact_k;
  tp::detail::exact_k = k;
  tp::levels L;
  const long long v = tp::search(row, cnt, int(rs.size()), s, L);
  tp::detail::exact_k = chosen;
  return v;
}

}  // namespace kernels
