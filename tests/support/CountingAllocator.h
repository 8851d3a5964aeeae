#pragma once
// Counting replacements of the global allocator, for a test program that checks steady
// play allocates nothing. Include this in exactly one source file of that program:
// replacement allocation functions are defined once and cannot be inline.
//
// Every form is replaced (plain, array, nothrow, aligned, sized), so whatever allocates
// frees through the same malloc/free pair. A partial set mixes this allocator with the
// library's, which the address sanitizer rightly reports as a mismatch.
#include <atomic>
#include <cstdlib>
#include <new>

namespace CountingAllocator {
// Heap allocations through operator new since the program started.
inline std::atomic<long> allocations{0};

inline void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
inline void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace CountingAllocator

// The replacements stay out of line: inlined into a caller, g++ sees malloc() or free()
// paired with a new or delete expression and warns of a mismatch it cannot tell is
// deliberate.
#define COUNTING_ALLOCATOR_FN __attribute__((noinline))

COUNTING_ALLOCATOR_FN void* operator new(std::size_t n) { return CountingAllocator::AllocateOrThrow(n); }
COUNTING_ALLOCATOR_FN void* operator new[](std::size_t n) { return CountingAllocator::AllocateOrThrow(n); }
COUNTING_ALLOCATOR_FN void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountingAllocator::Allocate(n); }
COUNTING_ALLOCATOR_FN void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountingAllocator::Allocate(n); }
COUNTING_ALLOCATOR_FN void* operator new(std::size_t n, std::align_val_t a) {
  return CountingAllocator::AllocateOrThrow(n, static_cast<std::size_t>(a));
}
COUNTING_ALLOCATOR_FN void* operator new[](std::size_t n, std::align_val_t a) {
  return CountingAllocator::AllocateOrThrow(n, static_cast<std::size_t>(a));
}
COUNTING_ALLOCATOR_FN void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return CountingAllocator::Allocate(n, static_cast<std::size_t>(a));
}
COUNTING_ALLOCATOR_FN void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return CountingAllocator::Allocate(n, static_cast<std::size_t>(a));
}

COUNTING_ALLOCATOR_FN void operator delete(void* p) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete[](void* p) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete(void* p, std::size_t) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
COUNTING_ALLOCATOR_FN void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
COUNTING_ALLOCATOR_FN void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

#undef COUNTING_ALLOCATOR_FN
