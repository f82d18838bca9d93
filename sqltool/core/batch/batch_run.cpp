/*
 * Runs RunBatches on a thread of its own and hands the report to the listener.
 */
#include "sqltool/core/batch/batch_run.h"

namespace lunvar {

// thread_ must stay declared after control_, which the new thread uses at once.
BatchRun::BatchRun(ServerSession& session, RunRequest request, RunListener& listener)
    : thread_([this, &session, request = std::move(request), &listener] {
        RunReport report = RunBatches(session, request, control_);
        listener.RunEnded(std::move(report));
      }) {}

BatchRun::~BatchRun() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // destroyed from its own listener: the thread is ending anyway
    return;
  }
  control_.Cancel();
  thread_.join();
}

void BatchRun::Join() {
  // A thread cannot join itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace lunvar
