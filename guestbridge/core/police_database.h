// The police system's registrations (table jb_tab) as the bridge reads them.
//
// The police database is an Access file reached through the MDBTools ODBC
// driver, which knows neither ORDER BY nor parameters. So the bridge reads
// the columns it needs from every row and filters and sorts here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/db/connection.h"
#include "guestbridge/core/settings.h"

namespace tavik {

// One row of jb_tab; texts in UTF-8.
struct PoliceCheckIn {
  std::string room;                  // fh
  std::string name;                  // xm
  std::string name_first_part;       // xm1
  std::string name_second_part;      // xm2
  std::string document_number;       // sfzh
  korvan::db::Timestamp checked_in;  // rzsj
  std::string serial;                // zklsh
  std::string address;               // zz
  std::string document_type;         // zjlx
};

// Where the previous import stopped: the check-in time as YYYYMMDDHHNNSS
// text, the same time as a date-time, and the highest serial imported at it.
struct ImportPosition {
  std::string since;
  korvan::db::Timestamp since_time;
  std::string last_serial;
};

// The ODBC connection string of the police database (driver, file path,
// password). Throws korvan::db::DbError when a value cannot be written into one
// (';', '{' or '}'). The result holds the password: never log it.
std::string PoliceConnectionString(const TavikSettings& settings);

// Opens the police database. Throws korvan::db::DbError when the file does not exist
// (some drivers would quietly create an empty one) or the driver refuses it.
std::unique_ptr<korvan::db::Connection> OpenPoliceDatabase(const TavikSettings& settings);

// Every registration in jb_tab that has a check-in time, in table order.
std::vector<PoliceCheckIn> ReadCheckIns(korvan::db::Connection& police);

// The registrations after `position`: checked in a later second than
// since_time, or in the same second as `since` with a serial above
// last_serial (compared as text). Ordered by check-in second, then serial.
std::vector<PoliceCheckIn> NewCheckIns(std::vector<PoliceCheckIn> all, const ImportPosition& position);

}  // namespace tavik
