// What one tick of the bridge works with. The Bridge owns it between ticks;
// each step of the tick reads and updates it.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "common/db/connection.h"
#include "guestbridge/core/log_text.h"
#include "guestbridge/core/settings.h"

namespace tavik {

struct TickContext {
  TavikSettings settings;
  std::string workstation;  // the computer name, the key of this workstation's imports
  LogSink log;
  // The local clock; tests may replace it.
  std::function<korvan::db::Timestamp()> now;
  // The hotel database, reopened at the start of every tick and left open
  // until the next one.
  std::unique_ptr<korvan::db::Connection> hotel;
  // Set by a step that logged a failure; cleared when a tick starts.
  bool failed = false;
  // Asked to stop (the program is closing): a step ends at the next point
  // where everything done so far is committed, never in the middle of a
  // group.
  std::stop_token stop{};

  bool StopRequested() const { return stop.stop_requested(); }

  void Log(const std::string& line) const {
    if (log) log(line);
  }
  void LogStamped(std::string_view text) const;
};

// What a step tells the tick.
enum class StepResult {
  kContinue,   // go on with the next step
  kEndTick,    // the tick ends here; the next one starts as usual
  kStopTimer,  // the tick ends and no further tick may run
};

}  // namespace tavik
