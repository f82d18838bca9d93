/*
 * Refuses a nested call by a flag, which a local destructor clears even when the tick throws.
 */
#include "guestbridge/core/tick_runner.h"

namespace tavik {

bool TickRunner::Run(const std::function<void()>& tick) {
  if (running_) return false;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{running_};
  running_ = true;
  tick();
  return true;
}

}  // namespace tavik
