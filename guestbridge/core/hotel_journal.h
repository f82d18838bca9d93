// How an embedded (SQLite) hotel database commits.
//
// Markers and imported check-ins are committed a group at a time, so that a
// tick that stops half way keeps what it has done. With SQLite's rollback
// journal each such commit costs three disk syncs; with its write-ahead log
// one, and nothing else changes for the rows. Other databases are left as
// they are.
#pragma once

#include "common/db/connection.h"

namespace tavik {

// On SQLite: switches the database file to the write-ahead log (a lasting
// setting of the file) and keeps commits as durable as the connection had
// them: a connection that synced its commits (synchronous NORMAL or FULL in
// rollback mode) syncs each commit of the log (FULL); one that did not (OFF)
// stays so. A database that cannot switch (locked, read-only, in memory)
// keeps its journal. Throws nothing.
void UseWriteAheadLog(korvan::db::Connection& hotel);

}  // namespace tavik
