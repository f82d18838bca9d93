// The bridge: one tick connects to the hotel database, exports departures
// and imports police check-ins, in that order.
//
// A Bridge is used from one thread at a time (the window runs its ticks on a
// worker thread, one after the other). RunTick() throws (korvan::db::DbError,
// std::exception) for any failure other than the ones it logs itself, and
// answers kFailed after a failure it logged; the caller reports a thrown
// failure and the next tick starts afresh.
#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "guestbridge/core/tick_context.h"
#include "guestbridge/core/tick_result.h"

namespace tavik {

class Bridge {
 public:
  // `log` receives each log line; `now` is the local clock (LocalNow when
  // empty).
  Bridge(TavikSettings settings, std::string workstation, LogSink log, std::function<korvan::db::Timestamp()> now = {});
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // `stop` asks the tick to end early: it ends between two groups of
  // departures or check-ins, with every group before committed, and
  // answers kDone.
  TickResult RunTick(std::stop_token stop = {});

  const TavikSettings& settings() const { return context_.settings; }

 private:
  TickContext context_;
};

// The connect step: reopens the hotel database through the data-link file;
// on failure logs the message, the reason on the line after it, and ends
// the tick.
StepResult ConnectHotelDatabase(TickContext& context);

}  // namespace tavik
