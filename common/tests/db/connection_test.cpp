/*
 * Runs one set of connection checks against both SQLite and PostgreSQL. Each parameterised test
 * gets a scratch database for its engine, opens a connection and creates the tables it needs, so
 * no test depends on another's data. They cover the server clock, typed values, long text, error
 * details and transactions. Two plain tests at the end check what a failed Connection::Open
 * reports.
 */
#include "common/db/connection.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/db/testing/test_databases.h"

using namespace korvan::db;
using korvan::db::testing::Engine;

namespace {

// Carries the engine as the test parameter; each TEST_P body runs once for each engine in the
// instantiation below.
class ConnectionTest : public ::testing::TestWithParam<Engine> {
 protected:
  // DDL differs where the engines name types differently.
  static std::string CreateGuestTable(Dialect dialect) {
    // timestamp(3) keeps milliseconds, which the exact comparisons with a time ending in .045
    // depend on.
    const char* time = dialect == Dialect::kPostgreSql ? "timestamp(3)" : "datetime";
    const char* flag = dialect == Dialect::kPostgreSql ? "boolean" : "bit";
    return std::string("create table guest (id integer, name varchar(100), left_at ") + time + ", vip " + flag +
           ", amount double precision)";
  }
};

TEST_P(ConnectionTest, ServerClockIsNearThisMachinesClock) {
  KORVAN_SCRATCH_DATABASE(db, GetParam());
  auto connection = db->Connect();
  Timestamp server = connection->ServerClock();
  Timestamp now = Timestamp::Now();
  // A day either way absorbs a time zone offset between the two clocks.
  EXPECT_GE(server, now.AddDays(0).AddDays(-1));
  EXPECT_LE(server, now.AddDays(1));
  EXPECT_EQ(server.year, now.year);
}

TEST_P(ConnectionTest, AppendedRowReadsBackWithItsTypes) {
  KORVAN_SCRATCH_DATABASE(db, GetParam());
  auto connection = db->Connect();
  connection->Execute(CreateGuestTable(connection->dialect()));
  Timestamp left = *Timestamp::Parse("2026-12-14 10:00:30.045");
  // If the value were pasted into the SQL text, the quote would end the literal and the rest would
  // run as a statement. It has to come back unchanged instead.
  const std::string hostile = "'); drop table guest; --";
  connection->AppendRow("guest", {{"id", 1}, {"name", hostile}, {"left_at", left}, {"vip", true}, {"amount", 12.75}});
  // Value() is a null, and the name checks that text outside ASCII survives the round trip.
  connection->AppendRow("guest", {{"id", 2}, {"name", "张三"}, {"left_at", Value()}, {"vip", false}, {"amount", -0.5}});

  Rows rows = connection->Query("select id, name, left_at, vip, amount from guest order by id");
  ASSERT_EQ(rows.size(), 2u);
  // The query selects id in lower case, so this also checks that column lookup ignores case.
  EXPECT_EQ(rows[0]["ID"].AsInt(), 1);
  EXPECT_EQ(rows[0]["name"].AsText(), hostile);
  EXPECT_EQ(rows[0]["left_at"].AsTimestamp(), left);
  EXPECT_TRUE(rows[0]["vip"].AsBool());
  EXPECT_DOUBLE_EQ(rows[0]["amount"].AsDouble(), 12.75);
  EXPECT_EQ(rows[1]["name"].AsText(), "张三");
  EXPECT_TRUE(rows[1]["left_at"].IsNull());
  EXPECT_FALSE(rows[1]["vip"].AsBool());
  EXPECT_DOUBLE_EQ(rows[1]["amount"].AsDouble(), -0.5);

  // A time with milliseconds is a precise boundary for "after the marker".
  Rows later = connection->Query("select id from guest where left_at > ?", {left});
  EXPECT_TRUE(later.empty());
  // If either the stored value or the parameter alone lost its 45 ms, this would find no row.
  Rows same = connection->Query("select id from guest where left_at = ?", {left});
  EXPECT_EQ(same.size(), 1u);
  // A mistyped column name must raise an error and not pass for a null.
  EXPECT_THROW((void)rows[0]["missing"], DbError);
}

TEST_P(ConnectionTest, LongTextReadsBackWholeWhereverItsCharactersFall) {
  KORVAN_SCRATCH_DATABASE(db, GetParam());
  auto connection = db->Connect();
  connection->Execute("create table note (id integer, body text)");
  // Long texts arrive in pieces; a character outside the BMP (two UTF-16
  // units) may sit across the edge of a piece.
  const std::size_t leads[] = {2045, 2046, 2047, 4093, 4094};
  // With 2047 letters ahead, the first character here takes UTF-16 units 2048 and 2049, so a piece
  // of 2048 units would cut it in two. The text behind it shows whether anything after the cut is
  // lost or repeated.
  const std::string tail =
      "\xF0\x9F\x98\x80"
      "中bbbbbbbbbb";
  for (std::size_t i = 0; i < std::size(leads); ++i) {
    connection->AppendRow("note", {{"id", static_cast<long long>(i)}, {"body", std::string(leads[i], 'a') + tail}});
  }
  // The order by id keeps rows[i] in step with leads[i].
  Rows rows = connection->Query("select body from note order by id");
  ASSERT_EQ(rows.size(), std::size(leads));
  for (std::size_t i = 0; i < std::size(leads); ++i) {
    std::string body = rows[i][0].AsText();
    // A fatal check, because substr below throws when the body is shorter than its lead.
    ASSERT_GE(body.size(), leads[i]) << leads[i];
    // The first other character sits at this index only if no leading letter was lost or doubled.
    EXPECT_EQ(body.find_first_not_of('a'), leads[i]) << leads[i];
    EXPECT_EQ(body.substr(leads[i]), tail) << leads[i];
  }
}

TEST_P(ConnectionTest, FailedStatementCarriesItsDiagnostics) {
  KORVAN_SCRATCH_DATABASE(db, GetParam());
  auto connection = db->Connect();
  try {
    connection->Query("select * from no_such_table");
    FAIL() << "expected an error";
  } catch (const DbError& e) {
    ASSERT_FALSE(e.diagnostics().empty());
    EXPECT_EQ(e.sqlstate().size(), 5u);
    // 42P01 is PostgreSQL's code for an undefined table. For SQLite only the five-character length
    // is checked.
    if (GetParam() == Engine::kPostgres) {
      EXPECT_EQ(e.sqlstate(), "42P01");
    }
    EXPECT_NE(std::string(e.what()).find("no_such_table"), std::string::npos) << e.what();
  }
  // SQL cannot bind table or column names as parameters, so names carrying SQL like these must end
  // in a DbError.
  EXPECT_THROW(connection->AppendRow("guest; drop table x", {{"id", 1}}), DbError);
  EXPECT_THROW(connection->AppendRow("guest", {{"id) values (1); --", 1}}), DbError);
}

TEST_P(ConnectionTest, TransactionsCommitOrRollBack) {
  KORVAN_SCRATCH_DATABASE(db, GetParam());
  auto connection = db->Connect();
  connection->Execute("create table log (n integer)");
  {
    Transaction transaction(*connection);
    connection->AppendRow("log", {{"n", 1}});
  }  // rolled back
  {
    // This second transaction uses the same connection, so the first one's destructor must have
    // ended its own.
    Transaction transaction(*connection);
    connection->AppendRow("log", {{"n", 2}});
    transaction.Commit();
  }
  Rows rows = connection->Query("select n from log");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].AsInt(), 2);
  EXPECT_FALSE(connection->InTransaction());
  EXPECT_TRUE(connection->Alive());
  // Execute answers the number of rows changed. The call also shows that the connection still
  // works outside a transaction.
  EXPECT_EQ(connection->Execute("update log set n = 3 where n = 2"), 1);
}

// The lambda supplies the suffix of each test's name; googletest needs these to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, ::testing::Values(Engine::kSqlite, Engine::kPostgres),
                         [](const auto& info) { return korvan::db::testing::EngineName(info.param); });

TEST(Connection, UnknownDriverSaysSo) {
  try {
    Connection::Open("Driver=NoSuchDriver;Database=x;");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("not installed"), std::string::npos) << e.what();
  }
}

TEST(Connection, RefusedLoginSaysSo) {
  const char* dsn = std::getenv("KORVAN_TEST_PG_DSN");
  if (dsn == nullptr) {
    // Where PostgreSQL is required, a missing setting fails the test, so that a run cannot pass by
    // skipping it.
    if (korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set";
    GTEST_SKIP();
  }
  try {
    // The login is appended directly, so the variable's text has to end with a semicolon.
    Connection::Open(std::string(dsn) + "UID=nobody_here;PWD=x;");
    FAIL();
  } catch (const DbError& e) {
    // The user name in the message shows that the appended login was the one refused.
    EXPECT_NE(std::string(e.what()).find("nobody_here"), std::string::npos) << e.what();
  }
}

}  // namespace
