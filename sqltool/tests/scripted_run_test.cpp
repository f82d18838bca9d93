// Runs against a scripted SQL Server: what the tool sends, and how it shows
// what the server answers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sqltool/core/batch/batch_engine.h"
#include "sqltool/core/batch/query_runner.h"
#include "sqltool/tests/scripted_session.h"
#include "sqltool/tests/window_events.h"

namespace lunvar::testing {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedAnswer;
using testing::ScriptedResult;
using testing::ScriptedSession;
using testing::SqlServerRecord;
using testing::WindowEvents;

// Calls RunBatches directly, without a QueryRunner, so a test sees the raw RunReport and not the
// lines of the window. The control is local to the call, so these runs cannot be cancelled from a
// test.
RunReport RunScript(ScriptedSession& session, const std::string& script, bool parse_only = false,
                    FetchPath path = FetchPath::kBound) {
  RunControl control;
  return RunBatches(session, RunRequest{script, parse_only, path}, control);
}

// Leaves the columns empty, which is what makes ScriptedCommand::IsRowSet answer false. With n =
// -1 the result carries only its records, and the tests expect no rows-affected line for it.
ScriptedResult Count(long long n, std::vector<ServerRecord> records = {}) {
  ScriptedResult result;
  result.rows_affected = n;
  result.records = std::move(records);
  return result;
}

// rows_affected stays -1, so a count line shown for such a result must come from the rows that
// were fetched.
ScriptedResult Rowset(std::vector<ResultColumn> columns, std::vector<std::vector<testing::Cell>> rows) {
  ScriptedResult result;
  result.columns = std::move(columns);
  result.rows = std::move(rows);
  return result;
}

ScriptedAnswer Results(std::vector<ScriptedResult> results) {
  ScriptedAnswer answer;
  answer.results = std::move(results);
  return answer;
}

// The records belong to the answer and not to a result: a failed ScriptedCommand::Execute copies
// these and returns before it looks at any results.
ScriptedAnswer Failure(std::vector<ServerRecord> records) {
  ScriptedAnswer answer;
  answer.status = CallStatus::kFailed;
  answer.records = std::move(records);
  return answer;
}

// The "norecords: " prefix shows that both switches go through ExecuteNoRecords and not through a
// command. They surround the whole script once, not each batch, and are not timed: two batches
// give two timings.
TEST(ParseOnlyTest, SendsTheSqlServerTextsAroundTheBatches) {
  ScriptedSession session;
  RunReport report = RunScript(session, "select 1 from t\r\nGO\r\nupdate t set a = 1", true);
  EXPECT_EQ(session.Log(), (std::vector<std::string>{"norecords: set parseonly on", "select 1 from t",
                                                     "update t set a = 1", "norecords: set parseonly off"}));
  EXPECT_TRUE(report.messages.empty());
  EXPECT_TRUE(report.results.empty());
  EXPECT_EQ(report.timings_ms.size(), 2u);
  EXPECT_FALSE(report.has_errors);
}

// The log must end with the failed switch: neither the batch nor the switch back off may follow
// it. Sending the batch anyway would execute a script that was only meant to be parsed.
TEST(ParseOnlyTest, FailingToSwitchItOnRunsNoBatch) {
  ScriptedSession session;
  session.Answer("set parseonly on", Failure({SqlServerRecord(156, 15, 1, 1, "Incorrect syntax")}));
  RunReport report = RunScript(session, "select 1", true);
  EXPECT_EQ(session.Log(), (std::vector<std::string>{"norecords: set parseonly on"}));
  ASSERT_EQ(report.messages.size(), 1u);
  EXPECT_EQ(report.messages[0], "服务器: 消息 156, 级别 15, 状态 1, 行 1\r\nIncorrect syntax");
  EXPECT_TRUE(report.timings_ms.empty());
  EXPECT_TRUE(report.has_errors);
}

// Both runs share one session, so a parse-only setting left on by the first would keep the second
// from executing its statement.
TEST(ParseOnlyTest, WindowSwitchesParseOnlyForOneRunOnly) {
  ScriptedSession session;
  WindowEvents events;
  QueryRunner runner(session, events);
  testing::RunInWindow(runner, events, "select 1", true);
  testing::RunInWindow(runner, events, "select 2");
  EXPECT_EQ(session.Log(), (std::vector<std::string>{"norecords: set parseonly on", "select 1",
                                                     "norecords: set parseonly off", "select 2"}));
}

// Four batches give three messages. Record 5701 is a context change and shows nothing, the print
// shows its text, the count of 3 shows a line, and the last batch shows "x" alone although 2 rows
// were affected.
TEST(ServerMessagesTest, PrintContextChangeAndRowCounts) {
  ScriptedSession session;
  session.Answer("use hotel", Results({Count(-1, {SqlServerRecord(5701, 10, 1, 1, "Changed database context")})}));
  session.Answer("print 'hello'", Results({Count(-1, {SqlServerRecord(0, 0, 1, 1, "hello")})}));
  session.Answer("update t set a = 1", Results({Count(3)}));
  // A count that came with an information record shows no rows-affected line.
  session.Answer("print 'x' update t set a = 2", Results({Count(2, {SqlServerRecord(0, 0, 1, 1, "x")})}));
  RunReport report = RunScript(session,
                               "use hotel\r\ngo\r\nprint 'hello'\r\ngo\r\nupdate t set a = 1\r\ngo\r\n"
                               "print 'x' update t set a = 2");
  EXPECT_EQ(report.messages, (std::vector<std::string>{"hello", "\r\n（所影响的行数为 3 行）\r\n", "x"}));
  EXPECT_FALSE(report.has_errors);
  EXPECT_EQ(report.timings_ms.size(), 4u);
}

// Both records of the failed batch are joined into one message, in their order, and only the
// record with a procedure names one. has_errors outlives the successful second batch, so the
// message page is chosen even though there is a result to show in the grid.
TEST(ServerMessagesTest, FailedBatchShowsEveryRecordAndTheNextBatchRuns) {
  ScriptedSession session;
  session.Answer("exec p_fail", Failure({SqlServerRecord(50000, 16, 1, 4, "first", "p_fail"),
                                         SqlServerRecord(3609, 16, 1, 1, "second")}));
  session.Answer("select 1", Results({Rowset({{"n", ColumnClass::kOther}}, {{"1"}})}));
  RunReport report = RunScript(session, "exec p_fail\r\nGO\r\nselect 1");
  ASSERT_EQ(report.messages.size(), 2u);
  EXPECT_EQ(report.messages[0],
            "服务器: 消息 50000, 级别 16, 状态 1, 过程 p_fail, 行 4\r\nfirst\r\n"
            "服务器: 消息 3609, 级别 16, 状态 1, 行 1\r\nsecond");
  EXPECT_EQ(report.messages[1], "\r\n（所影响的行数为 1 行）\r\n");
  EXPECT_TRUE(report.has_errors);
  ASSERT_EQ(report.results.size(), 1u);
  EXPECT_EQ(PageAfterRun(report), ResultPage::kMessages);
  EXPECT_EQ(FinishedStatus(report), "批查询已完成, 但有错误.");
}

// The severity is 16, as for an ordinary error; number 11 is what makes the record fatal. The
// batch that broke the connection is still timed, and the second one is never sent.
TEST(ServerMessagesTest, NetworkErrorEndsTheRunAfterItsBatch) {
  ScriptedSession session;
  session.Answer("select 1", Failure({SqlServerRecord(11, 16, 1, 0, "General network error")}));
  RunReport report = RunScript(session, "select 1\r\ngo\r\nselect 2");
  EXPECT_EQ(session.Log(), (std::vector<std::string>{"select 1"}));
  EXPECT_TRUE(report.fatal);
  EXPECT_EQ(report.timings_ms.size(), 1u);
}

// Three results give two grids but three messages: the lines read 2 for the fetched rows, 2 for
// the update count and 0 for the empty rowset. Bound binary text gains the 0x prefix, while a null
// shows as NULL without one. The empty rowset still keeps its column names.
TEST(ResultsTest, SeveralResultsOfOneBatch) {
  ScriptedSession session;
  session.Answer("batch", Results({Rowset({{"a", ColumnClass::kText}, {"b", ColumnClass::kBinary}},
                                          {{"x", "00ff10"}, {std::nullopt, std::nullopt}}),
                                   Count(2), Rowset({{"n", ColumnClass::kOther}}, {})}));
  RunReport report = RunScript(session, "batch");
  ASSERT_EQ(report.results.size(), 2u);
  EXPECT_EQ(report.results[0].column_names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(report.results[0].row(0), (RowDataList::Row{"x", "0x00ff10"}));
  EXPECT_EQ(report.results[0].row(1), (RowDataList::Row{"NULL", "NULL"}));
  EXPECT_EQ(report.results[1].row_count(), 0u);
  EXPECT_EQ(report.results[1].column_names(), (std::vector<std::string>{"n"}));
  EXPECT_EQ(report.messages,
            (std::vector<std::string>{"\r\n（所影响的行数为 2 行）\r\n", "\r\n（所影响的行数为 2 行）\r\n",
                                      "\r\n（所影响的行数为 0 行）\r\n"}));
}

// The same answer is read over both fetch paths. The bound path cuts the 300 characters to 256 and
// shows binary data as hex; the other path keeps the whole text and shows "(Blob)". A null binary
// cell must read NULL there, so the null check has to come before the binary one.
TEST(ResultsTest, FieldByFieldPathShowsBlobAndWholeText) {
  ScriptedSession session;
  std::string long_text(300, 'q');
  session.Answer("select b, t", Results({Rowset({{"b", ColumnClass::kBinary}, {"t", ColumnClass::kText}},
                                                {{"00ff", long_text}, {std::nullopt, std::nullopt}})}));
  RunReport bound = RunScript(session, "select b, t");
  RunReport by_value = RunScript(session, "select b, t", false, FetchPathForVersion("1.5"));
  ASSERT_EQ(bound.results.size(), 1u);
  ASSERT_EQ(by_value.results.size(), 1u);
  EXPECT_EQ(bound.results[0].row(0), (RowDataList::Row{"0x00ff", std::string(256, 'q')}));
  EXPECT_EQ(by_value.results[0].row(0), (RowDataList::Row{"(Blob)", long_text}));
  EXPECT_EQ(by_value.results[0].row(1), (RowDataList::Row{"NULL", "NULL"}));
}

// fail_at_row counts from 0, so two rows are delivered and the third call of Next throws. The rows
// already read are dropped along with their count line, leaving the server's error as the only
// message.
TEST(ResultsTest, FailedFetchShowsTheServerErrorAndCountsAsAnError) {
  ScriptedSession session;
  ScriptedResult rows = Rowset({{"q", ColumnClass::kOther}}, {{"1"}, {"2"}, {"3"}});
  rows.fail_at_row = 2;
  rows.fetch_error = SqlServerRecord(8134, 16, 1, 1, "Divide by zero error encountered.");
  session.Answer("select 1 / (2 - a) from t", Results({rows}));
  RunReport report = RunScript(session, "select 1 / (2 - a) from t");
  EXPECT_EQ(
      report.messages,
      (std::vector<std::string>{"服务器: 消息 8134, 级别 16, 状态 1, 行 1\r\nDivide by zero error encountered."}));
  EXPECT_TRUE(report.results.empty());
  EXPECT_TRUE(report.has_errors);
  EXPECT_EQ(FinishedStatus(report), "批查询已完成, 但有错误.");
}

// The log is empty because not even a switch statement is sent. Running the batch without the
// switch would execute it, so the run ends with one error message instead.
TEST(ParseOnlyTest, ServerWithoutParseOnlyRunsNoBatch) {
  ScriptedSession session(PostgresDialect());
  RunReport report = RunScript(session, "select 1", true);
  EXPECT_TRUE(session.Log().empty());
  EXPECT_TRUE(report.has_errors);
  EXPECT_EQ(report.messages.size(), 1u);
}

TEST(ConnectionTest, ClosedConnectionIsOpenedAgainFirst) {
  ScriptedSession session;
  session.set_open(false);
  RunReport report = RunScript(session, "select 1");
  EXPECT_EQ(session.reopen_count(), 1);
  EXPECT_EQ(session.Log(), (std::vector<std::string>{"select 1"}));
  EXPECT_FALSE(report.has_errors);
}

// AnswerReopen gives a failed outcome and leaves the session closed. The record's text is split at
// its line break, so one message fills two lines of the pane, and its line number 0 is shown as it
// is.
TEST(ConnectionTest, ConnectionThatCannotBeOpenedEndsTheRunBeforeTheFirstBatch) {
  ScriptedSession session;
  session.set_open(false);
  CallOutcome refused;
  refused.status = CallStatus::kFailed;
  refused.records = {SqlServerRecord(17, 16, 1, 0, "SQL Server does not exist or access denied.")};
  session.AnswerReopen(refused, false);
  WindowEvents events;
  QueryRunner runner(session, events);
  FinishedRun shown = testing::RunInWindow(runner, events, "select 1");
  EXPECT_TRUE(session.Log().empty());
  EXPECT_EQ(shown.message_lines, (std::vector<std::string>{"服务器: 消息 17, 级别 16, 状态 1, 行 0",
                                                           "SQL Server does not exist or access denied."}));
}

// The script only returns the record and does not close the session, so the single reopen in the
// second run follows from how the runner treats number 11. The flag stays set between the runs and
// clears once the reopened connection has worked.
TEST(ConnectionTest, BrokenConnectionIsClosedAndOpenedAgainByTheNextRun) {
  ScriptedSession session;
  session.Answer("select 1", Failure({SqlServerRecord(11, 16, 1, 0, "General network error")}));
  WindowEvents events;
  QueryRunner runner(session, events);
  testing::RunInWindow(runner, events, "select 1");
  EXPECT_TRUE(runner.connection_broken());
  FinishedRun second = testing::RunInWindow(runner, events, "select 2");
  EXPECT_EQ(session.reopen_count(), 1);
  EXPECT_FALSE(runner.connection_broken());
  EXPECT_EQ(second.status, "批查询已完成.");
}

TEST(CancelTest, CancelDuringTheFirstOfThreeBatchesRunsNeitherOther) {
  ScriptedSession session;
  ScriptedAnswer slow;
  slow.blocks_until_cancel = true;
  session.Answer("waitfor delay '00:01:00'", slow);
  WindowEvents events;
  QueryRunner runner(session, events);
  // The loop below waits until the statement is in the log. ScriptedCommand records it before
  // blocking, so from then on the cancel hits the first batch; an earlier cancel could end the run
  // before anything was sent, and the log check would fail.
  ASSERT_TRUE(runner.Execute("waitfor delay '00:01:00'\r\ngo\r\nselect 2\r\ngo\r\nselect 3", ""));
  while (session.Log().empty()) std::this_thread::sleep_for(1ms);
  runner.Cancel();
  EXPECT_EQ(runner.status(), "正在取消批查询, 请等待...");
  // FinishRun is called only after the run has ended; the time limit turns a cancel that never
  // arrives into a failed test instead of a hang.
  ASSERT_TRUE(events.WaitEnded(5s));
  FinishedRun shown = runner.FinishRun();
  EXPECT_EQ(session.Log(), (std::vector<std::string>{"waitfor delay '00:01:00'"}));
  EXPECT_EQ(session.cancel_count(), 1);
  ASSERT_GE(shown.message_lines.size(), 1u);
  EXPECT_EQ(shown.message_lines[0], "用户已取消查询");
  EXPECT_EQ(shown.status, "批查询已取消.");
  EXPECT_FALSE(runner.executing());
}

// GO counts in either case and with blanks around it, and the empty stretches between such lines
// make no batch. A run without batches still reports success and ends on the message page.
TEST(WindowTest, OnlyGoLinesRunNoBatch) {
  ScriptedSession session;
  WindowEvents events;
  QueryRunner runner(session, events);
  FinishedRun shown = testing::RunInWindow(runner, events, "GO\r\n\r\n go \r\n");
  EXPECT_TRUE(session.Log().empty());
  EXPECT_EQ(shown.message_lines, (std::vector<std::string>{"命令执行成功."}));
  EXPECT_EQ(shown.status, "批查询已完成.");
  EXPECT_EQ(shown.page, ResultPage::kMessages);
}

// A selection replaces the whole editor text, so "select 1" never reaches the log. An empty editor
// is refused before a run starts, which leaves the runner free for the next call.
TEST(WindowTest, SelectionRunsAloneAndEmptyEditorRunsNothing) {
  ScriptedSession session;
  WindowEvents events;
  QueryRunner runner(session, events);
  EXPECT_FALSE(runner.Execute("", ""));
  ASSERT_TRUE(runner.Execute("select 1\r\nselect 2", "select 2"));
  EXPECT_FALSE(runner.Execute("select 3", ""));  // one run at a time
  ASSERT_TRUE(events.WaitEnded(5s));
  runner.FinishRun();
  EXPECT_EQ(session.Log(), (std::vector<std::string>{"select 2"}));
  EXPECT_EQ(events.statuses.front(), "正在执行批查询...");
}

// The count message starts and ends with a line break, so it splits into an empty line, the text
// and another empty line. One more empty line separates the timings, hence the two in a row.
// Without messages a default success line stands in.
TEST(WindowTest, MessagePaneLinesWithTimings) {
  RunReport report;
  report.messages = {"hello", "\r\n（所影响的行数为 3 行）\r\n"};
  report.timings_ms = {12, 0};
  EXPECT_EQ(MessagePaneLines(report),
            (std::vector<std::string>{"hello", "", "（所影响的行数为 3 行）", "", "", "耗时: ", " 12", " 0"}));
  RunReport empty;
  empty.timings_ms = {5};
  EXPECT_EQ(MessagePaneLines(empty), (std::vector<std::string>{"命令执行成功.", "", "耗时: ", " 5"}));
}

// One report is changed step by step, so the order of the checks matters: an error outranks a
// cancel in the status text, and it moves the page back from the grid to the messages.
TEST(WindowTest, StatusAndPage) {
  RunReport report;
  EXPECT_EQ(FinishedStatus(report), "批查询已完成.");
  EXPECT_EQ(PageAfterRun(report), ResultPage::kMessages);
  report.results.emplace_back();
  EXPECT_EQ(PageAfterRun(report), ResultPage::kGrid);
  report.cancelled = true;
  EXPECT_EQ(FinishedStatus(report), "批查询已取消.");
  report.has_errors = true;
  EXPECT_EQ(FinishedStatus(report), "批查询已完成, 但有错误.");
  EXPECT_EQ(PageAfterRun(report), ResultPage::kMessages);
}

}  // namespace
}  // namespace lunvar::testing
