// The one heartbeat a process runs, as the RunPendri export starts it.
//
// The first Start() creates the worker (and, inside a Qt application on its
// own thread, the hidden window); later calls answer false while it exists.
// Close() does what closing the window does: it stops the worker at once and
// asks the host to quit. Without a window the request to quit is only
// recorded and reported on stderr: a host without a Qt event loop decides
// itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "heartbeat/core/heartbeat_memo.h"
#include "heartbeat/core/heartbeat_worker.h"

namespace pendri {

class PendriSession {
 public:
  // The process-wide session.
  static PendriSession& Instance();

  // Starts the heartbeat; false when it was started before or cannot start.
  // `create_window`, when given, may create the window for this session (it
  // answers whether it did; without one the session runs headless).
  bool Start(const std::function<bool(PendriSession&)>& create_window = {},
             std::chrono::milliseconds interval = HeartbeatWorker::kInterval);
  // What asks the host to quit once the heartbeat is closed; the window
  // installs the Qt application's quit here.
  void SetQuitHandler(std::function<void()> handler) { quit_handler_ = std::move(handler); }
  // Stops the heartbeat (never waits for the worker) and asks the host to quit.
  void Close();

  bool Started() const { return started_; }
  bool QuitRequested() const { return quit_requested_; }
  const std::shared_ptr<HeartbeatMemo>& memo() const { return memo_; }
  HeartbeatWorker* worker() const { return worker_.get(); }

  ~PendriSession();

 private:
  PendriSession();
  bool started_ = false;
  bool quit_requested_ = false;
  std::shared_ptr<HeartbeatMemo> memo_;
  std::unique_ptr<HeartbeatWorker> worker_;
  std::function<void()> quit_handler_;
};

}  // namespace pendri
