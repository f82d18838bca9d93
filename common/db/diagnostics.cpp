/*
 * Drains the ODBC diagnostic records of a handle into UTF-8 structures and builds the exception
 * whose message quotes the first of them, while the object keeps the full list.
 */
#include "common/db/diagnostics.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "common/db/wide_text.h"

namespace korvan::db {

std::vector<Diagnostic> ReadDiagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::vector<Diagnostic> records;
  if (handle == SQL_NULL_HANDLE) return records;
  // ODBC numbers diagnostic records from 1; at most 63 are read.
  for (SQLSMALLINT i = 1; i < 64; ++i) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[2048] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, message,
                                  static_cast<SQLSMALLINT>(sizeof message / sizeof message[0]), &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
    std::size_t n = static_cast<std::size_t>(length);
    // The driver reports the full message length even when it had to truncate, so a length of 3000
    // is cut to 2047, the units that fit before the terminator.
    if (n >= sizeof message / sizeof message[0]) n = sizeof message / sizeof message[0] - 1;
    Diagnostic record{internal::FromWide(state, 5), static_cast<long>(native), internal::FromWide(message, n)};
    // Some drivers (MDBTools) answer success with nothing filled in.
    while (!record.sqlstate.empty() && record.sqlstate.back() == '\0') record.sqlstate.pop_back();
    // Without this stop such a driver would yield 63 blank records.
    if (record.sqlstate.empty() && record.message.empty()) break;
    records.push_back(std::move(record));
  }
  return records;
}

static std::string Summarise(const std::string& summary, const std::vector<Diagnostic>& diagnostics) {
  if (diagnostics.empty()) return summary;
  return summary + ": [" + diagnostics.front().sqlstate + "] " + diagnostics.front().message;
}

// The base class is initialised before diagnostics_, so Summarise reads the vector before it is
// moved from.
DbError::DbError(const std::string& summary, std::vector<Diagnostic> diagnostics)
    : std::runtime_error(Summarise(summary, diagnostics)), diagnostics_(std::move(diagnostics)) {}

std::string DbError::sqlstate() const { return diagnostics_.empty() ? std::string() : diagnostics_.front().sqlstate; }

}  // namespace korvan::db
