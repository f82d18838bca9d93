/*
 * Reads the police registrations and picks those an import has yet to take. The connection is
 * opened from checked settings, ReadCheckIns copies the dated rows into plain records, and
 * NewCheckIns filters and sorts them in memory. That last step touches no database, and its result
 * follows the same key as the import position: whole second, then serial.
 */
#include "guestbridge/core/police_database.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "guestbridge/core/date_time.h"

namespace tavik {
namespace {

// A ';' would end the value and let the rest be read as another key; braces quote values in ODBC
// strings.
bool FitsConnectionString(const std::string& value) { return value.find_first_of(";{}") == std::string::npos; }

Timestamp WholeSecond(Timestamp t) {
  t.millisecond = 0;
  return t;
}

}  // namespace

std::string PoliceConnectionString(const TavikSettings& settings) {
  for (const std::string* value : {&settings.police_driver, &settings.police_path, &settings.police_password}) {
    if (!FitsConnectionString(*value)) {
      throw korvan::db::DbError("police database setting holds ';', '{' or '}'");
    }
  }
  return "Driver={" + settings.police_driver + "};Database=" + settings.police_path +
         ";UID=Admin;PWD=" + settings.police_password + ";";
}

std::unique_ptr<korvan::db::Connection> OpenPoliceDatabase(const TavikSettings& settings) {
  std::error_code error;
  // With the error code, a path that cannot be examined counts as no file instead of throwing a
  // filesystem error.
  if (settings.police_path.empty() || !std::filesystem::is_regular_file(settings.police_path, error)) {
    throw korvan::db::DbError("police database file not found");
  }
  return korvan::db::Connection::Open(PoliceConnectionString(settings));
}

std::vector<PoliceCheckIn> ReadCheckIns(korvan::db::Connection& police) {
  korvan::db::Rows rows = police.Query("select fh, xm, xm1, xm2, sfzh, rzsj, zklsh, zz, zjlx from jb_tab");
  std::vector<PoliceCheckIn> result;
  result.reserve(rows.size());
  for (const korvan::db::Row& row : rows) {
    std::optional<korvan::db::Timestamp> checked_in = row["rzsj"].AsTimestamp();
    if (!checked_in) continue;  // no time: never newer than anything
    result.push_back(PoliceCheckIn{
        .room = row["fh"].AsText(),
        .name = row["xm"].AsText(),
        .name_first_part = row["xm1"].AsText(),
        .name_second_part = row["xm2"].AsText(),
        .document_number = row["sfzh"].AsText(),
        .checked_in = *checked_in,
        .serial = row["zklsh"].AsText(),
        .address = row["zz"].AsText(),
        .document_type = row["zjlx"].AsText(),
    });
  }
  return result;
}

std::vector<PoliceCheckIn> NewCheckIns(std::vector<PoliceCheckIn> all, const ImportPosition& position) {
  // The position keeps whole seconds (jqgasj's YYYYMMDDHHNNSS) and the
  // serial; selection and order use that same key, so that a tick stopped
  // after any check-in resumes right after it even where a police database
  // keeps fractions of a second.
  std::erase_if(all, [&](const PoliceCheckIn& c) {
    // With the position at 10:15:00 and serial "0007", a row at 10:15:00.480 is not later once cut
    // to its second; it stays only with a serial such as "0008".
    bool later = WholeSecond(c.checked_in) > position.since_time;
    // This relies on since and since_time naming the same second. Serials compare as text, so "9"
    // is above "10".
    bool same_second_newer = FormatCompact(c.checked_in) == position.since && c.serial > position.last_serial;
    return !(later || same_second_newer);
  });
  // Rows equal in both second and serial keep their table order.
  std::stable_sort(all.begin(), all.end(), [](const PoliceCheckIn& a, const PoliceCheckIn& b) {
    Timestamp a_second = WholeSecond(a.checked_in), b_second = WholeSecond(b.checked_in);
    if (a_second != b_second) return a_second < b_second;
    return a.serial < b.serial;
  });
  return all;
}

}  // namespace tavik
