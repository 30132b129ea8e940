// The C++ core's memory inside a PostgreSQL backend: every operator new of
// the module (its own code and, linked in statically, libstdc++'s) takes
// palloc'd memory of one memory context, so that a backend's coding shows
// in pg_backend_memory_contexts, counts against the server's limits and
// fails as PostgreSQL fails an allocation. The context is a child of
// TopMemoryContext, since the core keeps a thread's scratch from call to
// call. A failed allocation throws std::bad_alloc, never PostgreSQL's
// longjmp, which would cross C++ frames: the C interface catches it and
// returns QORVANE_OUT_OF_MEMORY, which the module raises as an ERROR.
//
// The definitions are built into a static library of their own, whose
// symbols the module's --exclude-libs keeps out of its exports: they serve
// this module alone, never the server or another library it loads.
extern "C" {
#include "postgres.h"

#include "utils/memutils.h"
}

#include <cstddef>
#include <new>

namespace {

MemoryContext WorkContext() {
  static MemoryContext context = nullptr;
  if (context == nullptr)
    context = AllocSetContextCreate(TopMemoryContext, "qorvane_pinyin",
                                    ALLOCSET_DEFAULT_SIZES);
  return context;
}

void* Allocate(std::size_t size) {
  if (size == 0)
    size = 1;
  void* block = AllocHugeSizeIsValid(size)
                    ? MemoryContextAllocExtended(WorkContext(), size,
                                                 MCXT_ALLOC_HUGE |
                                                     MCXT_ALLOC_NO_OOM)
                    : nullptr;
  if (block == nullptr)
    throw std::bad_alloc();
  return block;
}

void Free(void* block) noexcept {
  if (block != nullptr)
    pfree(block);
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size,
                                  const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size,
                                    const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept {
  Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Free(block);
}
void operator delete(void* block,
                                    const std::nothrow_t&) noexcept {
  Free(block);
}
void operator delete[](void* block,
                                      const std::nothrow_t&) noexcept {
  Free(block);
}
