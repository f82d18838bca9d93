// Query windows over PostgreSQL and SQLite: titles, runs and their result
// pages, the questions at closing, and script files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/testing/temp_dir.h"
#include "sqltool/app/window/query_window.h"
#include "sqltool/core/session/server_query.h"
#include "sqltool/tests/app_test_support.h"

namespace lunvar::testing {
namespace {

namespace fs = std::filesystem;

struct EngineCase {
  Engine engine;
  // A query that runs for several seconds.
  const char* slow_query;
};

// Named by its engine: gtest would otherwise print the struct's bytes,
// padding that was never written among them.
void PrintTo(const EngineCase& c, std::ostream* out) { *out << korvan::db::testing::EngineName(c.engine); }

class QueryWindowTest : public ::testing::TestWithParam<EngineCase> {
 protected:
  // App() comes before any window, as Qt widgets can't be built without an application object. A
  // failure or skip here also keeps gtest from running the test body.
  void SetUp() override {
    App();
    database_ = TestDatabase::Make(GetParam().engine);
    if (database_ == nullptr) {
      if (korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set";
      GTEST_SKIP() << "no test PostgreSQL";
    }
  }
  // Destroys the windows while the database, number source and prompts they were built with still
  // exist.
  void TearDown() override { windows_.clear(); }

  // Returns null if the connection can't be set up. The pointer stays valid until its entry leaves
  // windows_, since growth of the vector moves the owning pointers and not the windows.
  QueryWindow* NewWindow() {
    auto window = std::make_unique<QueryWindow>(database_->Open(), database_->connection_string(), numbers_, prompts_,
                                                FetchPath::kBound);
    if (!window->InitConnection()) return nullptr;
    window->resize(600, 800);
    window->show();
    windows_.push_back(std::move(window));
    return windows_.back().get();
  }

  // ExecuteQuery() returns before the run is over, so this waits until the window reports that it
  // has ended. A failed ASSERT returns from this helper but doesn't stop the test that called it.
  void Run(QueryWindow* window, const std::string& script) {
    window->editor()->setPlainText(QString::fromStdString(script));
    window->ExecuteQuery();
    ASSERT_TRUE(WaitFor([&] { return !window->executing(); }));
  }

  std::unique_ptr<TestDatabase> database_;
  UntitledNumbers numbers_;
  TestPrompts prompts_;
  std::vector<std::unique_ptr<QueryWindow>> windows_;
};

TEST_P(QueryWindowTest, UntitledNumbersAndCaption) {
  QueryWindow* first = NewWindow();
  ASSERT_NE(first, nullptr);
  QueryWindow* second = NewWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->title(), "无标题1");
  EXPECT_EQ(second->title(), "无标题2");
  // Destroys the first window. Its number isn't handed out again: the next window gets 3, not 1.
  windows_.erase(windows_.begin());
  EXPECT_EQ(NewWindow()->title(), "无标题3");
  EXPECT_EQ(second->windowTitle().toStdString(),
            "查询 -- " + second->server_name() + "." + DatabaseShown(second->database()) + "." +
                second->login_name() + " -- 无标题2");
  if (GetParam().engine == Engine::kPostgres) {
    EXPECT_EQ(second->login_name(), "kor");
  }
}

TEST_P(QueryWindowTest, ResultPages) {
  QueryWindow* window = NewWindow();
  ASSERT_NE(window, nullptr);
  // The separator has blanks around it and the lines end in a bare line feed, yet the script must
  // still split into two batches.
  Run(window, "select 1 as a\n  go  \nselect 2 as b, 3 as c");
  std::vector<DataGrid*> grids = window->grids();
  ASSERT_EQ(grids.size(), 2u);
  // With more than one result, every grid gets the same fixed height instead of sharing out the
  // page.
  for (DataGrid* grid : grids) EXPECT_EQ(grid->height(), kStackedGridHeight);
  // Stacked once the layout has run.
  EXPECT_TRUE(WaitFor([&] { return grids[0]->geometry().bottom() < grids[1]->geometry().top(); }));
  EXPECT_EQ(grids[1]->rows().cell(0, 1), "3");
  EXPECT_EQ(window->pages()->currentIndex(), 0);

  Run(window, "select 1 as a");
  // A new run replaces the grids of the one before, so the count falls from two to one.
  ASSERT_EQ(window->grids().size(), 1u);
  DataGrid* single = window->grids()[0];
  EXPECT_TRUE(WaitFor([&] { return single->height() > kStackedGridHeight; }));  // fills the page
  EXPECT_EQ(window->pages()->tabText(1), "消息");

  Run(window, "select * from no_such_table");
  // Page 0 holds the grids and page 1 the messages; an error brings the messages to the front.
  EXPECT_EQ(window->pages()->currentIndex(), 1);
  EXPECT_FALSE(window->messages()->toPlainText().isEmpty());
}

TEST_P(QueryWindowTest, ClosingDuringARunAndAnsweringNoKeepsTheRun) {
  QueryWindow* window = NewWindow();
  ASSERT_NE(window, nullptr);
  window->editor()->setPlainText(QString::fromUtf8(GetParam().slow_query));
  window->ExecuteQuery();
  ASSERT_TRUE(window->executing());
  // Answers are set before close(), which asks its questions before it returns. Here No refuses
  // the cancelling, so the close is turned down and the run continues.
  prompts_.answers = {Answer::kNo};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->executing());
  // Exactly one question: after the refusal, close() doesn't go on to ask about the text.
  EXPECT_EQ(prompts_.asked, (std::vector<std::string>{"是否要取消此次查询?"}));
  prompts_.answers = {Answer::kYes, Answer::kNo};  // cancel, then do not save the text
  EXPECT_TRUE(window->close());
  // Checked without waiting, so the run must already have ended when close() returns.
  EXPECT_FALSE(window->executing());
}

TEST_P(QueryWindowTest, ModifiedTextAndCancelKeepsTheWindow) {
  QueryWindow* window = NewWindow();
  ASSERT_NE(window, nullptr);
  window->editor()->setPlainText(QStringLiteral("select 1"));
  // Sets the flag directly, so the question doesn't depend on how setPlainText() leaves it.
  window->editor()->document()->setModified(true);
  prompts_.answers = {Answer::kCancel};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(prompts_.asked.back(), "无标题1 中的文本已经修改\r\n\r\n是否保存更改?");
}

// The order matters: the suites below pick PostgreSQL by index 0 and SQLite by index 1. Each slow
// query must outlast the questions asked while it runs.
const EngineCase kEngines[] = {
    {Engine::kPostgres, "select pg_sleep(20)"},
    {Engine::kSqlite,
     "with recursive c(x) as (select 1 union all select x + 1 from c where x < 200000000) select count(*) from c"},
};

INSTANTIATE_TEST_SUITE_P(Engines, QueryWindowTest, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return korvan::db::testing::EngineName(info.param.engine); });

// An open transaction at closing, on PostgreSQL.
class TransactionCloseTest : public QueryWindowTest {};

// Uses a separate connection, which can't see another session's uncommitted rows, so it counts
// what was really committed.
long long Count(TestDatabase& db) {
  auto observer = db.scratch->Connect();
  return observer->Query("select count(*) from t")[0][0].AsInt();
}

TEST_P(TransactionCloseTest, CancelKeepsItAndNoRollsItBack) {
  QueryWindow* window = NewWindow();
  ASSERT_NE(window, nullptr);
  // Runs apart from the transaction, so the table is already committed and survives the rollback
  // for Count() to query.
  Run(window, "create table t (a int)");
  // No commit follows, so the transaction stays open after the run and close() has something to
  // ask about.
  Run(window, "begin; insert into t values (1)");
  prompts_.answers = {Answer::kCancel};
  // Cancel leaves both window and transaction as they were; the next query then finds the row on
  // the same session.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(prompts_.asked.back(), "有未提交的事务。\r\n\r\n是否希望在关闭窗口之前提交这些事务？");
  Run(window, "select count(*) from t");
  EXPECT_EQ(window->grids().at(0)->rows().cell(0, 0), "1");  // still inside the transaction
  prompts_.answers = {Answer::kNo, Answer::kNo};             // roll back, do not save
  EXPECT_TRUE(window->close());
  // Destroys the window before counting, so nothing of its session remains.
  windows_.clear();
  EXPECT_EQ(Count(*database_), 0);
}

INSTANTIATE_TEST_SUITE_P(Postgres, TransactionCloseTest, ::testing::Values(kEngines[0]),
                         [](const auto&) { return std::string("PostgreSQL"); });

// Script files, over SQLite.
class ScriptFileTest : public QueryWindowTest {
 protected:
  // Moves into the temporary folder so that relative file names land there. The old folder is
  // stored first, and this happens even if the base class skipped, so TearDown() has a folder to
  // return to.
  void SetUp() override {
    QueryWindowTest::SetUp();
    previous_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  void TearDown() override {
    // Leaves the temporary folder before folder_ is destroyed.
    fs::current_path(previous_);
    QueryWindowTest::TearDown();
  }
  // Binary mode keeps line ends and GBK bytes exactly as they are on disk, which the byte
  // comparisons rely on.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement.
  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  korvan::testing::TempDir folder_{"lunvar-scripts"};
  fs::path previous_;
};

TEST_P(ScriptFileTest, OpenAndSaveGbkWithCrLfByteForByte) {
  const std::string bytes = "select '\xB7\xBF\xBC\xE4' as room\r\ngo\r\n";  // 房间
  Write(folder_.path() / "in.sql", bytes);
  QueryWindow* window = NewWindow();
  ASSERT_NE(window, nullptr);
  prompts_.open_path = QString::fromStdString((folder_.path() / "in.sql").string());
  window->OpenFile();
  // Loading decodes the four GBK bytes into two characters and turns each CR LF into a single line
  // feed; saving must reverse both.
  EXPECT_EQ(window->editor()->toPlainText(), QStringLiteral("select '房间' as room\ngo\n"));
  EXPECT_EQ(window->title(), prompts_.open_path.toStdString());
  prompts_.save_path = QString::fromStdString((folder_.path() / "out.sql").string());
  EXPECT_TRUE(window->SaveFileAs());
  EXPECT_EQ(Read(folder_.path() / "out.sql"), bytes);
  EXPECT_TRUE(window->close());  // saved: nothing to ask
  EXPECT_TRUE(prompts_.asked.empty());
}

TEST_P(ScriptFileTest, AnUntitledWindowNeverWritesAFileNamedLikeItsTitle) {
  // The relative name resolves to the temporary folder. Saving to the window's title as if it were
  // a path would overwrite this file.
  Write("无标题1", "keep me");
  QueryWindow* window = NewWindow();
  ASSERT_NE(window, nullptr);
  window->editor()->setPlainText(QStringLiteral("select 1"));
  window->editor()->document()->setModified(true);
  prompts_.save_path = QString::fromStdString((folder_.path() / "named.sql").string());
  // The window has no path yet, so a plain save has to go through the save dialog, counted on the
  // next line.
  EXPECT_TRUE(window->SaveFile());
  EXPECT_EQ(prompts_.save_dialogs, 1);
  EXPECT_EQ(Read("无标题1"), "keep me");
  // The editor text had no line end; the saved file gets a CR LF after its last line.
  EXPECT_EQ(Read(folder_.path() / "named.sql"), "select 1\r\n");
  EXPECT_EQ(window->title(), prompts_.save_path.toStdString());
}

TEST_P(ScriptFileTest, AFailedSaveIsReportedAndKeepsTheWindow) {
  fs::path locked = folder_.path() / "locked";
  fs::create_directory(locked);
  // Without write permission, no new file can be created in the folder.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Folder permissions do not stop root; the process file system refuses
  // new files for everyone.
  fs::path target = geteuid() == 0 ? fs::path("/proc/lunvar-test.sql") : locked / "x.sql";
  QueryWindow* window = NewWindow();
  ASSERT_NE(window, nullptr);
  window->editor()->setPlainText(QStringLiteral("select 1"));
  window->editor()->document()->setModified(true);
  prompts_.save_path = QString::fromStdString(target.string());
  EXPECT_FALSE(window->SaveFileAs());
  ASSERT_EQ(prompts_.errors.size(), 1u);
  // The message must name the file that couldn't be written.
  EXPECT_NE(prompts_.errors[0].find(target.string()), std::string::npos);
  prompts_.answers = {Answer::kYes};  // save: fails again, so the window stays
  EXPECT_FALSE(window->close());
  // A failed save must not take over the chosen path as the title.
  EXPECT_EQ(window->title(), "无标题1");
  fs::permissions(locked, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ScriptFileTest, ::testing::Values(kEngines[1]),
                         [](const auto&) { return std::string("SQLite"); });

}  // namespace
}  // namespace lunvar::testing
