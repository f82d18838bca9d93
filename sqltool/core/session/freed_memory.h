// Handing memory freed inside the process back to the system.
#pragma once

#include <cstddef>

namespace lunvar {

// Rows read from one command's results after which closing them is worth a
// release: a driver may hold a whole result in memory until it is closed
// (the PostgreSQL driver does by default, over three times the result's
// text), and the allocator keeps what it freed resident otherwise.
inline constexpr std::size_t kRowsWorthReleasing = 10000;

// Returns the whole free pages of the process's heap to the system, so that
// a large result the driver held and freed no longer counts as resident
// beside the copy the window keeps. Takes a few milliseconds on a heap of
// hundreds of megabytes.
void ReleaseFreedMemory();

}  // namespace lunvar
