#include "guestbridge/core/hotel_journal.h"

namespace tavik {

void UseWriteAheadLog(korvan::db::Connection& hotel) {
  if (hotel.dialect() != korvan::db::Dialect::kSqlite) return;
  try {
    korvan::db::Rows synchronous = hotel.Query("PRAGMA synchronous");
    bool synced = synchronous.empty() || synchronous.front()[0].AsInt() > 0;
    korvan::db::Rows mode = hotel.Query("PRAGMA journal_mode=WAL");
    if (mode.empty() || mode.front()[0].AsText() != "wal") return;
    // In the write-ahead log, NORMAL would leave the last commits to the
    // next checkpoint; FULL syncs each one, as the rollback journal did.
    if (synced) hotel.Execute("PRAGMA synchronous=FULL");
  } catch (const korvan::db::DbError&) {
    // The journal is only a matter of speed: the tick goes on with it as it is.
  }
}

}  // namespace tavik
