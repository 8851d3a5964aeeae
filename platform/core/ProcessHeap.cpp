#include "platform/core/ProcessHeap.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Engine {

void ShareOneHeap() {
#ifdef __GLIBC__
  // The start-up threads allocate in bursts and are done before the first scene frame, and
  // the rasteriser's threads allocate next to nothing per frame, so one heap costs no
  // measurable time.
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace Engine
