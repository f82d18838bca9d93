// Runs against the PostgreSQL test server through its ODBC driver: the
// batch engine, the row fetch and cancelling on a real connection.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "common/db/testing/test_databases.h"
#include "sqltool/core/batch/batch_engine.h"
#include "sqltool/core/batch/query_runner.h"
#include "sqltool/core/session/odbc_session.h"
#include "sqltool/tests/window_events.h"

namespace lunvar::testing {
namespace {

using namespace std::chrono_literals;
using korvan::db::testing::Engine;
using testing::WindowEvents;

const std::string kRows3 = "\r\n（所影响的行数为 3 行）\r\n";

// Holds one scratch database, the session under test and, for cancel tests, a second connection
// that watches it. Open() must have returned true before the other helpers are used, since they
// dereference scratch_ and session_ without a check.
class PostgresRunTest : public ::testing::Test {
 protected:
  // Opens the window's session on a fresh scratch database; false (with the
  // test skipped or failed) when there is no test server.
  bool Open(const std::string& extra_attributes = "") {
    // Make() gives null when no server is available. The caller then decides between failing and
    // skipping, so Open() returns before it touches the session.
    scratch_ = korvan::db::testing::ScratchDatabase::Make(Engine::kPostgres);
    if (!scratch_) return false;
    session_ = OdbcSession::Open(scratch_->connection_string() + extra_attributes, PostgresDialect());
    return true;
  }
  // Runs the script to its end on the calling thread. Each call makes its own RunControl, so a
  // cancel can't carry over from one run to the next.
  RunReport Run(const std::string& script, FetchPath path = FetchPath::kBound) {
    RunControl control;
    return RunBatches(*session_, RunRequest{script, false, path}, control);
  }
  // Works on a connection of its own that lasts for this one call, so preparing tables leaves no
  // messages, results or open state on the session under test.
  void Setup(const std::string& sql) { scratch_->Connect()->Execute(sql); }
  // Waits until the session's backend runs a statement that starts with
  // `prefix`, as a second connection sees it.
  bool WaitUntilRunning(const std::string& prefix) {
    // Asks the session for its own backend id, then prepares observer_ and running_query_ for
    // Running() to poll. This has to come before the long statement is started, because the id is
    // fetched through the same session.
    RunReport pid_report = Run("select pg_backend_pid()");
    if (pid_report.results.size() != 1) return false;
    const std::string pid(pid_report.results[0].cell(0, 0));
    observer_ = scratch_->Connect();
    // The cell text goes through a number and back, so nothing but an integer reaches the SQL, and
    // text that isn't a number throws. The state condition matters because pg_stat_activity goes
    // on showing the last statement's text after it has finished.
    running_query_ = "select 1 from pg_stat_activity where pid = " + std::to_string(std::stol(pid)) +
                     " and state = 'active' and query like '" + prefix + "%'";
    return true;
  }
  // Needs WaitUntilRunning() first, which sets both observer_ and the query. A single row means
  // the backend is inside the statement at this moment; no row means it hasn't started or is
  // already over.
  bool Running() { return !observer_->Query(running_query_).empty(); }

  // Members are destroyed in reverse order, so the observer and the session go before the scratch
  // database they are connected to.
  std::unique_ptr<korvan::db::testing::ScratchDatabase> scratch_;
  std::unique_ptr<OdbcSession> session_;
  std::unique_ptr<korvan::db::Connection> observer_;
  std::string running_query_;
};

// This has to be a macro: FAIL() and GTEST_SKIP() return from the function they stand in, and
// inside a helper they would leave the test body running with a null session. When a server is
// required, FAIL() returns before the skip is reached.
#define OPEN_OR_SKIP(...)                                                                   \
  if (!Open(__VA_ARGS__)) {                                                                 \
    if (korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set"; \
    GTEST_SKIP() << "no PostgreSQL test server (KORVAN_TEST_PG_DSN)";                       \
  }

TEST_F(PostgresRunTest, SelectUpdateSelectGiveGridsAndRowCounts) {
  OPEN_OR_SKIP();
  Setup("create table rooms (no int, name varchar(20)); insert into rooms values (1, 'a'), (2, 'b'), (3, 'c')");
  WindowEvents events;
  QueryRunner runner(*session_, events);
  FinishedRun shown =
      testing::RunInWindow(runner, events,
                           "select no, name from rooms order by no\r\ngo\r\nupdate rooms set no = no + 10\r\nGO\r\n"
                           "select no from rooms order by no");
  ASSERT_EQ(shown.results.size(), 2u);
  // Two grids come from three batches, as the update gives no result set. The separators are
  // written both as "go" and as "GO", and both split the script.
  EXPECT_EQ(shown.results[0].column_names(), (std::vector<std::string>{"no", "name"}));
  ASSERT_EQ(shown.results[0].row_count(), 3u);
  EXPECT_EQ(shown.results[0].row(2), (RowDataList::Row{"3", "c"}));
  // The update has added 10 to each number, so the smallest one, 1, now reads 11. This also shows
  // that the batches ran in order on one session.
  EXPECT_EQ(shown.results[1].row(0), (RowDataList::Row{"11"}));
  ASSERT_EQ(shown.message_lines.size(), 14u);
  std::vector<std::string> head(shown.message_lines.begin(), shown.message_lines.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{"", "（所影响的行数为 3 行）", "", "", "（所影响的行数为 3 行）", "", "",
                                            "（所影响的行数为 3 行）", "", ""}));
  EXPECT_EQ(shown.message_lines[10], "耗时: ");
  EXPECT_EQ(shown.status, "批查询已完成.");
  EXPECT_EQ(shown.page, ResultPage::kGrid);
  EXPECT_FALSE(shown.database.empty());
}

TEST_F(PostgresRunTest, UpdateOfNoRowAndEmptySelect) {
  OPEN_OR_SKIP();
  Setup("create table t (a int)");
  RunReport report = Run("update t set a = 1 where a > 100\r\ngo\r\nselect a from t");
  // A statement that touches no row still reports its count, and an empty select does the same.
  // Both messages therefore read 0 and keep the line breaks around the text.
  EXPECT_EQ(report.messages,
            (std::vector<std::string>{"\r\n（所影响的行数为 0 行）\r\n", "\r\n（所影响的行数为 0 行）\r\n"}));
  // The empty select still yields a grid with its column name and no rows, while the update adds
  // none.
  ASSERT_EQ(report.results.size(), 1u);
  EXPECT_EQ(report.results[0].column_names(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(report.results[0].row_count(), 0u);
}

TEST_F(PostgresRunTest, NoticeGivesItsTextAlone) {
  OPEN_OR_SKIP();
  RunReport report = Run("do $$ begin raise notice 'night audit done'; end $$");
  // The list is compared whole, so the notice brings neither the header line that an error gets
  // nor a rows-affected line.
  EXPECT_EQ(report.messages, (std::vector<std::string>{"NOTICE: night audit done"}));
  EXPECT_FALSE(report.has_errors);
}

TEST_F(PostgresRunTest, ErrorGivesHeaderLineAndTextAndTheNextBatchRuns) {
  OPEN_OR_SKIP();
  WindowEvents events;
  QueryRunner runner(*session_, events);
  // The first batch fails and the second is independent of it, so the grid checked below proves
  // that an ordinary error doesn't end the run.
  FinishedRun shown = testing::RunInWindow(runner, events, "select * from no_such_table\r\ngo\r\nselect 7 as n");
  ASSERT_GE(shown.message_lines.size(), 2u);
  EXPECT_EQ(shown.message_lines[0], "服务器: 消息 1, 级别 0, 状态 0, 行 0");
  // rfind with position 0 can match at the start alone, which makes this a prefix test. Whatever
  // follows the first sentence of the error is left open, and the whole line is printed on
  // failure.
  EXPECT_EQ(shown.message_lines[1].rfind("ERROR: relation \"no_such_table\" does not exist", 0), 0u)
      << shown.message_lines[1];
  ASSERT_EQ(shown.results.size(), 1u);
  EXPECT_EQ(shown.results[0].cell(0, 0), "7");
  EXPECT_EQ(shown.status, "批查询已完成, 但有错误.");
  // An error puts the messages page in front even though the second batch produced a grid.
  EXPECT_EQ(shown.page, ResultPage::kMessages);
}

TEST_F(PostgresRunTest, CellTextsOnTheBoundPath) {
  OPEN_OR_SKIP();
  Setup("create table v (t varchar(300), h varchar(300), b bytea, n numeric(60,0), s varchar(10))");
  // The values are longer than the bound path shows: 300 characters in each text column and 60
  // digits in the number. The last column stores the word NULL as ordinary text.
  Setup(
      "insert into v values (repeat('x', 300), repeat('汉', 300), '\\x00ff10'::bytea, "
      "repeat('9', 60)::numeric, 'NULL')");
  Setup("insert into v values (null, null, null, null, null)");
  // Placing nulls last fixes the order, so row 0 is the filled row and row 1 is the null one.
  RunReport report = Run("select t, h, b, n, s from v order by t nulls last");
  ASSERT_EQ(report.results.size(), 1u);
  const RowDataList& rows = report.results[0];
  ASSERT_EQ(rows.row_count(), 2u);
  // Text is cut at 256 bytes, so 44 of the 300 letters are dropped.
  EXPECT_EQ(rows.cell(0, 0), std::string(256, 'x'));
  std::string hanzi;
  // The limit counts GBK bytes, two for this character, so 128 of them fill 256 bytes. The string
  // built here is longer, because the same character takes three bytes in UTF-8.
  for (int i = 0; i < 128; ++i) hanzi += "汉";
  EXPECT_EQ(rows.cell(0, 1), hanzi);  // 256 bytes in GBK, no half character
  EXPECT_EQ(rows.cell(0, 2), "0x00ff10");
  // The number is cut as text: 50 of its 60 digits remain, with no rounding and no exponent.
  EXPECT_EQ(rows.cell(0, 3), std::string(50, '9'));
  // Stored text and a real null look alike in a cell, as the next row shows, so a cell's text
  // can't tell them apart.
  EXPECT_EQ(rows.cell(0, 4), "NULL");
  EXPECT_EQ(rows.row(1), (RowDataList::Row{"NULL", "NULL", "NULL", "NULL", "NULL"}));
}

TEST_F(PostgresRunTest, CellTextsOnTheFieldByFieldPath) {
  OPEN_OR_SKIP();
  Setup("create table v (t varchar(300), b bytea)");
  Setup("insert into v values (repeat('x', 300), '\\x00ff10'::bytea), (null, null)");
  RunReport report = Run("select t, b from v order by t nulls last", FetchPath::kByValue);
  ASSERT_EQ(report.results.size(), 1u);
  // This path differs from the bound one on the same values: all 300 letters arrive uncut, and the
  // bytes are replaced by a fixed placeholder instead of hex digits.
  EXPECT_EQ(report.results[0].row(0), (RowDataList::Row{std::string(300, 'x'), "(Blob)"}));
  EXPECT_EQ(report.results[0].row(1), (RowDataList::Row{"NULL", "NULL"}));
}

TEST_F(PostgresRunTest, EachBatchIsTimedWithoutItsFetch) {
  OPEN_OR_SKIP();
  RunReport report = Run("select pg_sleep(0.3)\r\ngo\r\nselect 1");
  ASSERT_EQ(report.timings_ms.size(), 2u);
  // The sleep lasts 300 ms, and the bound of 290 leaves a little room for clock rounding.
  EXPECT_GE(report.timings_ms[0], 290);
  EXPECT_LT(report.timings_ms[0], 5000);
  // Were the timings running totals, the second would include the first one's sleep and exceed
  // 290.
  EXPECT_LT(report.timings_ms[1], 290);
}

TEST_F(PostgresRunTest, CancelEndsALongStatementAndRunsNoFurtherBatch) {
  OPEN_OR_SKIP();
  WindowEvents events;
  QueryRunner runner(*session_, events);
  // Must precede Execute(), because it runs a query of its own on the session that the runner is
  // about to occupy.
  ASSERT_TRUE(WaitUntilRunning("select pg_sleep"));
  auto start = std::chrono::steady_clock::now();
  // Execute() returns while the statement is still running, which lets this thread poll the server
  // and cancel. The second batch leaves a table behind if it is ever run.
  ASSERT_TRUE(runner.Execute("select pg_sleep(30)\r\ngo\r\ncreate table after_cancel (a int)", ""));
  while (!Running() && std::chrono::steady_clock::now() - start < 2s) std::this_thread::sleep_for(5ms);
  // Makes sure the cancel hits a statement already running on the server; the polling above gives
  // up after two seconds.
  ASSERT_TRUE(Running());
  runner.Cancel();
  ASSERT_TRUE(events.WaitEnded(10s));
  // The clock started before the polling, so this covers the wait for the start as well. Anything
  // near 30 seconds would mean that the sleep had run its course.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  FinishedRun shown = runner.FinishRun();
  ASSERT_FALSE(shown.message_lines.empty());
  EXPECT_EQ(shown.message_lines[0], "用户已取消查询");
  EXPECT_EQ(shown.status, "批查询已取消.");
  EXPECT_TRUE(shown.results.empty());
  // Looked up through a fresh connection, independently of the session that was cancelled.
  EXPECT_TRUE(scratch_->Connect()->Query("select 1 from pg_tables where tablename = 'after_cancel'").empty());

  // The connection serves the next run.
  FinishedRun next = testing::RunInWindow(runner, events, "select 5");
  ASSERT_EQ(next.results.size(), 1u);
  EXPECT_EQ(next.results[0].cell(0, 0), "5");
  EXPECT_EQ(next.status, "批查询已完成.");
}

TEST(PostgresFetchCancelTest, CancelDuringALongFetchKeepsThePartialGrid) {
  auto scratch = korvan::db::testing::ScratchDatabase::Make(Engine::kPostgres);
  if (!scratch) {
    if (korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set";
    GTEST_SKIP() << "no PostgreSQL test server (KORVAN_TEST_PG_DSN)";
  }
  // Rows come from a server cursor in small blocks, so the fetch is long.
  auto session = OdbcSession::Open(scratch->connection_string() + "UseDeclareFetch=1;Fetch=500;", PostgresDialect());
  RunControl control;
  // The backend id is read before the runner starts, while the session is free, so that the
  // observer can find this backend later.
  RunReport pid_report = RunBatches(*session, RunRequest{"select pg_backend_pid()", false, FetchPath::kBound}, control);
  ASSERT_EQ(pid_report.results.size(), 1u);
  const std::string pid(pid_report.results[0].cell(0, 0));
  auto observer = scratch->Connect();

  WindowEvents events;
  QueryRunner runner(*session, events);
  // Both series are small; their product is made row by row as it is fetched.
  ASSERT_TRUE(
      runner.Execute("select a * 100000 + b as n, repeat('r', 40) as pad "
                     "from generate_series(0, 999) a, generate_series(0, 99999) b",
                     ""));
  // Cancel once the server has answered two blocks of the cursor: the run is
  // then inside its fetch loop with rows in hand.
  std::set<std::string> fetches;
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (fetches.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    // A backend that isn't active but still shows a fetch as its last statement has answered that
    // fetch. Each fetch has its own start time, so the set counts different fetches however often
    // the loop sees the same one.
    korvan::db::Rows activity =
        observer->Query("select query_start::text from pg_stat_activity where pid = " + std::to_string(std::stol(pid)) +
                        " and query like 'fetch%' and state <> 'active'");
    if (!activity.empty()) fetches.insert(activity[0][0].AsText());
    std::this_thread::sleep_for(5ms);
  }
  // Each pass adds at most one entry and the loop stops at two, so a smaller size means that the
  // deadline ran out.
  ASSERT_EQ(fetches.size(), 2u);
  runner.Cancel();
  ASSERT_TRUE(events.WaitEnded(20s));
  FinishedRun shown = runner.FinishRun();
  ASSERT_EQ(shown.results.size(), 1u) << ::testing::PrintToString(shown.message_lines);
  const RowDataList& rows = shown.results[0];
  EXPECT_GE(rows.row_count(), 500u);  // the first block was read before the second was asked for
  // The full product has 1000 * 100000 = 100000000 rows, so fewer rows prove that the fetch was
  // cut short.
  EXPECT_LT(rows.row_count(), 100000000u);
  // The last row kept must be whole, with both columns present and the padding at its full 40
  // characters.
  EXPECT_EQ(rows.row(rows.row_count() - 1).size(), 2u);
  EXPECT_EQ(rows.cell(rows.row_count() - 1, 1), std::string(40, 'r'));
  // No rows-affected line for a cancelled fetch.
  ASSERT_FALSE(shown.message_lines.empty());
  EXPECT_EQ(shown.message_lines[0], "用户已取消查询");
  EXPECT_EQ(shown.status, "批查询已取消.");
  EXPECT_EQ(shown.page, ResultPage::kGrid);
}

// Passes the rows through and asks the server to stop just before the move
// after `rows` rows, as a cancel from the window lands between two rows, or
// just before the field read after `reads` fields, as it lands inside a row.
class CancelBetweenRows : public ResultRows {
 public:
  // Holds references to the rows and the command, so both must outlive it. The default for `reads`
  // is the largest size_t, a count that isn't reached, which turns that trigger off; passing the
  // same value for `after` turns off the other.
  CancelBetweenRows(ResultRows& rows, ServerCommand& command, std::size_t after,
                    std::size_t reads = static_cast<std::size_t>(-1))
      : rows_(rows), command_(command), after_(after), reads_before_cancel_(reads) {}
  const std::vector<ResultColumn>& Columns() const override { return rows_.Columns(); }
  void BindText(const std::vector<std::size_t>& chars) override { rows_.BindText(chars); }
  FetchStep Next() override {
    // The counter is compared before it is raised. With after_ = 3 the first three calls see 0, 1
    // and 2 and pass straight through; the fourth sees 3 and cancels before it asks for the next
    // row.
    if (moves_++ == after_) command_.Cancel();
    return rows_.Next();
  }
  BoundField Bound(std::size_t column) const override { return rows_.Bound(column); }
  FieldValue Read(std::size_t column) override {
    // Counts fields over all rows, not within one. With a limit of 7, seven reads go through and
    // the eighth cancels first.
    if (reads_++ == reads_before_cancel_) command_.Cancel();
    return rows_.Read(column);
  }

 private:
  ResultRows& rows_;
  ServerCommand& command_;
  const std::size_t after_;
  const std::size_t reads_before_cancel_;
  std::size_t moves_ = 0;
  std::size_t reads_ = 0;
};

TEST_F(PostgresRunTest, CancelBetweenTwoRowsKeepsTheRowsRead) {
  OPEN_OR_SKIP();
  // Both fetch paths must keep the same rows. Each pass makes its own command and wrapper, so the
  // counters start again from zero.
  for (FetchPath path : {FetchPath::kBound, FetchPath::kByValue}) {
    std::unique_ptr<ServerCommand> command = session_->NewCommand();
    ASSERT_EQ(command->Execute("select n, 'r' || n as r from generate_series(1, 1000) n").status, CallStatus::kOk);
    ASSERT_TRUE(command->IsRowSet());
    CancelBetweenRows rows(command->Rows(), *command, 3);
    // The flag was read after the third row, before the cancel arrived.
    std::atomic<bool> not_yet{false};
    RowDataList list;
    // The flag stays false throughout, so Load() can learn of the cancel only from the server. It
    // returns false for the interrupted fetch and still keeps the rows already read.
    EXPECT_FALSE(list.Load(rows, not_yet, path));
    ASSERT_EQ(list.row_count(), 3u);
    EXPECT_EQ(list.row(2), (RowDataList::Row{"3", "r3"}));
  }
}

TEST_F(PostgresRunTest, CancelInsideARowReadFieldByFieldKeepsTheWholeRowsRead) {
  OPEN_OR_SKIP();
  std::unique_ptr<ServerCommand> command = session_->NewCommand();
  ASSERT_EQ(command->Execute("select n, 'r' || n as r from generate_series(1, 1000) n").status, CallStatus::kOk);
  ASSERT_TRUE(command->IsRowSet());
  // Three whole rows are six fields; the cancel comes before the second
  // field of the fourth row.
  CancelBetweenRows rows(command->Rows(), *command, static_cast<std::size_t>(-1), 7);
  std::atomic<bool> not_yet{false};
  RowDataList list;
  // The first field of the fourth row had been read when the cancel came. That half row must not
  // appear in the list, so three rows remain.
  EXPECT_FALSE(list.Load(rows, not_yet, FetchPath::kByValue));
  ASSERT_EQ(list.row_count(), 3u);
  EXPECT_EQ(list.row(2), (RowDataList::Row{"3", "r3"}));
}

// The window's cancel lands just after the run has seen that a batch gave
// rows and before it reads them.
class CancelBeforeTheFetch : public ServerSession {
 public:
  // Both references must outlive this wrapper. The control has to be the one given to
  // RunBatches(), or the cancel would reach a different run.
  CancelBeforeTheFetch(ServerSession& session, RunControl& control) : session_(session), control_(control) {}
  const ServerDialect& dialect() const override { return session_.dialect(); }
  bool IsOpen() const override { return session_.IsOpen(); }
  void Close() override { session_.Close(); }
  CallOutcome Reopen() override { return session_.Reopen(); }
  CallOutcome ExecuteNoRecords(const std::string& sql) override { return session_.ExecuteNoRecords(sql); }
  std::string CurrentDatabase() override { return session_.CurrentDatabase(); }
  // Wraps each new command so that its IsRowSet() can trigger the cancel; the wrapper owns the
  // real command.
  std::unique_ptr<ServerCommand> NewCommand() override {
    return std::make_unique<Command>(session_.NewCommand(), control_);
  }

 private:
  class Command : public ServerCommand {
   public:
    Command(std::unique_ptr<ServerCommand> command, RunControl& control)
        : command_(std::move(command)), control_(control) {}
    CallOutcome Execute(const std::string& batch) override { return command_->Execute(batch); }
    CallOutcome NextResult() override { return command_->NextResult(); }
    bool HasResult() const override { return command_->HasResult(); }
    // Asks the real command first and cancels afterwards, so the caller still hears that there are
    // rows and goes on towards the fetch with the cancel already set. Statements without rows
    // don't trigger it.
    bool IsRowSet() override {
      bool rows = command_->IsRowSet();
      if (rows) control_.Cancel();
      return rows;
    }
    ResultRows& Rows() override { return command_->Rows(); }
    long long RowsAffected() override { return command_->RowsAffected(); }
    void CloseResult() override { command_->CloseResult(); }
    void Cancel() override { command_->Cancel(); }

   private:
    std::unique_ptr<ServerCommand> command_;
    RunControl& control_;
  };

  ServerSession& session_;
  RunControl& control_;
};

TEST_F(PostgresRunTest, CancelJustBeforeTheFetchIsNoError) {
  OPEN_OR_SKIP();
  RunControl control;
  CancelBeforeTheFetch session(*session_, control);
  RunReport report =
      RunBatches(session, RunRequest{"select n from generate_series(1, 1000) n\r\ngo\r\nselect 2"}, control);
  // The cancel notice stands alone: no server error text and no rows-affected line come with it.
  EXPECT_EQ(report.messages, (std::vector<std::string>{"用户已取消查询"}));
  // No row had been read, so no grid is kept, unlike a cancel in the middle of a fetch.
  EXPECT_TRUE(report.results.empty());
  EXPECT_FALSE(report.has_errors);
  EXPECT_TRUE(report.cancelled);
  // The first batch was executed and timed before the cancel; the second never started.
  EXPECT_EQ(report.timings_ms.size(), 1u);
}

TEST_F(PostgresRunTest, TerminatedBackendIsFatalAndTheNextRunReconnects) {
  OPEN_OR_SKIP();
  RunReport pid_report = Run("select pg_backend_pid()");
  ASSERT_EQ(pid_report.results.size(), 1u);
  std::string pid(pid_report.results[0].cell(0, 0));
  // Sent over another connection, so the session isn't told and meets the dead backend on its next
  // statement.
  scratch_->Connect()->Execute("select pg_terminate_backend(" + std::to_string(std::stol(pid)) + ")");

  WindowEvents events;
  QueryRunner runner(*session_, events);
  FinishedRun shown = testing::RunInWindow(runner, events, "select 1\r\ngo\r\nselect 2");
  EXPECT_TRUE(runner.connection_broken());
  EXPECT_EQ(shown.status, "批查询已完成, 但有错误.");
  EXPECT_TRUE(shown.results.empty());
  // The run ended after the batch that met the broken connection.
  ASSERT_GE(shown.message_lines.size(), 2u);
  // The timing heading is next to last, so a single timing follows it: that of the first batch.
  // The second didn't run.
  EXPECT_EQ(shown.message_lines[shown.message_lines.size() - 2], "耗时: ");

  // The same runner is used again without any repair by the test, so the reconnecting has to
  // happen inside the run.
  FinishedRun again = testing::RunInWindow(runner, events, "select pg_backend_pid()");
  EXPECT_FALSE(runner.connection_broken());
  ASSERT_EQ(again.results.size(), 1u);
  // A different backend id proves that a new connection was made.
  EXPECT_NE(again.results[0].cell(0, 0), pid);
}

}  // namespace
}  // namespace lunvar::testing
