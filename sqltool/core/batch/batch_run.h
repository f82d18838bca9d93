// One run on its own thread, and the event through which a window learns
// that it has ended.
#pragma once

#include <thread>

#include "sqltool/core/batch/batch_engine.h"
#include "sqltool/core/batch/run_control.h"
#include "sqltool/core/batch/run_report.h"

namespace lunvar {

// Implemented by whoever started the run (the query window).
class RunListener {
 public:
  virtual ~RunListener() = default;
  // Called exactly once, on the run's thread, when the run has ended however
  // it ended, with everything it collected. The run's thread ends right
  // after. A window posts the report to its own thread here and finishes the
  // run there; it must not destroy the BatchRun from inside this call.
  virtual void RunEnded(RunReport report) = 0;
};

// Starts the run in its constructor. `session` and `listener` must outlive
// the BatchRun; the session is the run's alone until RunEnded has been
// called. The destructor cancels a run still going and waits for its thread.
class BatchRun {
 public:
  BatchRun(ServerSession& session, RunRequest request, RunListener& listener);
  ~BatchRun();
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  // Any thread: asks the server to stop and starts no further batch.
  void Cancel() { control_.Cancel(); }
  // Waits until the run's thread has ended.
  void Join();

 private:
  RunControl control_;
  std::thread thread_;
};

}  // namespace lunvar
