// heap_allocator.h - a standard allocator over the object allocation, and
// the arrays, texts and string buffers that take their storage from it.
#ifndef FUSEMILL_PLATFORM_HEAP_ALLOCATOR_H
#define FUSEMILL_PLATFORM_HEAP_ALLOCATOR_H

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "platform/heap.h"

/// Hands standard containers memory from `object_alloc`, so that the
/// allocation test hook reaches them and a failure ends the run through
/// `heap_exhausted`: it never returns null and never throws.
template <class T>
class HeapAllocator {
 public:
  using value_type = T;

  HeapAllocator() = default;
  template <class U>
  HeapAllocator(const HeapAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) heap_exhausted();
    void* block = object_alloc(count * sizeof(T));
    if (!block) heap_exhausted();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) { object_free(block); }

  template <class U>
  bool operator==(const HeapAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const HeapAllocator<U>&) const { return false; }
};

/// An array whose storage comes from the object allocation.
template <class T>
using HeapArray = std::vector<T, HeapAllocator<T>>;
/// A byte text whose storage comes from the object allocation.
using HeapString = std::basic_string<char, std::char_traits<char>, HeapAllocator<char>>;
/// String buffers over that storage, for the file streams.
using HeapStringBuf = std::basic_stringbuf<char, std::char_traits<char>, HeapAllocator<char>>;
using HeapInputStringStream =
    std::basic_istringstream<char, std::char_traits<char>, HeapAllocator<char>>;

#endif
