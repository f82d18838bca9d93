#include "guestbridge/core/departure_export.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "guestbridge/core/date_time.h"
#include "guestbridge/core/export_group.h"

namespace tavik {
namespace {

// The departures after `position`, at millisecond precision on both sides:
// a departure column may keep finer times (PostgreSQL timestamp, SQL Server
// datetime2) than the marker and the package name do, and comparing the
// finer time with the marker would select a departure already sent on every
// later tick. Within one millisecond departures go in ID order, so that the
// marker of the last one sent is also the highest ID at that time.
std::vector<Departure> DeparturesAfter(korvan::db::Connection& hotel, const ExportPosition& position) {
  korvan::db::Rows rows = hotel.Query(
      "select * from JQZDHJ where (jqtfbz='2' or jqtfbz='1') and "
      "(JQLIQI>=? or (JQLIQI>=? and ID>?)) order by JQLIQI, ID",
      {korvan::db::Value(AddMilliseconds(position.since, 1)), korvan::db::Value(position.since),
       korvan::db::Value(position.last_id)});
  std::vector<Departure> departures;
  departures.reserve(rows.size());
  for (korvan::db::Row& row : rows) {
    std::optional<korvan::db::Timestamp> time = row["JQLIQI"].AsTimestamp();
    if (!time) throw std::runtime_error("JQZDHJ: departure time is not a date-time");
    std::int64_t id = row["ID"].AsInt();
    departures.push_back(Departure{.time = *time, .id = id, .row = std::move(row)});
  }
  std::stable_sort(departures.begin(), departures.end(), [](const Departure& a, const Departure& b) {
    return std::tie(a.time, a.id) < std::tie(b.time, b.id);
  });
  return departures;
}

}  // namespace

ExportPosition ReadExportPosition(korvan::db::Connection& hotel, const korvan::db::Timestamp& now) {
  ExportPosition position;
  korvan::db::Rows newest = hotel.Query("select max(JQDATE) JQDATE from WZTavik");
  std::optional<korvan::db::Timestamp> marker;
  if (!newest.empty()) marker = newest.front()["JQDATE"].AsTimestamp();
  if (marker) {
    position.since = *marker;
  } else {
    position.since = AddDays(now, -2);
    position.since.millisecond = 0;
  }
  // Bound as a typed date-time with its milliseconds: a text without them
  // would never equal the stored time, and that guest would go out again on
  // every tick.
  korvan::db::Rows ids =
      hotel.Query("select max(jqhjid) jqhjid from WZTavik where JQDATE=?", {korvan::db::Value(position.since)});
  if (!ids.empty()) position.last_id = ids.front()["jqhjid"].AsInt();
  return position;
}

StepResult ExportDepartures(TickContext& context) {
  if (context.settings.export_prefix.empty()) return StepResult::kContinue;
  korvan::db::Connection& hotel = *context.hotel;
  ExportPosition position = ReadExportPosition(hotel, context.now());
  std::vector<Departure> departures = DeparturesAfter(hotel, position);
  if (departures.empty()) return StepResult::kContinue;

  // The prefix ends with the folder's separator, or it also holds the start
  // of every file name; room numbers never hold a separator.
  const std::filesystem::path folder_path = std::filesystem::path(context.settings.export_prefix + "LGY").parent_path();
  const PackageHead head{context.settings.hotel_code, context.settings.package_serial};
  const std::span<const Departure> all(departures);
  for (std::size_t first = 0; first < all.size(); first += kExportGroupSize) {
    // Closing: the groups before are sent and recorded; the rest waits for
    // the next start.
    if (context.StopRequested()) return StepResult::kEndTick;
    DropFolder folder(folder_path);
    if (!folder) {
      context.LogStamped(kPackageSaveFailed);
      context.failed = true;
      return StepResult::kContinue;
    }
    switch (ExportGroup(context, folder, head, all.subspan(first, std::min(kExportGroupSize, all.size() - first)))) {
      case GroupEnd::kWhole: break;
      // The departures from the failed one on wait for the next tick; the
      // import still runs.
      case GroupEnd::kSaveFailed: return StepResult::kContinue;
      case GroupEnd::kNameTaken: return StepResult::kEndTick;
    }
  }
  return StepResult::kContinue;
}

}  // namespace tavik
