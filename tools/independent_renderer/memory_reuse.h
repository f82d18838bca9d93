// The drawing of one document allocates several sheets of 3 to 16 MB (the
// window, its turned and blurred copies, the scan). The C library hands
// blocks that large back to the system when they are freed, and every next
// document then faults each page in anew: 20 kind-1 cards took 4.35 s on
// one core, 2.50 s with the freed blocks kept for reuse (the same bytes).
#pragma once

namespace mirrit::indep {

// Keeps freed large blocks in the process for later allocations. Call once
// before drawing many documents.
void KeepFreedSheetsForReuse();

}  // namespace mirrit::indep
