/*
 * Collects the diagnostic records of an ODBC handle and derives a call's outcome from them and its
 * return code. OutcomeOf reads nothing after plain success or no data, keeps the records of a
 * success with information, and otherwise looks for a cancel before asking whether the connection
 * is dead. ODBC discards a handle's records when another function is called on it, so the outcome
 * must be taken right after the call it describes.
 */
#include "sqltool/core/session/odbc_records.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <cstdint>

#include "common/db/wide_text.h"
#include "sqltool/core/session/odbc_mapping.h"

namespace lunvar {
namespace {

using korvan::db::internal::FromWide;

// Diagnostic fields of SQL Server drivers (FreeTDS has them too).
constexpr SQLSMALLINT kDiagSsMsgState = -1150;
constexpr SQLSMALLINT kDiagSsSeverity = -1151;
constexpr SQLSMALLINT kDiagSsProcName = -1153;
constexpr SQLSMALLINT kDiagSsLine = -1154;

// A batch that prints in a loop leaves one record per PRINT: read every
// record the driver can number, not just the first few.
constexpr SQLSMALLINT kMaxRecords = 32767;
constexpr SQLSMALLINT kMessageUnits = 2048;

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// An integer field; drivers write 2 or 4 bytes, so the buffer starts zeroed
// and only the low 16 bits of the two small fields are taken.
int IntegerField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field, std::uint32_t mask) {
  std::uint32_t value = 0;
  // A driver without the field gives 0, the same as a field that holds 0.
  if (!Succeeded(SQLGetDiagFieldW(type, handle, record, field, &value, sizeof value, nullptr))) return 0;
  return static_cast<int>(value & mask);
}

std::string TextField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field) {
  SQLWCHAR text[256] = {};
  SQLSMALLINT bytes = 0;
  if (!Succeeded(SQLGetDiagFieldW(type, handle, record, field, text, sizeof text, &bytes))) return std::string();
  // This call reports the length in bytes, and in full even when the text was cut. With 2-byte
  // units, 600 bytes mean 300 units, limited to the 255 that fit before the terminator.
  std::size_t units = bytes < 0 ? 0 : static_cast<std::size_t>(bytes) / sizeof(SQLWCHAR);
  if (units > 255) units = 255;
  return FromWide(text, units);
}

}  // namespace

std::vector<ServerRecord> ReadServerRecords(SQLSMALLINT type, SQLHANDLE handle) {
  std::vector<ServerRecord> records;
  if (handle == SQL_NULL_HANDLE) return records;
  // The counter is an int because the limit is the largest SQLSMALLINT; a 16-bit counter could not
  // step past it to end the loop.
  for (int n = 1; n <= kMaxRecords; ++n) {
    const auto i = static_cast<SQLSMALLINT>(n);
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[kMessageUnits] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, message, kMessageUnits, &length);
    // SQL_NO_DATA past the last record ends the loop. A message too long for the buffer answers
    // SQL_SUCCESS_WITH_INFO and is kept, cut.
    if (!Succeeded(rc)) break;
    std::size_t units = length < 0 ? 0 : static_cast<std::size_t>(length);
    // The length is that of the whole message, here in characters: 3000 becomes 2047, the units
    // stored before the terminator.
    if (units >= static_cast<std::size_t>(kMessageUnits)) units = kMessageUnits - 1;
    ServerRecord record;
    record.sqlstate = FromWide(state, 5);
    record.native = static_cast<long>(native);
    record.text = CleanMessageText(FromWide(message, units));
    record.state = IntegerField(type, handle, i, kDiagSsMsgState, 0xFF);
    record.severity = IntegerField(type, handle, i, kDiagSsSeverity, 0xFF);
    record.line = IntegerField(type, handle, i, kDiagSsLine, 0xFFFF);
    record.procedure = TextField(type, handle, i, kDiagSsProcName);
    records.push_back(std::move(record));
  }
  return records;
}

bool ConnectionDead(SQLHDBC dbc) {
  SQLUINTEGER dead = SQL_CD_FALSE;
  SQLRETURN rc = SQLGetConnectAttrW(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
  // A driver that cannot answer counts as having a live connection.
  return Succeeded(rc) && dead == SQL_CD_TRUE;
}

CallOutcome OutcomeOf(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, SQLHDBC dbc, bool cancel_requested) {
  CallOutcome outcome;
  if (rc == SQL_SUCCESS || rc == SQL_NO_DATA) return outcome;
  outcome.records = ReadServerRecords(type, handle);
  if (rc == SQL_SUCCESS_WITH_INFO) return outcome;
  outcome.status = CallStatus::kFailed;
  for (const ServerRecord& record : outcome.records) {
    // The cancel state may stand in any record, so all are checked and not just the first.
    if (IsCancelState(record.sqlstate, cancel_requested)) outcome.status = CallStatus::kCancelled;
  }
  if (outcome.status == CallStatus::kFailed && ConnectionDead(dbc)) outcome.connection_lost = true;
  return outcome;
}

}  // namespace lunvar
