#pragma once

namespace Engine {

// Makes every thread of the process allocate from one heap. The C library otherwise gives
// each new thread a heap of its own, and what a start-up thread (sound synthesis, atlas
// painting) frees stays resident in its heap for the rest of the run, as its top is given
// back only past the trim threshold the window backend raises for the frame's buffers; in
// the shared heap the game reuses it. Call it first thing, before any thread starts.
// Does nothing where the C library has no such setting.
void ShareOneHeap();

}  // namespace Engine
