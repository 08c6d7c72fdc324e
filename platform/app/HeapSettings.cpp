// Keeps freed memory for the program's next use instead of handing it back at once.
#include "platform/app/HeapSettings.h"

#include <malloc.h>

namespace {

// Room kept at the top of the heap when it grows or shrinks: a few pages' worth of
// buffers, so the heap's top moves only when a run needs more than ever before.
constexpr int TopPad = 64 << 20;

} // namespace

void KeepFreedHeap() { mallopt(M_TOP_PAD, TopPad); }
