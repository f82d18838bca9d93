#include "guestbridge/core/departure_export.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "common/text/gbk.h"
#include "guestbridge/core/date_time.h"
#include "guestbridge/core/package_file.h"
#include "guestbridge/core/package_name.h"
#include "guestbridge/core/police_package.h"

namespace tavik {
namespace {

DepartedGuest GuestOf(const korvan::db::Row& row, const korvan::db::Timestamp& departure) {
  return DepartedGuest{
      .document_number = row["jqzjhm"].AsText(),
      .name = row["jqzhwm"].AsText(),
      .sex = row["jqxibi"].AsText(),
      .room = row["jqfaha"].AsText(),
      .native_place = row["jqjigu"].AsText(),
      .departure = departure,
  };
}

struct Departure {
  korvan::db::Timestamp time;  // to the millisecond, as the marker keeps it
  std::int64_t id;
  korvan::db::Row row;
};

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

  const PackageHead head{context.settings.hotel_code, context.settings.package_serial};
  for (const Departure& departure : departures) {
    const korvan::db::Row& row = departure.row;
    std::string file_name = PackageFileName(context.settings.export_prefix, departure.time, row["JQFAHA"].AsText());
    std::optional<std::string> bytes = PackageBytes(head, GuestOf(row, departure.time));
    if (!bytes) throw std::runtime_error("the police package could not be built");

    switch (WritePackageFile(file_name, *bytes)) {
      case PackageWrite::kAlreadyExists:
        // The guest's own package without its marker: an earlier tick
        // stopped between the two. Writing it again would send the guest
        // twice once the police system has taken the first copy.
        if (!PackageFileHolds(file_name, *bytes)) {
          context.LogStamped(korvan::text::GbkToUtf8Lossy(file_name) + kPackageNameTaken);
          context.failed = true;
          return StepResult::kEndTick;
        }
        context.LogStamped(korvan::text::GbkToUtf8Lossy(file_name) + kPackageMarkerRestored);
        break;
      case PackageWrite::kFailed:
        context.LogStamped(kPackageSaveFailed);
        context.failed = true;
        return StepResult::kContinue;
      case PackageWrite::kWritten: context.LogStamped(korvan::text::GbkToUtf8Lossy(file_name) + kPackageWritten); break;
    }
    // Each marker is committed on its own, so that a tick that stops half
    // way keeps every guest it has sent.
    hotel.AppendRow("WZTavik", {{"JQDATE", korvan::db::Value(departure.time)},
                                {"JQHJID", korvan::db::Value(static_cast<long long>(departure.id))}});
  }
  return StepResult::kContinue;
}

}  // namespace tavik
