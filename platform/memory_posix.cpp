// The program's allocation functions. A run that reads a large response
// file touches tens of megabytes once each, and with 4 KiB pages most of
// its time would go into page faults: large blocks ask for transparent huge
// pages before anything is written to them. Everything else is as the
// library's own: malloc and free underneath.
//
// Sanitizer builds keep their runtime's allocation functions.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define JWTMINT_OWN_ALLOCATOR 0
#endif
#endif
#if !defined(JWTMINT_OWN_ALLOCATOR) && defined(__SANITIZE_ADDRESS__)
#define JWTMINT_OWN_ALLOCATOR 0
#endif
#if !defined(JWTMINT_OWN_ALLOCATOR)
#define JWTMINT_OWN_ALLOCATOR 1
#endif

#if JWTMINT_OWN_ALLOCATOR

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Advice for the whole huge pages inside the block; a failure only means
// small pages.
void AdviseHugePages(void* block, std::size_t size) {
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (first < last) {
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
}

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (size >= 2 * kHugePage) AdviseHugePages(block, size);
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#endif
