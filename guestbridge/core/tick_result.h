// What one tick tells whoever drives the timer.
#pragma once

namespace korvan::guestbridge {

enum class TickResult {
  kDone,       // every step ran, or the tick ended early as planned
  kStopTimer,  // no further tick may run until the program is restarted
};

}  // namespace korvan::guestbridge
