// wrap: two's-complement arithmetic modulo 2^64 on signed 64-bit values, done in unsigned 64-bit
// so that a result outside the signed range wraps instead of being undefined. The one home of
// the wrapping helpers that the typed-item and range-triangle headers use. O(1) each.
#pragma once
#include <cstdint>

namespace wrap {

// a + b, a - b and a * b modulo 2^64, as signed values (the conversion back is modular in C++20).
constexpr std::int64_t add(std::int64_t a, std::int64_t b) {
  return std::int64_t(std::uint64_t(a) + std::uint64_t(b));
}
constexpr std::int64_t sub(std::int64_t a, std::int64_t b) {
  return std::int64_t(std::uint64_t(a) - std::uint64_t(b));
}
constexpr std::int64_t mul(std::int64_t a, std::int64_t b) {
  return std::int64_t(std::uint64_t(a) * std::uint64_t(b));
}

}  // namespace wrap
