// Export: every guest who departed after the last marker in WZTavik becomes
// one package in the police drop folder and gets a marker of its own, a
// group of guests at a time (export_group.h).
#pragma once

#include <cstdint>

#include "guestbridge/core/tick_context.h"

namespace tavik {

// Where the previous export stopped: the departure time of the newest marker
// and the highest guest ID exported at that time.
struct ExportPosition {
  korvan::db::Timestamp since;
  std::int64_t last_id = 0;
};

// Reads the position from WZTavik; with no marker, two days before `now`
// (whole seconds).
ExportPosition ReadExportPosition(korvan::db::Connection& hotel, const korvan::db::Timestamp& now);

// The export step of a tick. Skipped when no export folder is configured.
// A departure whose own package is already in the drop folder gets its
// missing marker (logged) and the export goes on; a file of that name
// holding anything else ends the tick (logged, failed). A package that
// cannot be saved is logged and leaves no marker; export stops there so that
// the next tick tries the same guest again, and the tick goes on (failed).
// The guests before a stop keep their packages and markers. A stop asked
// for (context.stop) ends the tick between two groups.
StepResult ExportDepartures(TickContext& context);

}  // namespace tavik
