// Keeps freed memory for the program's next use instead of handing it back at once.
#pragma once

// Keeps memory that a program frees for its next use instead of handing it back to the
// system at once. A report writes page after page, each allocating and freeing the same
// buffers (the PDF writer's compressor among them); returning them after every page and
// faulting them back in on the next one costs as much as the writing itself. Memory
// that was never touched stays out of the resident set, so the peak does not grow.
// Called once at start-up, before the first allocation worth keeping.
void KeepFreedHeap();
