// How the tool's notions of a call's outcome, its records and its columns
// map onto ODBC, kept in one place:
//
// - A call that answers SQL_SUCCESS_WITH_INFO succeeded; its records are
//   reported like the records of any other call.
// - A call counts as cancelled when a record says HY008 (operation
//   cancelled), or, once a cancel was asked for, 57014 (query cancelled,
//   which PostgreSQL answers to a cancel request) or HY010 (the cancel
//   reached the statement between two rows and closed its cursor).
// - A record is information (its text shown alone) when the server numbers
//   its messages and the number is 0 or 5701 (5701, a changed database
//   context, shows nothing), or, on other servers, when its SQLSTATE is of
//   class 00 or 01. A record of SQLSTATE class 08 (connection exception), or
//   number 11 on SQL Server, means the connection is broken; so does the
//   driver's dead-connection attribute (see CallOutcome::connection_lost).
//   Every other record is an error, shown with its header line.
// - Columns are grouped by their SQL type into text, binary and others; the
//   bound path reads every column as wide text converted by the driver.
#pragma once

#include <sql.h>

#include <string>
#include <string_view>

#include "sqltool/core/session/result_rows.h"
#include "sqltool/core/session/server_dialect.h"
#include "sqltool/core/session/server_record.h"

namespace lunvar {

enum class RecordKind {
  kInformation,    // text alone
  kContextChange,  // the server's notice of a changed database; shows nothing
  kError,          // header line and text
  kFatal,          // like an error, and the connection is broken
};

RecordKind ClassifyRecord(const ServerRecord& record, const ServerDialect& dialect);

// True when a failed call with a record of `sqlstate` is a cancel.
bool IsCancelState(std::string_view sqlstate, bool cancel_requested);

// The class of a column of ODBC SQL type `sql_type`.
ColumnClass ColumnClassOf(SQLSMALLINT sql_type);

// The message text of a driver record without its leading "[...]" tags,
// with line breaks as CR LF.
std::string CleanMessageText(std::string_view message);

}  // namespace lunvar
