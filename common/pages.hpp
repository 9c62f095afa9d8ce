// Storage for the large arrays that a program walks at random: an uninitialised block of n
// values of T, aligned to 2 MiB and offered to the kernel for transparent huge pages (Linux
// madvise), so walks across it do not also miss the address translation cache on every step
// and the first touch of its memory takes one fault per 2 MiB instead of one per 4 KiB. Its
// pages are paid for only when written. When the aligned request is refused (it needs up to
// 2 MiB more address space) the block comes from ordinary pages; when that is refused too the
// program ends as out of memory (common/output.hpp). Checked through the programs that use it.
#pragma once
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "common/output.hpp"

namespace pages {

struct release {
  void operator()(void* p) const { std::free(p); }
};

template <class T>
using block = std::unique_ptr<T[], release>;

// A block of bytes (a multiple of align, a power of two) from ordinary pages, for a refused
// huge-page request; never returns when that is refused too.
[[gnu::cold, gnu::noinline]] inline void* ordinary(std::size_t bytes, std::size_t align) {
  if (void* p = std::aligned_alloc(align, bytes)) return p;
  io::out_of_memory();
}

// n values of T (n >= 1), not initialised; never returns when memory runs out.
template <class T>
block<T> huge(std::size_t n) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= (std::size_t(1) << 21));
  constexpr std::size_t page = std::size_t(1) << 21;
  if (n > (std::size_t(-1) - page) / sizeof(T)) io::out_of_memory();
  const std::size_t bytes = (n * sizeof(T) + page - 1) / page * page;
  void* p = std::aligned_alloc(page, bytes);
  if (p)
    madvise(p, bytes, MADV_HUGEPAGE);  // advice only: without huge pages the block still works
  else  // the alignment costs up to 2 MiB of address space more, which may be what failed
    p = ordinary(bytes, std::max(alignof(T), alignof(std::max_align_t)));
  return block<T>(static_cast<T*>(p));
}

}  // namespace pages
