// What one tick tells whoever drives the timer.
#pragma once

namespace tavik {

enum class TickResult {
  kDone,       // every step ran, or the tick ended early as planned
  kStopTimer,  // no further tick may run until the program is restarted
};

}  // namespace tavik
