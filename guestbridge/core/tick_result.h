// What one tick tells whoever drives the timer.
#pragma once

namespace tavik {

enum class TickResult {
  kDone,       // every step ran, or the tick ended early as planned
  kFailed,     // the tick logged a failure (no database, a package not saved); the next tick retries
  kStopTimer,  // no further tick may run until the program is restarted
};

}  // namespace tavik
