// Lets one tick run at a time. A timer keeps firing while a tick shows a
// modal error box; the nested event loop must not start a second tick on
// top of the first.
#pragma once

#include <functional>

namespace tavik {

class TickRunner {
 public:
  // Runs `tick` unless a tick is already running; answers whether it ran.
  // Exceptions from `tick` pass through and end the running state.
  bool Run(const std::function<void()>& tick);
  bool running() const { return running_; }

 private:
  bool running_ = false;
};

}  // namespace tavik
