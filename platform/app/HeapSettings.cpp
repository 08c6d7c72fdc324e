// Keeps freed memory for the program's next use instead of handing it back at once.
#include "platform/app/HeapSettings.h"

#include "platform/rtl/MemoryLimit.h"

#include <malloc.h>

namespace {

// Room kept at the top of the heap when it grows or shrinks: a few pages' worth of
// buffers, so the heap's top moves only when a run needs more than ever before.
constexpr int TopPad = 64 << 20;

} // namespace

void KeepFreedHeap()
{
    // The pad is asked for with every growth of the heap, also where brk gives way to
    // mmap: under a limit of address space an allocation that fits would fail for it.
    if (!AddressSpaceLimit())
        mallopt(M_TOP_PAD, TopPad);
}
