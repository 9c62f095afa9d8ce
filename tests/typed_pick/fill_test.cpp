// The filing of whole items from the reader's queue (typed_pick::files), with every variant this
// processor runs: random runs of items, their types mostly 0..50 and some outside it, attributes
// over the queue's whole range (negative ones included, which the vector variants widen with
// their sign), against a model that appends each item to a list per type. Every row must get
// exactly its items in input order, the slots past them must stay as they were, and the rows
// filed into must be reported. The seed is printed on failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "typed_pick/instance.hpp"

namespace {

using typed_pick::i64, typed_pick::item4, typed_pick::W;

TEST(TypedPickFill, FilesEveryItemInItsRow) {
  for (const char* name : {"portable", "avx2"}) {
    const typed_pick::file_fn f = typed_pick::file_variant(name);
    if (f == nullptr) continue;  // not on this processor
    constexpr unsigned seed = 20261221;
    std::mt19937 g(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    for (int run = 0; run < 1000; ++run) {
      const int m = pick(0, 3) == 0 ? pick(0, 4) : pick(5, 450);
      const int types = pick(1, W + 4);  // types 0..types-1, some of them outside 0..50
      std::vector<std::int32_t> q;
      for (int e = 0; e < m; ++e) {
        q.push_back(pick(0, 30) == 0 ? pick(-5, -1) : pick(0, types - 1));
        for (int j = 0; j < 4; ++j)
          q.push_back(pick(0, 3) == 0 ? pick(-99999999, 99999999) : pick(-100, 100));
      }
      std::vector<std::vector<item4>> want(W);
      std::uint64_t want_used = 0;
      for (int e = 0; e < m; ++e) {
        const std::int32_t* p = &q[std::size_t(5 * e)];
        if (p[0] < 0 || p[0] >= W) continue;
        want[std::size_t(p[0])].push_back({{p[1], p[2], p[3], p[4]}});
        want_used |= std::uint64_t(1) << p[0];
      }
      // Each row starts part way in, with room for every item; the slots hold a mark.
      const item4 mark{{-1, -2, -3, -4}};
      std::vector<std::vector<item4>> rows(W, std::vector<item4>(std::size_t(m) + 8, mark));
      item4* next[W];
      int start[W];
      for (int t = 0; t < W; ++t)
        start[t] = pick(0, 8), next[t] = rows[std::size_t(t)].data() + start[t];
      const std::uint64_t used = f(q.data(), m, next);
      ASSERT_EQ(used, want_used) << name << " seed " << seed << " run " << run;
      for (int t = 0; t < W; ++t) {
        const auto& r = rows[std::size_t(t)];
        const auto& w = want[std::size_t(t)];
        ASSERT_EQ(next[t] - r.data(), start[t] + i64(w.size()))
            << name << " seed " << seed << " run " << run;
        for (std::size_t i = 0; i < r.size(); ++i) {
          const bool filed = i >= std::size_t(start[t]) && i - std::size_t(start[t]) < w.size();
          const item4& x = filed ? w[i - std::size_t(start[t])] : mark;
          for (int j = 0; j < 4; ++j)
            ASSERT_EQ(r[i].attr[j], x.attr[j])
                << name << " seed " << seed << " run " << run << " type " << t << " slot " << i;
        }
      }
    }
  }
}

}  // namespace
