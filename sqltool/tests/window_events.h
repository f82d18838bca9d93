// A stand-in for the query window: records status texts and waits for the
// end of a run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "sqltool/core/batch/query_runner.h"

namespace lunvar::testing {

class WindowEvents : public QueryRunnerEvents {
 public:
  void StatusChanged(const std::string& text) override { statuses.push_back(text); }
  void RunEnded() override {
    std::lock_guard<std::mutex> hold(lock_);
    ended_ = true;
    ended_cv_.notify_all();
  }
  // True when the run ended within `timeout`; arms for the next run.
  bool WaitEnded(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock_);
    bool ended = ended_cv_.wait_for(hold, timeout, [&] { return ended_; });
    ended_ = false;
    return ended;
  }

  std::vector<std::string> statuses;

 private:
  std::mutex lock_;
  std::condition_variable ended_cv_;
  bool ended_ = false;
};

// Runs `script` as the window does and answers what it shows.
inline FinishedRun RunInWindow(QueryRunner& runner, WindowEvents& events, const std::string& script,
                               bool parse_only = false) {
  bool started = parse_only ? runner.Parse(script, "") : runner.Execute(script, "");
  if (!started) return FinishedRun{};
  if (!events.WaitEnded(std::chrono::seconds(60))) return FinishedRun{};
  return runner.FinishRun();
}

}  // namespace lunvar::testing
