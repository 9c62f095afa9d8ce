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

// A kernel set: the double-precision route's kernels and the small cases' kernel of one
// vector unit (none for the portable set, which takes the double-precision route there too).
struct set {
  const typed_pick::detail::exact_kernels* exact;
  typed_pick::detail::small3_fn small;
};

// The kernel sets that this processor runs, the portable one first.
inline std::vector<std::pair<const char*, set>> sets() {
  std::vector<std::pair<const char*, set>> v;
  for (const char* n : {"portable", "avx2", "avx512"})
    if (const auto* k = typed_pick::detail::exact_variant(n))
      v.push_back({n, {k, typed_pick::detail::small3_variant(n)}});
  return v;
}

// A record of four attributes, as the bucket programs file them.
struct rec {
  typed_pick::i64 attr[4];
};

// search's answer in process for the levels lv (each non-empty) on top of totals 100 + start,
// with the kernel set k on the small cases' and the double-precision routes.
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
  const auto* const chosen = tp::detail::exact_k;
  const auto small = tp::detail::small3_k;
  tp::detail::exact_k = k.exact, tp::detail::small3_k = k.small;
  tp::levels L;
  const long long v = tp::search(row, cnt, int(rs.size()), s, L);
  tp::detail::exact_k = chosen, tp::detail::small3_k = small;
  return v;
}

}  // namespace kernels
