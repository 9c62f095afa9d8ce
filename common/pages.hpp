// Storage for the large arrays that a program walks at random: an uninitialised block of n
// values of T. A block of at least one huge page (2 MiB) is aligned to 2 MiB and the huge pages
// it covers whole are offered to the kernel for transparent huge pages (Linux madvise), so walks
// across it do not also miss the address translation cache on every step and the first touch
// of that memory takes one fault per 2 MiB instead of one per 4 KiB; its last part, below 2 MiB,
// stays on ordinary pages, so no block costs more than the 4 KiB pages it writes. A smaller
// block comes from the ordinary heap. When the aligned request is refused (it needs up to 2 MiB
// more address space) the block comes from the ordinary heap too; when that is refused the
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

constexpr std::size_t huge_page = std::size_t(1) << 21;

// n values of T (n >= 1), not initialised, aligned to 64 bytes at least; never returns when
// memory runs out. Costs the pages that are written, on huge pages only where the block covers
// them whole.
template <class T>
block<T> huge(std::size_t n) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 64);
  if (n > (std::size_t(-1) - huge_page) / sizeof(T)) io::out_of_memory();
  const std::size_t bytes = (n * sizeof(T) + 63) / 64 * 64;
  // aligned_alloc takes whole multiples of the alignment; the part past bytes is never written,
  // so it costs address space only.
  const std::size_t whole = (bytes + huge_page - 1) / huge_page * huge_page;
  void* p = nullptr;
  if (bytes >= huge_page && (p = std::aligned_alloc(huge_page, whole)))
    madvise(p, bytes / huge_page * huge_page, MADV_HUGEPAGE);  // advice only
  // A small block, or a refused aligned one (the alignment costs up to 2 MiB of address space
  // more, which may be what failed).
  if (!p && !(p = std::aligned_alloc(64, bytes))) io::out_of_memory();
  return block<T>(static_cast<T*>(p));
}

}  // namespace pages
