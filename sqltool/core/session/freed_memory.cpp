/*
 * Trims the heap under glibc; elsewhere the call does nothing.
 */
#include "sqltool/core/session/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lunvar {

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace lunvar
