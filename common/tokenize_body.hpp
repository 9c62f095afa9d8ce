// tokenize_body: the block tokenizer's algorithm, one source compiled once per target.
// common/tokenize.hpp includes it once per lane set, with SUITE_TOK_NS naming the namespace, and
// SUITE_TOK_LANES the lanes, SUITE_TOK_TARGET the target attribute (or nothing) that every
// function here carries, so the lanes' vector code is compiled and inlined for that target.
// No include guard, on purpose. Cost and checks: see common/tokenize.hpp.

namespace io::tok::SUITE_TOK_NS {

using L = SUITE_TOK_LANES;

// One block's lane groups with the given number of doubling steps (the masks below), storing
// the values of the lanes in keep (negated in those of NL) at q; returns how many. The steps
// the block needs are none where every token is one digit, and so on: a step with no lane in
// its mask leaves the lanes as they are, so skipping it changes nothing.
template <int steps>
[[gnu::always_inline, SUITE_TOK_TARGET]] inline std::size_t groups(const char* p, u64 A1, u64 A2,
                                                                   u64 A4, u64 keep, u64 NL,
                                                                   typename L::state& st,
                                                                   std::int32_t* q) {
  std::size_t n = 0;
  for (int j = 0; j < 64; j += L::N) {
    const auto s0 = L::load(p + j);
    auto s1 = s0, s2 = s0, s3 = s0;
    if constexpr (steps >= 1) s1 = L::madd(u32(A1 >> j), s0, L::template back<1>(s0, st.s0), 10);
    if constexpr (steps >= 2)
      s2 = L::madd(u32(A2 >> j), s1, L::template back<2>(s1, st.s1), 100);
    else
      s2 = s1;
    if constexpr (steps >= 3)
      s3 = L::madd(u32(A4 >> j), s2, L::template back<4>(s2, st.s2), 10000);
    else
      s3 = s2;
    st = {s0, s1, s2};
    n += L::put(u32(keep >> j), u32(NL >> j), s3, q + n);
  }
  return n;
}

// groups<1> for a block whose tokens have at most two digits (A2 = 0), through the lane set's
// own pairs when it has one. head: the bytes of p[-1, 63) that may be read, as a mask from p - 1
// (without bit 0 for the first block, where no token reaches back).
template <class T>
[[gnu::always_inline, SUITE_TOK_TARGET]] inline std::size_t short_tokens(const char* p, u64 A1,
                                                                         u64 head, u64 keep, u64 NL,
                                                                         typename T::state& st,
                                                                         std::int32_t* q) {
  if constexpr (requires { T::pairs(p, A1, head, keep, NL, st, q); })
    return T::pairs(p, A1, head, keep, NL, st, q);
  else
    return A1 ? groups<1>(p, A1, 0, 0, keep, NL, st, q) : groups<0>(p, 0, 0, 0, keep, NL, st, q);
}

// The tokenizer of fn (common/tokenize.hpp), over the lanes L. Per block of 64 bytes at offset o
// (bit i for byte o + i; bytes at and past lim count as non-digits):
//   D digits, M '-' bytes, E consumed bytes = non-digits after a digit (a token ended by end of
//   input gets an E bit at lim), so the last digits are E >> 1 across blocks, for complete
//   tokens only;
//   the starts that are negative: adding the counting '-' bits (M & ~E) to the non-digit bits ~D
//   carries through each run of non-digits into the start after it, so they are (~D + M') & D;
//   adding those starts to D carries through each negative token, whose digits are then D & ~sum;
//   both carries run on from block to block.
// Lanes: s0 holds each byte's digit value; step j (j = 1, 2, 4) adds 10^j times the lane j back
// where the same token reaches that far (the masks A1, A2, A4: the byte and the 1, 2, 4 bytes
// before it are digits), so the lane of a last digit holds the value of the token's last 8
// digits; a longer token (A8) ends the call before it.
[[gnu::flatten, SUITE_TOK_TARGET]] inline std::size_t tokenize(const char* buf, std::size_t from,
                                                               std::size_t lim, bool end,
                                                               std::int32_t* q, std::size_t& stop) {
  constexpr std::size_t nbmax = span / 64 + 1;
  u64 Db[nbmax + 1], Mb[nbmax + 1], Eb[nbmax + 1];
  const std::size_t len = lim - from, nb = (len + 63) / 64;
  u64 cD = 0;            // bit 63 of the block before
  std::size_t last = 0;  // one past the last consumed byte (relative), 0 when none
  for (std::size_t k = 0; k < nb; ++k) {
    const std::size_t o = 64 * k;
    const u64 vm = len - o >= 64 ? ~0ull : (1ull << (len - o)) - 1;
    auto [D, M] = L::classify(buf + from + o);
    D &= vm, M &= vm;
    const u64 E = ~D & (D << 1 | cD) & vm;
    cD = D >> 63;
    Db[k] = D, Mb[k] = M, Eb[k] = E;
    if (E) last = o + 64 - std::size_t(std::countl_zero(E));
  }
  Db[nb] = Mb[nb] = Eb[nb] = 0;
  if (end && len > 0 && (Db[(len - 1) / 64] >> ((len - 1) % 64) & 1)) {  // ended by end of input
    Eb[len / 64] |= 1ull << (len % 64);
    last = len + 1;
  }
  if (last == 0) return stop = from, 0;
  stop = from + std::min(last, len);
  std::size_t n = 0;
  typename L::state st{};
  u64 c1 = 0, c2 = 0, pD = 0, pA1 = 0, pA2 = 0, pA4 = 0;
  std::size_t lastd = 0;  // the last digit of the last token taken (relative)
  const std::size_t kend = (last - 2) / 64 + 1;  // the blocks up to the last token's last digit
  for (std::size_t k = 0; k < kend; ++k) {
    const u64 D = Db[k], E = Eb[k], Ln = E >> 1 | Eb[k + 1] << 63;
    // The carry-propagating sums, with their carries into the next block.
    u64 t, r;
    const u64 m1 = Mb[k] & ~E;
    const bool o1 = __builtin_add_overflow(~D, m1, &t);
    const bool o2 = __builtin_add_overflow(t, c1, &t);
    c1 = u64(o1 | o2);
    const u64 NS = t & D;
    const bool o3 = __builtin_add_overflow(D, NS, &r);
    const bool o4 = __builtin_add_overflow(r, c2, &r);
    c2 = u64(o3 | o4);
    const u64 NL = D & ~r & Ln;
    const u64 A1 = D & (D << 1 | pD >> 63), A2 = A1 & (A1 << 1 | pA1 >> 63),
              A4 = A2 & (A2 << 2 | pA2 >> 62), A8 = A4 & (A4 << 4 | pA4 >> 60);
    pD = D, pA1 = A1, pA2 = A2, pA4 = A4;
    const u64 lg = Ln & A8, keep = lg ? Ln & ((lg & (0 - lg)) - 1) : Ln;  // up to a long one
    const char* p = buf + from + 64 * k;
    if (A4)
      n += groups<3>(p, A1, A2, A4, keep, NL, st, q + n);
    else if (A2)
      n += groups<2>(p, A1, A2, A4, keep, NL, st, q + n);
    else
      n += short_tokens<L>(p, A1, k > 0 ? ~0ull : ~1ull, keep, NL, st, q + n);
    if (keep) lastd = 64 * k + 63 - std::size_t(std::countl_zero(keep));
    if (lg) [[unlikely]] {
      stop = n > 0 ? from + lastd + 2 : from;  // past the consumed byte of the last one taken
      return n;
    }
  }
  return n;
}

}  // namespace io::tok::SUITE_TOK_NS
