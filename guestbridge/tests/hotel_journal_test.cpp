#include "guestbridge/core/hotel_journal.h"

#include <gtest/gtest.h>

#include "common/db/testing/test_databases.h"

namespace tavik::testing {
namespace {

using korvan::db::testing::Engine;
using korvan::db::testing::ScratchDatabase;

// The write-ahead log keeps each commit as durable as the connection asked
// for: synced commits stay synced (FULL), unsynced ones stay unsynced.
TEST(HotelJournal, SqliteGetsTheWriteAheadLogWithItsCommitsAsDurableAsBefore) {
  struct Case {
    const char* options;
    long long synchronous;
  } cases[] = {{"", 2}, {"SyncPragma=NORMAL;", 2}, {"SyncPragma=FULL;", 2}, {"SyncPragma=OFF;", 0}};
  for (const Case& c : cases) {
    auto db = ScratchDatabase::Make(Engine::kSqlite);
    auto hotel = korvan::db::Connection::Open(db->odbc_attributes() + c.options);
    UseWriteAheadLog(*hotel);
    EXPECT_EQ(hotel->Query("PRAGMA journal_mode")[0][0].AsText(), "wal") << c.options;
    EXPECT_EQ(hotel->Query("PRAGMA synchronous")[0][0].AsInt(), c.synchronous) << c.options;
    // A lasting setting of the file: the next connection finds it.
    EXPECT_EQ(db->Connect()->Query("PRAGMA journal_mode")[0][0].AsText(), "wal") << c.options;
  }
}

TEST(HotelJournal, OtherDatabasesAreLeftAsTheyAre) {
  KORVAN_SCRATCH_DATABASE(db, Engine::kPostgres);
  auto hotel = db->Connect();
  UseWriteAheadLog(*hotel);  // no SQLite statement reaches the server
  EXPECT_EQ(hotel->Query("show synchronous_commit")[0][0].AsText(), "on");
}

}  // namespace
}  // namespace tavik::testing
