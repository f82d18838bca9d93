#include "tools/independent_renderer/memory_reuse.h"

#include <malloc.h>

namespace mirrit::indep {

void KeepFreedSheetsForReuse() {
  // Blocks below 32 MB (the largest threshold the library takes; a page
  // window's sheet is 16 MB) come from the heap rather than their own
  // mappings, and the heap keeps up to 1 GB free at its top before giving
  // it back.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace mirrit::indep
