/*
 * Checks how server records become the messages of a run. Single records are first classified
 * under the rules of a dialect, then formatted by their kind, and whole call outcomes are finally
 * collected into one kind and one text. The remaining tests cover the clean-up of driver text and
 * the states that count as a cancel. The records are built by hand, so no session is needed.
 */
#include "sqltool/core/batch/server_messages.h"

#include <gtest/gtest.h>

#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

using testing::SqlServerRecord;

// Takes the SQLSTATE directly, where SqlServerRecord derives it from the severity. That is why the
// SQL Server link failure below is built here too: 08S01 cannot come out of the other helper.
ServerRecord PgRecord(std::string sqlstate, long native, std::string text) {
  ServerRecord record;
  record.sqlstate = std::move(sqlstate);
  record.native = native;
  record.text = std::move(text);
  return record;
}

CallOutcome Failed(std::vector<ServerRecord> records) {
  CallOutcome outcome;
  outcome.status = CallStatus::kFailed;
  outcome.records = std::move(records);
  return outcome;
}

struct ClassifyCase {
  const char* name;
  ServerRecord record;
  bool sql_server;
  RecordKind kind;
};

// Found by GoogleTest through the namespace of ClassifyCase; a failing case then prints its name
// instead of the raw bytes of the struct.
void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.name; }

class ClassifyRecordTest : public ::testing::TestWithParam<ClassifyCase> {};

// The dialect decides which fields count. For SQL Server the message number matters: 8153 is an
// error despite severity 10, 0 is information, and 11 is fatal at the same severity as the plain
// error 208. For PostgreSQL the SQLSTATE decides: 42P01 is an error although its native number is
// 0, and 01000 is information although its number is 1. 08S01 is fatal under both.
TEST_P(ClassifyRecordTest, Classifies) {
  const ServerDialect& dialect = GetParam().sql_server ? SqlServerDialect() : PostgresDialect();
  EXPECT_EQ(ClassifyRecord(GetParam().record, dialect), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ClassifyRecordTest,
    ::testing::Values(
        ClassifyCase{"SqlServerPrint", SqlServerRecord(0, 0, 1, 1, "hi"), true, RecordKind::kInformation},
        ClassifyCase{"SqlServerContextChange", SqlServerRecord(5701, 10, 1, 1, "Changed database context"), true,
                     RecordKind::kContextChange},
        ClassifyCase{"SqlServerError", SqlServerRecord(208, 16, 1, 1, "Invalid object name"), true, RecordKind::kError},
        ClassifyCase{"SqlServerWarningWithNumber", SqlServerRecord(8153, 10, 1, 1, "Null value is eliminated"), true,
                     RecordKind::kError},
        ClassifyCase{"SqlServerNetworkError", SqlServerRecord(11, 16, 1, 0, "General network error"), true,
                     RecordKind::kFatal},
        ClassifyCase{"SqlServerLinkFailure", PgRecord("08S01", 20004, "Communication link failure"), true,
                     RecordKind::kFatal},
        ClassifyCase{"PostgresNotice", PgRecord("00000", -1, "NOTICE: hi"), false, RecordKind::kInformation},
        ClassifyCase{"PostgresWarning", PgRecord("01000", 1, "WARNING: hi"), false, RecordKind::kInformation},
        ClassifyCase{"PostgresErrorNativeZero", PgRecord("42P01", 0, "ERROR: no table"), false, RecordKind::kError},
        ClassifyCase{"PostgresLostConnection", PgRecord("08S01", 35, "connection lost"), false, RecordKind::kFatal}),
    [](const ::testing::TestParamInfo<ClassifyCase>& info) { return std::string(info.param.name); });

// The procedure part appears only when the record names one. Information shows its bare text
// without a header, and a context change formats to an empty string.
TEST(FormatServerRecordTest, ErrorHasHeaderLineThenText) {
  EXPECT_EQ(FormatServerRecord(SqlServerRecord(208, 16, 1, 3, "Invalid object name 'x'."), RecordKind::kError),
            "服务器: 消息 208, 级别 16, 状态 1, 行 3\r\nInvalid object name 'x'.");
  EXPECT_EQ(FormatServerRecord(SqlServerRecord(50000, 16, 2, 7, "boom", "p_test"), RecordKind::kError),
            "服务器: 消息 50000, 级别 16, 状态 2, 过程 p_test, 行 7\r\nboom");
  EXPECT_EQ(FormatServerRecord(SqlServerRecord(0, 0, 1, 1, "printed"), RecordKind::kInformation), "printed");
  EXPECT_EQ(FormatServerRecord(SqlServerRecord(5701, 10, 1, 1, "ctx"), RecordKind::kContextChange), "");
}

// The two headers are identical, so dropping repeated headers or keeping just the first record
// would lose a message. The records are joined by one line break, with none after the last.
TEST(CollectRecordsTest, EveryRecordOfAFailedBatchIsKept) {
  Collection c = CollectRecords(Failed({SqlServerRecord(207, 16, 1, 2, "Invalid column name 'a'."),
                                        SqlServerRecord(207, 16, 1, 2, "Invalid column name 'b'.")}),
                                SqlServerDialect());
  EXPECT_EQ(c.kind, CollectionKind::kErrors);
  EXPECT_EQ(c.text,
            "服务器: 消息 207, 级别 16, 状态 1, 行 2\r\nInvalid column name 'a'.\r\n"
            "服务器: 消息 207, 级别 16, 状态 1, 行 2\r\nInvalid column name 'b'.");
}

TEST(CollectRecordsTest, KindsAndTexts) {
  CallOutcome none;
  EXPECT_EQ(CollectRecords(none, SqlServerDialect()).kind, CollectionKind::kNone);

  CallOutcome info;
  // The context change formats to nothing and must not leave an empty line in front of the text
  // that follows it.
  info.records = {SqlServerRecord(5701, 10, 1, 1, "ctx"), SqlServerRecord(0, 0, 1, 2, "after use")};
  Collection c = CollectRecords(info, SqlServerDialect());
  EXPECT_EQ(c.kind, CollectionKind::kInformation);
  EXPECT_EQ(c.text, "after use");

  // An information record among errors makes the collection information.
  Collection mixed = CollectRecords(Failed({SqlServerRecord(0, 0, 1, 1, "p"), SqlServerRecord(208, 16, 1, 2, "e")}),
                                    SqlServerDialect());
  EXPECT_EQ(mixed.kind, CollectionKind::kInformation);

  // A broken connection outranks everything else.
  Collection fatal =
      CollectRecords(Failed({SqlServerRecord(0, 0, 1, 1, "p"), SqlServerRecord(11, 16, 1, 0, "General network error")}),
                     SqlServerDialect());
  EXPECT_EQ(fatal.kind, CollectionKind::kConnectionBroken);

  // No record tells of the break here; the connection_lost flag alone has to be enough.
  CallOutcome lost = Failed({});
  lost.connection_lost = true;
  EXPECT_EQ(CollectRecords(lost, PostgresDialect()).kind, CollectionKind::kConnectionBroken);
}

// Bracketed tags are dropped only at the start and only when closed, so "[unterminated" stays
// whole. A lone \n or \r becomes \r\n, while an existing \r\n is kept as one break and not
// doubled.
TEST(CleanMessageTextTest, DropsDriverTagsAndUsesCrLf) {
  EXPECT_EQ(CleanMessageText("[FreeTDS][SQL Server]Invalid object name 'x'."), "Invalid object name 'x'.");
  EXPECT_EQ(CleanMessageText("ERROR: bad;\nError while executing the query"),
            "ERROR: bad;\r\nError while executing the query");
  EXPECT_EQ(CleanMessageText("a\r\nb\rc"), "a\r\nb\r\nc");
  EXPECT_EQ(CleanMessageText("[unterminated"), "[unterminated");
}

// The second argument tells whether a cancel was requested. HY008 counts as a cancel by itself;
// 57014 and HY010 also have other causes and count only after a request. A request alone is not
// enough: 42000 stays an error, so a real failure that arrives during a cancel is still reported.
TEST(IsCancelStateTest, OperationCancelledAndQueryCancelledOnRequest) {
  EXPECT_TRUE(IsCancelState("HY008", false));
  EXPECT_TRUE(IsCancelState("57014", true));
  EXPECT_FALSE(IsCancelState("57014", false));  // a statement timeout is an error
  EXPECT_FALSE(IsCancelState("42000", true));
  // A cancel that reached the statement between two rows closed its cursor.
  EXPECT_TRUE(IsCancelState("HY010", true));
  EXPECT_FALSE(IsCancelState("HY010", false));
}

}  // namespace
}  // namespace lunvar::testing
