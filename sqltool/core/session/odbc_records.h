// Reading the error and information records of an ODBC handle, with the
// SQL Server fields (state, severity, line, procedure) where the driver
// gives them.
#pragma once

#include <sql.h>

#include <vector>

#include "sqltool/core/session/server_record.h"

namespace lunvar {

std::vector<ServerRecord> ReadServerRecords(SQLSMALLINT handle_type, SQLHANDLE handle);

// The outcome of a call that answered `rc` on a statement of `dbc`:
// records, cancel (see odbc_mapping.h) and a connection reported dead.
CallOutcome OutcomeOf(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle, SQLHDBC dbc, bool cancel_requested);

// True when the driver says the connection is dead.
bool ConnectionDead(SQLHDBC dbc);

}  // namespace lunvar
