// What a query window decides without widgets: its own statements, its
// titles, the questions at closing and its script files.
#include <gtest/gtest.h>

#include <deque>

#include "sqltool/core/window/close_questions.h"
#include "sqltool/core/window/script_text.h"
#include "sqltool/core/window/window_statements.h"
#include "sqltool/core/window/window_titles.h"
#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

// One column and one row, the shape the single-value queries read back; std::nullopt as the value
// stands for SQL NULL.
ScriptedAnswer Scalar(const char* column, Cell value) {
  ScriptedResult result;
  result.columns = {ResultColumn{.name = column}};
  result.rows = {{std::move(value)}};
  ScriptedAnswer answer;
  answer.results = {result};
  return answer;
}

// Only the status and records are set, so a test of a lost link must raise connection_lost on the
// answer itself.
ScriptedAnswer Failure(std::vector<ServerRecord> records) {
  ScriptedAnswer answer;
  answer.status = CallStatus::kFailed;
  answer.records = std::move(records);
  return answer;
}

// GoogleTest builds a new fixture for each test, so logs and pane texts do not carry over. Members
// are initialised in the order they are declared, and statements is built from session, so session
// has to stay above it.
struct WindowStatementsTest : ::testing::Test {
  ScriptedSession session;
  std::vector<std::string> pane;
  WindowStatements statements{session, [this](const std::string& text) { pane.push_back(text); }};
};

TEST_F(WindowStatementsTest, ReadsServerAndLoginNames) {
  session.Answer("select convert(sysname, serverproperty(N'servername'))", Scalar("", "DB1\\SQL"));
  session.Answer("SELECT ISNULL(SUSER_SNAME(), SUSER_NAME())", Scalar("", std::nullopt));
  EXPECT_EQ(statements.ServerName(), "DB1\\SQL");
  EXPECT_EQ(statements.LoginName(), "");  // NULL leaves the name empty
  EXPECT_TRUE(pane.empty());
}

// The closing bracket is doubled, so a]b; drop table t becomes [a]]b; drop table t] and the
// semicolon stays inside one quoted name. The log also fixes the order: the options are reset
// before the database changes.
TEST_F(WindowStatementsTest, UseResetsTheOptionsAndQuotesTheName) {
  EXPECT_TRUE(statements.UseDatabase("a]b; drop table t"));
  EXPECT_EQ(session.Log(),
            (std::vector<std::string>{"norecords: set showplan_text off", "norecords: set showplan_all off",
                                      "norecords: SET NOEXEC OFF SET PARSEONLY OFF SET ROWCOUNT 0",
                                      "norecords: use [a]]b; drop table t]"}));
}

TEST_F(WindowStatementsTest, EveryErrorRecordOfAFailedStatementReachesThePane) {
  session.Answer("use [gone]", Failure({SqlServerRecord(911, 16, 1, 1, "Could not locate entry for 'gone'."),
                                        SqlServerRecord(3621, 16, 0, 1, "The statement has been terminated.")}));
  EXPECT_FALSE(statements.UseDatabase("gone"));
  // Both records arrive as one pane text joined by CR LF, not as two calls.
  ASSERT_EQ(pane.size(), 1u);
  EXPECT_EQ(pane[0],
            "服务器: 消息 911, 级别 16, 状态 1, 行 1\r\nCould not locate entry for 'gone'.\r\n"
            "服务器: 消息 3621, 级别 16, 状态 0, 行 1\r\nThe statement has been terminated.");
  EXPECT_FALSE(statements.connection_broken());
}

TEST_F(WindowStatementsTest, ABrokenLinkIsReported) {
  ScriptedAnswer lost = Failure({SqlServerRecord(11, 16, 1, 0, "General network error.")});
  // With this flag set, a failed statement also marks the connection broken and runs the callback;
  // the failed use in the test above, without it, leaves connection_broken() false.
  lost.connection_lost = true;
  session.Answer("use [pubs]", lost);
  bool told = false;
  statements.OnConnectionBroken([&] { told = true; });
  EXPECT_FALSE(statements.UseDatabase("pubs"));
  EXPECT_TRUE(statements.connection_broken());
  EXPECT_TRUE(told);
}

TEST_F(WindowStatementsTest, ListsDatabasesAfterTheOptions) {
  ScriptedResult list;
  list.columns = {ResultColumn{.name = "dbname"}, ResultColumn{.name = "owner"}};
  list.rows = {{"master", "sa"}, {"pubs", "sa"}};
  ScriptedAnswer answer;
  answer.results = {list};
  session.Answer("exec master.dbo.sp_MShasdbaccess", answer);
  EXPECT_EQ(statements.DatabaseList(), (std::vector<std::string>{"master", "pubs"}));
  EXPECT_EQ(session.Log().back(), "exec master.dbo.sp_MShasdbaccess");
  // Three option resets and then the listing; of the two columns only dbname is returned.
  EXPECT_EQ(session.Log().size(), 4u);
}

TEST_F(WindowStatementsTest, TransactionCheckAndItsEnd) {
  session.Answer("select @@trancount", Scalar("", "2"));
  EXPECT_EQ(statements.OpenTransactions(), 2);
  statements.EndTransactions(true);
  statements.EndTransactions(false);
  std::vector<std::string> log = session.Log();
  // Only the last two entries are compared, so whatever was logged before them does not matter
  // here.
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
            (std::vector<std::string>{"norecords: commit tran", "norecords: rollback tran"}));
  // A closed session yields no count at all, which keeps "unknown" apart from zero open
  // transactions.
  session.set_open(false);
  EXPECT_EQ(statements.OpenTransactions(), std::nullopt);
}

TEST(WindowTitlesTest, NumbersAreTakenInOrderAndNeverReused) {
  UntitledNumbers numbers;
  EXPECT_EQ(numbers.Take(), "无标题1");
  EXPECT_EQ(numbers.Take(), "无标题2");
  EXPECT_EQ(WindowCaption("DB1", "pubs", "sa", "无标题3"), "查询 -- DB1.pubs.sa -- 无标题3");
  // A server that reports no database: said plainly, not left blank.
  EXPECT_EQ(WindowCaption("127.0.0.1", "", "lunvar_pw", "无标题1"),
            "查询 -- 127.0.0.1.（未报告库名）.lunvar_pw -- 无标题1");
}

// A window as the close questions see it, recording what was done.
struct FakeWindow : ClosingWindow {
  bool running = false;
  long long transactions = 0;
  bool is_modified = false;
  bool save_result = true;
  std::vector<std::string> done;
  bool executing() const override { return running; }
  void CancelRunAndWait() override {
    done.push_back("cancel");
    // Clearing the flag makes executing() answer false afterwards, as it would once a real run had
    // stopped.
    running = false;
  }
  long long OpenTransactions() override { return transactions; }
  void EndTransactions(bool commit) override { done.push_back(commit ? "commit" : "rollback"); }
  bool modified() const override { return is_modified; }
  std::string title() const override { return "无标题1"; }
  bool Save() override {
    done.push_back("save");
    return save_result;
  }
};

// Answers are handed out in order, one for each question. front() on an empty deque is undefined,
// so a case has to script an answer for every question it will meet.
struct ScriptedPrompt : Prompt {
  std::deque<Answer> answers;
  std::vector<std::string> asked;
  Answer Ask(const std::string& question) override {
    asked.push_back(question);
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  // A message joins the same list as the questions but uses up no answer.
  void Tell(const std::string& message) override { asked.push_back(message); }
};

TEST(CloseQuestionsTest, AnswersDecideWhatHappens) {
  struct Case {
    const char* name;
    bool running;
    long long transactions;
    bool modified;
    bool save_result;
    std::deque<Answer> answers;
    bool closes;
    std::vector<std::string> done;
  };
  // The last row fixes the order of the questions, run, transaction, then text: Yes cancels the
  // run, No rolls back and Yes saves, giving cancel, rollback, save.
  const Case cases[] = {
      {"idle and clean", false, 0, false, true, {}, true, {}},
      {"running, No keeps the run", true, 0, false, true, {Answer::kNo}, false, {}},
      {"running, Yes cancels", true, 0, false, true, {Answer::kYes}, true, {"cancel"}},
      {"transaction, Yes commits", false, 1, false, true, {Answer::kYes}, true, {"commit"}},
      {"transaction, No rolls back", false, 1, false, true, {Answer::kNo}, true, {"rollback"}},
      {"transaction, Cancel keeps all", false, 1, false, true, {Answer::kCancel}, false, {}},
      {"modified, Cancel keeps", false, 0, true, true, {Answer::kCancel}, false, {}},
      {"modified, No discards", false, 0, true, true, {Answer::kNo}, true, {}},
      {"modified, failed save keeps", false, 0, true, false, {Answer::kYes}, false, {"save"}},
      {"all three",
       true,
       1,
       true,
       true,
       {Answer::kYes, Answer::kNo, Answer::kYes},
       true,
       {"cancel", "rollback", "save"}},
  };
  for (const Case& c : cases) {
    FakeWindow window;
    window.running = c.running;
    window.transactions = c.transactions;
    window.is_modified = c.modified;
    window.save_result = c.save_result;
    ScriptedPrompt prompt;
    prompt.answers = c.answers;
    EXPECT_EQ(MayClose(window, prompt), c.closes) << c.name;
    EXPECT_EQ(window.done, c.done) << c.name;
    // An answer left over means fewer questions were asked than the case expects, which the other
    // two checks could miss.
    EXPECT_TRUE(prompt.answers.empty()) << c.name;
  }
}

TEST(CloseQuestionsTest, QuestionTexts) {
  FakeWindow window;
  window.transactions = 1;
  window.is_modified = true;
  ScriptedPrompt prompt;
  // No to the first question rolls back and lets the closing go on, so the second question is
  // reached as well.
  prompt.answers = {Answer::kNo, Answer::kNo};
  MayClose(window, prompt);
  EXPECT_EQ(prompt.asked, (std::vector<std::string>{"有未提交的事务。\r\n\r\n是否希望在关闭窗口之前提交这些事务？",
                                                    "无标题1 中的文本已经修改\r\n\r\n是否保存更改?"}));
}

// In GBK 你 is C4 E3 and 好 is BA C3; the text side holds them as UTF-8 with bare line feeds. The
// way back is exact because the file uses CR LF throughout and ends with one.
TEST(ScriptTextTest, GbkWithCrLfRoundTripsByteForByte) {
  const std::string file = "select '\xC4\xE3\xBA\xC3' from t\r\ngo\r\n\r\nselect 2\r\n";  // 你好
  const std::string text = ScriptFileToText(file);
  EXPECT_EQ(text, "select '你好' from t\ngo\n\nselect 2\n");
  EXPECT_EQ(TextToScriptFile(text), file);
}

TEST(ScriptTextTest, LineEnds) {
  // A lone CR, a lone LF and a CR LF pair each become one line feed; the pair must not count
  // twice.
  EXPECT_EQ(ScriptFileToText("a\rb\nc\r\n"), "a\nb\nc\n");
  EXPECT_EQ(TextToScriptFile("a\nb"), "a\r\nb\r\n");  // the last line gets its end too
  EXPECT_EQ(TextToScriptFile(""), "");
  EXPECT_EQ(TextToScriptFile("emoji \xF0\x9F\x98\x80"), std::nullopt);  // GBK has no such character
}

}  // namespace
}  // namespace lunvar::testing
