/*
 * Runs jobs one after another on a single thread. Start leaves a job in job_ under mutex_, and
 * Loop takes it out and calls it with the lock released. changed_ wakes both Loop and Wait, so it
 * is signalled after a hand-over and after a finish. The destructor waits for the job before it
 * stops the thread.
 */
#include "guestbridge/core/tick_worker.h"

#include <utility>

namespace tavik {

TickWorker::TickWorker() : thread_([this](std::stop_token stop) { Loop(std::move(stop)); }) {}

TickWorker::~TickWorker() {
  RequestStop();
  Wait();
  thread_.request_stop();
  changed_.notify_all();
  // The jthread joins as it is destroyed.
}

bool TickWorker::Start(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (busy_ || stopping_ || !job) return false;
    job_ = std::move(job);
    busy_ = true;
    job_stop_ = std::stop_source();
  }
  changed_.notify_all();
  return true;
}

bool TickWorker::busy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

void TickWorker::RequestStop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  job_stop_.request_stop();
}

void TickWorker::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
}

void TickWorker::Loop(std::stop_token thread_stop) {
  for (;;) {
    Job job;
    std::stop_token job_stop;
    {
      std::unique_lock lock(mutex_);
      if (!changed_.wait(lock, thread_stop, [this] { return static_cast<bool>(job_); })) return;
      job = std::move(job_);
      job_ = nullptr;
      job_stop = job_stop_.get_token();
    }
    // The lock is not held here, so busy and RequestStop answer while the job runs.
    job(job_stop);
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    changed_.notify_all();
  }
}

}  // namespace tavik
