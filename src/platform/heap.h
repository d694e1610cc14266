// heap.h - the two heap allocations: object memory and plain text memory.
#ifndef FUSEMILL_PLATFORM_HEAP_H
#define FUSEMILL_PLATFORM_HEAP_H

#include <cstddef>

// Standard containers of the platform layer (the file streams' buffers and
// texts) come here too, through HeapAllocator in platform/heap_allocator.h.

/// Memory for objects and list nodes. When the request can't be met it calls
/// the installed new handler (std::set_new_handler) and tries again; without
/// a handler it returns null.
void* object_alloc(std::size_t size);
void object_free(void* block);

/// Memory for copies of texts: null on failure, no handler, no message.
void* plain_alloc(std::size_t size);
void plain_free(void* block);

/// Calls the installed new handler; when there is none or it returns, ends
/// the process through out_of_memory (platform/process.h). For callers that
/// can't go on without the memory they asked for.
[[noreturn]] void heap_exhausted();

#ifdef FUSEMILL_TEST_HOOKS
/// Test hook, only in builds for tests and fuzz targets: after `successes`
/// more allocations of either kind succeed, every following one fails until
/// the hook is reset with a negative count.
void heap_fail_after(long successes);
#endif

#endif
