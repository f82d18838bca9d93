// A thread of its own on which the bridge's ticks run, one at a time, so
// that the window keeps answering while a tick works through a backlog.
//
// Start() hands a job to the thread unless one is still running; the job
// gets a stop token that RequestStop() sets, and ends at a point of its
// choosing. The destructor asks the running job to stop and waits for it:
// a job is never cut off.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tavik {

class TickWorker {
 public:
  using Job = std::function<void(std::stop_token)>;

  TickWorker();
  ~TickWorker();
  TickWorker(const TickWorker&) = delete;
  TickWorker& operator=(const TickWorker&) = delete;

  // Runs `job` on the worker thread; false (and `job` dropped) while a job
  // is running or after RequestStop. The job must not throw.
  bool Start(Job job);
  // True from a successful Start until its job has returned.
  bool busy() const;
  // Sets the running job's stop token; no job starts after this.
  void RequestStop();
  // Blocks until no job is running.
  void Wait();

 private:
  void Loop(std::stop_token thread_stop);

  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  Job job_;                  // handed over, not yet taken by the thread
  bool busy_ = false;        // a job is handed over or running
  bool stopping_ = false;    // RequestStop was called
  std::stop_source job_stop_;
  std::jthread thread_;      // last: started once the rest is in place
};

}  // namespace tavik
