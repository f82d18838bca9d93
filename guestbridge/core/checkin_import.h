// Import: police check-ins newer than this workstation's last imported one
// are appended to the hotel table jqgasj, a group at a time.
//
// A tick that catches up after an outage spends its time on commits, so
// they are paid once per group of check-ins rather than once per check-in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "guestbridge/core/police_database.h"
#include "guestbridge/core/tick_context.h"

namespace tavik {

// The import's starting time as YYYYMMDDHHNNSS: the stored high-water mark,
// or two days before `now` when the mark is empty or not later than that.
std::string ClampImportSince(std::string_view stored, const korvan::db::Timestamp& now);

// The date-time of a YYYYMMDDHHNNSS text (seconds "00" when missing), or
// `now` when the text is no valid date-time.
korvan::db::Timestamp SinceTime(std::string_view since, const korvan::db::Timestamp& now);

// Reads this workstation's import position from jqgasj.
ImportPosition ReadImportPosition(korvan::db::Connection& hotel, const std::string& workstation,
                                  const korvan::db::Timestamp& now);

// The jqgasj name of a registration: xm, or xm1 + " " + xm2 when xm is empty.
std::string ImportedName(const PoliceCheckIn& check_in);

inline constexpr std::size_t kImportGroupSize = 100;

// The import step of a tick. A police database that cannot be opened logs
// the message and stops the timer. The new check-ins are committed in
// groups of kImportGroupSize, in check-in order; a stop asked for
// (context.stop) ends the tick between two groups.
StepResult ImportCheckIns(TickContext& context);

}  // namespace tavik
