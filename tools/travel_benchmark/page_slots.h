// Where a Chinese data page's fields land when the engine hands the page to
// its code-line fallback: the fallback fills the code-line column's slots,
// so a page slot is compared with the slot that carries the same field there.
#pragma once

namespace mirrit::travelbench {

// The code-line column's slot of a page slot, -1 when it has none.
int FallbackSlot(int page_slot);

}  // namespace mirrit::travelbench
