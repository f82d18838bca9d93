// The cancel side of a run, shared by the run's thread and the thread that
// cancels it.
#pragma once

#include <atomic>
#include <mutex>

#include "sqltool/core/session/server_command.h"

namespace lunvar {

// The lock guards the command reference only: Cancel calls the command's
// Cancel inside it, and the run detaches the command inside it before the
// command goes, so a cancel never reaches a command that is gone. The flag is
// read by the run before each batch, before each result and after each row.
class RunControl {
 public:
  RunControl() = default;
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  // Any thread.
  void Cancel() {
    std::lock_guard<std::mutex> hold(lock_);
    cancelled_ = true;
    if (command_ != nullptr) command_->Cancel();
  }
  bool cancelled() const { return cancelled_.load(); }
  const std::atomic<bool>& flag() const { return cancelled_; }

  // The run's thread: `command` may be cancelled until Detach().
  void Attach(ServerCommand* command) {
    std::lock_guard<std::mutex> hold(lock_);
    command_ = command;
  }
  void Detach() { Attach(nullptr); }

 private:
  std::mutex lock_;
  std::atomic<bool> cancelled_{false};
  ServerCommand* command_ = nullptr;
};

}  // namespace lunvar
