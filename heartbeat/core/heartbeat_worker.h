// The heartbeat worker: one thread with its own hotel-database connection
// that appends the server time and the workstation key to CSYSJD at a fixed
// interval until it is told to stop.
//
// Stopping is immediate: the worker waits on a condition, not in a sleep, and
// writes no row once a stop has been requested. RequestStop() never blocks,
// so a window closing inside a host cannot hang on a worker that is stuck in
// a slow database call; the worker then frees its connection itself when the
// call returns. The worker's state outlives this object if it must.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "heartbeat/core/heartbeat_memo.h"

namespace pendri {

// What one memo line says when the hotel database cannot be reached.
extern const char* const kConnectFailedText;
// What one memo line says when a heartbeat row cannot be written.
extern const char* const kWriteFailedText;

class HeartbeatWorker {
 public:
  static constexpr std::chrono::milliseconds kInterval{2000};

  // Starts the worker at once. `udl_path` is the data-link file of the hotel
  // database; lines go to `memo`, which must outlive the worker thread (it
  // is shared for that reason).
  HeartbeatWorker(std::filesystem::path udl_path, std::shared_ptr<HeartbeatMemo> memo,
                  std::chrono::milliseconds interval = kInterval);
  // Requests a stop and does not wait (see above): a worker that has ended
  // is joined, one still inside a database call is left to finish alone.
  ~HeartbeatWorker();
  HeartbeatWorker(const HeartbeatWorker&) = delete;
  HeartbeatWorker& operator=(const HeartbeatWorker&) = delete;

  void RequestStop();
  // Waits until the worker has ended (stopped, or failed); false on timeout.
  bool WaitEnded(std::chrono::milliseconds timeout) const;
  bool Ended() const;
  // Rows written so far.
  long long RowsWritten() const;

  // Shared by this object and the worker thread; defined in the source.
  struct State;

 private:
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace pendri
