// The checks of prefix_match_count's probes, one source compiled once per target: included by
// probes.hpp inside each target's namespace (no include guard), after that namespace's `ops`
// (W lanes of u64 with loads, broadcasts, permutes, arithmetic and comparisons into lane masks)
// and with PMC_TARGET naming the target. O(len log len) for a string of length len, with about
// log2(len) independent checks per start; checked against the literal model by the tests, which
// call every target's corrections() directly.
#ifndef PMC_KERNEL_OPS_DONE
#error "kernel.hpp is included by probes.hpp only"
#endif

// Lanes of step s = i + 1 < log2(W) of a group (see probes.hpp), where k differs between lanes:
// k_j = K - (j >> s) with K = (n0 >> s) + 1 and mid_j = st0 - 1 + K + j - (j >> s), each a fixed
// pattern over W contiguous entries, taken by one load and one permute. Sets hk = H[k], pk =
// P[k], hm = H[mid] lane by lane and returns the lanes with m < k. Needs n0 >= W * W.
template <unsigned s>
PMC_TARGET static unsigned spread(const text& t, std::size_t st0, std::size_t n0, ops::v mv,
                                  ops::v& hk, ops::v& pk, ops::v& hm) {
  constexpr unsigned W = ops::W;
  static constexpr struct idx {
    u64 top[W], mid[W], k[W];
    constexpr idx() : top(), mid(), k() {
      for (unsigned j = 0; j < W; ++j)
        top[j] = W - 1 - (j >> s), mid[j] = j - (j >> s) + ((W - 1) >> s), k[j] = j >> s;
    }
  } x;
  const std::size_t K = (n0 >> s) + 1, M = st0 - 1 + K;
  hk = ops::pick(t.H + K - (W - 1), x.top), pk = ops::pick(t.P + K - (W - 1), x.top);
  hm = ops::pick(t.H + M - ((W - 1) >> s), x.mid);
  return ops::lt(mv, ops::sub(ops::bcast(K), ops::load(x.k)));
}

// z(st0 + j) in lane j, for a group where some byte of z is not the length itself.
PMC_TARGET [[gnu::noinline]] static ops::v lengths(const text& t, std::size_t st0) {
  u64 m[ops::W];
  for (unsigned j = 0; j < ops::W; ++j) m[j] = t.zat(st0 + j);
  return ops::load(m);
}

// Lanes whose probe of length k (the same for all) has equal hashes; hv holds H[st0 - 1 + j].
PMC_TARGET static unsigned collide(const text& t, std::size_t st0, ops::v hv, std::size_t k) {
  return ops::eq(ops::sub(ops::load(t.H + st0 + k - 1), ops::mul(hv, ops::bcast(t.P[k]))),
                 ops::bcast(t.H[k]));
}

// The difference the hash search makes over the exact count for starts st0 .. st0 + W - 1
// (2 <= st0, st0 + W - 1 <= len), n0 = len + 1 - st0 = W q + W - 1 with q >= W.
PMC_TARGET static u64 group(const text& t, std::size_t st0, std::size_t n0) {
  constexpr unsigned W = ops::W, steps = std::bit_width(W) - 1;  // steps with k per lane: 1..
  const u64* H = t.H;
  const ops::v hv = ops::load(H + st0 - 1), nv = ops::sub(ops::bcast(n0), ops::iota());
  ops::v mv = ops::widen(t.z + st0);
  if (ops::lt(ops::bcast(text::far - 1), mv)) [[unlikely]] {  // a byte that is not the length
    if (ops::eq(mv, ops::bcast(text::to_end)) == (1u << W) - 1) return 0;  // as below
    mv = lengths(t, st0);
  }
  if (!ops::lt(mv, nv)) return 0;  // every match reaches the end: every probe is "equal"
  ops::v hk, pk, hm;
  unsigned any = 0;  // lanes where a check found a collision
  if constexpr (steps > 1)
    any |= spread<1>(t, st0, n0, mv, hk, pk, hm) & ops::eq(ops::sub(hm, ops::mul(hv, pk)), hk);
  if constexpr (steps > 2)
    any |= spread<2>(t, st0, n0, mv, hk, pk, hm) & ops::eq(ops::sub(hm, ops::mul(hv, pk)), hk);
  static_assert(steps <= 3);
  // Steps go on while some lane has m < k, that is while (n0 >> s) >= the least max(m, 1);
  // while (n0 >> s) >= the greatest m, every lane has m < k and no mask is needed.
  const std::size_t least = std::max<std::size_t>(ops::least(mv), 1), most = ops::most(mv);
  // The far lines that the first steps of the group 32 groups on will read: the hardware does
  // not keep up with that many streams, H[k] and P[k] running backwards among them.
  if (constexpr std::size_t ahead = 32 * W; n0 >= ahead + W * W)
    for (unsigned s = 1; s <= 6; ++s) {
      const std::size_t k = ((n0 - ahead) >> s) + 1;
      __builtin_prefetch(H + st0 + ahead + k - 1);
      __builtin_prefetch(H + k), __builtin_prefetch(t.P + k);
    }
  unsigned s = std::max(steps, 1u);
  for (; (n0 >> s) >= std::max(least, most); ++s) any |= collide(t, st0, hv, (n0 >> s) + 1);
  for (; (n0 >> s) >= least; ++s) {
    const std::size_t k = (n0 >> s) + 1;
    any |= ops::lt(mv, ops::bcast(k)) & collide(t, st0, hv, k);
  }
  u64 fix = 0;
  if (any) [[unlikely]] {  // the whole group again, each start alone
    for (std::size_t j = 0; j < W; ++j) fix += path(t, st0 + j, st0 + j, t.len + 1);
    return fix;
  }
  // Lanes that reach an "equal" probe (2 <= m < n) finish their path from there.
  for (unsigned d = ops::lt(ops::bcast(1), mv) & ops::lt(mv, nv); d; d &= d - 1) {
    const unsigned j = unsigned(std::countr_zero(d));
    const std::size_t st = st0 + j, n = n0 - j, m = t.zat(st);
    // That probe is step e, the first with (n >> e) < m, k = (n >> e) + 1 <= m. Its search
    // goes on between lo = st + (n >> e) and hi = st + (n >> (e - 1)) >= st + m. When hi <=
    // st + m + 1, no probe left can collide: all are "equal" but one of k = m + 1, whose
    // substrings differ in their last character only, so their hashes differ by the difference
    // of two distinct bytes, which is not 0 modulo 2^64.
    int e = std::bit_width(n) - std::bit_width(m);
    e += (n >> e) >= m;
    if ((n >> (e - 1)) > m + 1) fix += path(t, st, st + (n >> e), st + (n >> (e - 1)));
  }
  return fix;
}

// Sum over st = 2..len of the literal increment minus exact(t, st), wrapping: groups of W lanes
// where n >= W * W, the starts near the end by path() alone.
PMC_TARGET inline u64 corrections(const text& t) {
  constexpr unsigned W = ops::W;
  const std::size_t len = t.len;
  u64 fix = 0;
  // Group q holds n = W q .. W q + W - 1, st = len + 2 - W (q + 1) + j, st >= 2 when
  // W (q + 1) <= len.
  std::size_t st = 2;
  for (std::size_t q = len / W; q-- > W;) {
    const std::size_t st0 = len + 2 - W * (q + 1);
    for (; st < st0; ++st) fix += path(t, st, st, len + 1);
    fix += group(t, st0, W * q + W - 1);
    st = st0 + W;
  }
  for (; st <= len; ++st) fix += path(t, st, st, len + 1);
  return fix;
}
