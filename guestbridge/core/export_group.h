// One group of departures: their packages go into the police drop folder
// and their markers into WZTavik in one commit.
//
// Syncing is what a tick that catches up after an outage spends its time
// on, so it is paid once per group rather than once per guest: the files of
// a group are written, synced together, renamed into place, the folder is
// synced, and only then are the group's markers committed, in one
// transaction. A crash in between leaves packages without markers; the next
// tick finds each such package in the folder and writes its marker without
// sending the guest again. Only a package the police system has already
// collected goes out a second time: at most one group of guests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "guestbridge/core/drop_folder.h"
#include "guestbridge/core/police_package.h"
#include "guestbridge/core/tick_context.h"

namespace tavik {

inline constexpr std::size_t kExportGroupSize = 100;

struct Departure {
  korvan::db::Timestamp time;  // to the millisecond, as the marker keeps it
  std::int64_t id;
  korvan::db::Row row;
};

enum class GroupEnd {
  kWhole,       // every departure of the group was sent and recorded
  kSaveFailed,  // logged; the departures from the failed one on wait for a later tick
  kNameTaken,   // logged; a file of another record has a package's name
};

// Sends `departures` (in order, at most kExportGroupSize) into `folder` and
// commits the markers of those sent; a guest whose own package is already
// there gets its marker (logged). The group stops at the first package that
// cannot be saved or whose name another file holds: the departures before it
// are still sent and recorded. Throws when a package cannot be built (after
// recording the departures before it) and on database errors.
GroupEnd ExportGroup(TickContext& context, DropFolder& folder, const PackageHead& head,
                     std::span<const Departure> departures);

}  // namespace tavik
