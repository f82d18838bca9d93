/*
 * Runs a tick as a fixed table of steps sharing one TickContext: the connect step fills in the
 * hotel connection that export and import then use without a check, so it must come first. Each
 * step's StepResult decides whether the loop goes on, ends the tick or stops the timer. The
 * context's failed flag carries a logged failure across steps into the TickResult.
 */
#include "guestbridge/core/bridge.h"

#include "common/db/data_link.h"
#include "guestbridge/core/checkin_import.h"
#include "guestbridge/core/date_time.h"
#include "guestbridge/core/departure_export.h"
#include "guestbridge/core/failure_reason.h"
#include "guestbridge/core/hotel_journal.h"

namespace tavik {
namespace {

struct TickStep {
  const char* name;
  StepResult (*run)(TickContext&);
};

// The steps of one tick, in order.
constexpr TickStep kTickSteps[] = {
    {.name = "connect", .run = ConnectHotelDatabase},
    {.name = "export", .run = ExportDepartures},
    {.name = "import", .run = ImportCheckIns},
};

}  // namespace

void TickContext::LogStamped(std::string_view text) const { Log(StampedLine(now(), text)); }

StepResult ConnectHotelDatabase(TickContext& context) {
  // Drops the previous tick's connection first, so a failed open leaves null here, not the old
  // connection.
  context.hotel.reset();
  try {
    context.hotel = korvan::db::OpenHotelDatabase(context.settings.data_link);
    UseWriteAheadLog(*context.hotel);
  } catch (const korvan::db::DbError& error) {
    // The message names the data-link file whatever went wrong; the reason
    // tells a missing file from a server that does not answer.
    context.LogStamped(std::string(kHotelConnectFailed) + "\n" +
                       FailureReason(error.what(), {korvan::db::HotelDatabasePassword()}));
    context.failed = true;
    return StepResult::kEndTick;
  }
  return StepResult::kContinue;
}

// An empty `now` becomes LocalNow, so steps can call context.now() unchecked.
Bridge::Bridge(TavikSettings settings, std::string workstation, LogSink log, std::function<korvan::db::Timestamp()> now)
    : context_{.settings = std::move(settings),
               .workstation = std::move(workstation),
               .log = std::move(log),
               .now = now ? std::move(now) : std::function<korvan::db::Timestamp()>(LocalNow),
               .hotel = nullptr} {}

TickResult Bridge::RunTick(std::stop_token stop) {
  // The context outlives the tick; without this reset a logged failure would carry over into later
  // ticks.
  context_.failed = false;
  context_.stop = std::move(stop);
  for (const TickStep& step : kTickSteps) {
    if (context_.StopRequested()) break;
    switch (step.run(context_)) {
      case StepResult::kContinue: continue;
      case StepResult::kEndTick: return context_.failed ? TickResult::kFailed : TickResult::kDone;
      case StepResult::kStopTimer: return TickResult::kStopTimer;
    }
  }
  // An export that cannot save a package sets failed yet returns kContinue, so reaching the end
  // does not imply kDone.
  return context_.failed ? TickResult::kFailed : TickResult::kDone;
}

}  // namespace tavik
