#include "guestbridge/core/departure_export.h"

#include <stdexcept>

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

  // Departures at the same time are taken in ID order, so that the marker of
  // the last one written is also the highest ID at that time.
  korvan::db::Rows departures = hotel.Query(
      "select * from JQZDHJ where (jqtfbz='2' or jqtfbz='1') and "
      "(JQLIQI>? or (JQLIQI=? and ID>?)) order by JQLIQI, ID",
      {korvan::db::Value(position.since), korvan::db::Value(position.since), korvan::db::Value(position.last_id)});

  const PackageHead head{context.settings.hotel_code, context.settings.package_serial};
  for (const korvan::db::Row& row : departures) {
    std::optional<korvan::db::Timestamp> departure = row["JQLIQI"].AsTimestamp();
    if (!departure) throw std::runtime_error("JQZDHJ: departure time is not a date-time");
    std::string file_name =
        PackageFileName(context.settings.export_prefix, *departure, row["JQFAHA"].AsText());
    if (PackageFileExists(file_name)) return StepResult::kEndTick;

    std::optional<std::string> bytes = PackageBytes(head, GuestOf(row, *departure));
    if (!bytes) throw std::runtime_error("the police package could not be built");

    switch (WritePackageFile(file_name, *bytes)) {
      case PackageWrite::kAlreadyExists:
        return StepResult::kEndTick;
      case PackageWrite::kFailed:
        context.LogStamped(kPackageSaveFailed);
        return StepResult::kContinue;
      case PackageWrite::kWritten:
        context.LogStamped(korvan::text::GbkToUtf8Lossy(file_name) + kPackageWritten);
        break;
    }
    hotel.AppendRow("WZTavik", {{"JQDATE", korvan::db::Value(*departure)},
                                {"JQHJID", korvan::db::Value(static_cast<long long>(row["ID"].AsInt()))}});
  }
  return StepResult::kContinue;
}

}  // namespace tavik
