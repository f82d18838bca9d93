/*
 * Stores lines in order of arrival under one mutex and gives readers reversed copies.
 * LocalTimeStamp supplies the prefix that callers put before their text.
 */
#include "heartbeat/core/heartbeat_memo.h"

#include <cstdio>

#include "common/db/value.h"

namespace pendri {

std::vector<std::string> HeartbeatMemo::SetListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
  return std::vector<std::string>(lines_.rbegin(), lines_.rend());
}

void HeartbeatMemo::Add(const std::string& line) {
  Listener listener;
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    // Copied under the lock and called after its release, so a listener may call Lines() without
    // deadlocking. A listener replaced in between can still receive this one line.
    listener = listener_;
  }
  if (listener) listener(line);
}

std::vector<std::string> HeartbeatMemo::Lines() const {
  std::lock_guard lock(mutex_);
  return std::vector<std::string>(lines_.rbegin(), lines_.rend());
}

std::string LocalTimeStamp() {
  korvan::db::Timestamp now = korvan::db::Timestamp::Now();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  return buffer;
}

}  // namespace pendri
