/*
 * Keeps the process-wide heartbeat in a function-local static, whose destructor runs at normal
 * process exit. Start sets its mark before it builds the worker and the window, so a nested call
 * made during window creation gets false.
 */
#include "heartbeat/core/pendri_session.h"

#include <cstdio>

#include "common/host/host_folder.h"

namespace pendri {

PendriSession& PendriSession::Instance() {
  static PendriSession session;
  return session;
}

// The memo exists before any worker does, so it can be read before Start.
PendriSession::PendriSession() : memo_(std::make_shared<HeartbeatMemo>()) {}

PendriSession::~PendriSession() {
  if (worker_) {
    worker_->RequestStop();
    // Give a worker in the middle of a row a moment to free its connection
    // before the process goes.
    worker_->WaitEnded(std::chrono::milliseconds(1000));
  }
}

bool PendriSession::Start(const std::function<bool(PendriSession&)>& create_window,
                          std::chrono::milliseconds interval) {
  if (started_) return false;
  try {
    started_ = true;
    worker_ = std::make_unique<HeartbeatWorker>(korvan::host::HostFolder() / "KORVAN.udl", memo_, interval);
    if (create_window) create_window(*this);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void PendriSession::Close() {
  if (worker_) worker_->RequestStop();
  // Repeated calls still pass the stop on, but the host is asked to quit once. The mark is set
  // before the handler runs, so a handler that leads back into Close returns here.
  if (quit_requested_) return;
  quit_requested_ = true;
  if (quit_handler_) {
    quit_handler_();
  } else {
    std::fprintf(stderr, "Pendri: heartbeat closed; the host application is asked to quit\n");
  }
}

}  // namespace pendri
