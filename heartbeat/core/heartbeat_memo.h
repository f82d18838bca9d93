// The heartbeat's memo: lines for the night auditor, newest on top.
//
// The worker never touches a window: it hands each line to the memo, which
// keeps it and tells the listener (the window, when there is one) on the
// worker's thread. Thread-safe.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pendri {

class HeartbeatMemo {
 public:
  // Called with each new line (UTF-8) on the thread that adds it.
  using Listener = std::function<void(const std::string& line)>;

  // Installs the listener and answers the lines already there (newest
  // first), both at once: each line reaches either the answer or the
  // listener, exactly once.
  std::vector<std::string> SetListener(Listener listener);
  void Add(const std::string& line);
  // Lines in display order: the newest first.
  std::vector<std::string> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;  // oldest first
  Listener listener_;
};

// "YYYY-MM-DD HH:NN:SS" of this machine's local time, the stamp the memo
// lines start with.
std::string LocalTimeStamp();

}  // namespace pendri
