// The connect dialog, the main window and the object browser.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "common/testing/scoped_env.h"
#include "sqltool/app/connect/wait_window.h"
#include "sqltool/app/main/about_box.h"
#include "sqltool/app/main/main_window.h"
#include "sqltool/core/connect/server_name.h"
#include "sqltool/tests/app_test_support.h"
#include "sqltool/tests/scripted_session.h"
#include "sqltool/tests/silent_server.h"

namespace lunvar::testing {
namespace {

// The password login of the test server, through the PostgreSQL driver.
struct PasswordLogin {
  // Host and port joined by a comma, the form the dialog's server box takes.
  std::string server;
  std::string user;
  std::string password;
};

// Gives nullopt as soon as one of the three variables is unset. Only a null pointer counts as
// unset, so a variable that is set but empty still yields a login.
std::optional<PasswordLogin> TestPasswordLogin() {
  const char* port = std::getenv("KORVAN_TEST_PG_PORT");
  const char* user = std::getenv("KORVAN_TEST_PG_PASSWORD_USER");
  const char* password = std::getenv("KORVAN_TEST_PG_PASSWORD");
  if (port == nullptr || user == nullptr || password == nullptr) return std::nullopt;
  return PasswordLogin{std::string("127.0.0.1,") + port, user, password};
}

// SetUp() decides for the whole fixture: without the password login, tests that never reach the
// server, such as the wait window's, are skipped as well.
class ConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Read before the body runs, because Fill() dereferences login_ without a check.
    login_ = TestPasswordLogin();
    if (!login_) {
      // Both branches leave SetUp(), and googletest then does not run the test body, so every body
      // may rely on login_ holding a value.
      if (korvan::db::testing::PostgresRequired()) FAIL() << "the test PostgreSQL is not set up";
      GTEST_SKIP() << "no test PostgreSQL";
    }
    // Set through a member rather than a local, so that the setting outlives SetUp() and is in
    // force while the body connects.
    env_.Set("LUNVAR_ODBC_DRIVER", "PostgreSQL Unicode");
  }

  // Enters the test login but does not connect. The password is a parameter so that a test can
  // pair the valid user with a wrong one.
  void Fill(ConnectDialog& dialog, const std::string& password) {
    dialog.server_box()->setEditText(QString::fromStdString(login_->server));
    // A new dialog starts on Windows authentication with the login edits greyed, so the switch is
    // needed before a user and password mean anything.
    dialog.sql_auth()->setChecked(true);
    dialog.user_edit()->setText(QString::fromStdString(login_->user));
    dialog.password_edit()->setText(QString::fromStdString(password));
  }

  korvan::testing::ScopedEnv env_;
  std::optional<PasswordLogin> login_;
  // Collects the error texts in place of message boxes. Dialogs and windows are locals of the test
  // bodies, so they are gone before this member is.
  TestPrompts prompts_;
};

TEST_F(ConnectTest, WindowsAuthenticationGreysTheLoginEdits) {
  ConnectDialog dialog(FirstBuildForms(), prompts_, OdbcSessionOpener());
  EXPECT_TRUE(dialog.windows_auth()->isChecked());
  EXPECT_FALSE(dialog.user_edit()->isEnabled());
  EXPECT_FALSE(dialog.password_edit()->isEnabled());
  // The edits follow the radio button directly; no event loop runs between the change and the
  // checks.
  dialog.sql_auth()->setChecked(true);
  EXPECT_TRUE(dialog.user_edit()->isEnabled());
  EXPECT_TRUE(dialog.password_edit()->isEnabled());
  // Each of these stands for the machine the program runs on and must come back as its name. The
  // capitals in "(LOCAL)" show that the spelling is not tied to lower case.
  for (const char* local : {"", ".", "(LOCAL)"}) {
    dialog.server_box()->setEditText(QString::fromUtf8(local));
    EXPECT_EQ(dialog.GetServerName(), LocalComputerName()) << local;
  }
}

// Both attempts use one dialog, so the second also proves that a refused login leaves it ready for
// another try.
TEST_F(ConnectTest, AWrongPasswordKeepsTheDialogAndTheRightOneClosesIt) {
  ConnectDialog dialog(FirstBuildForms(), prompts_, OdbcSessionOpener());
  dialog.show();
  Fill(dialog, "wrong");
  dialog.Connect();
  // Connect() returns while the attempt is still going on. Without the wait, the checks below
  // would read the prompts and the result too early.
  ASSERT_TRUE(WaitFor([&] { return !dialog.connecting(); }));
  // Must stop the test on failure, since errors[0] is indexed next.
  ASSERT_EQ(prompts_.errors.size(), 1u);
  // A refused login is told apart from a server that cannot be reached.
  EXPECT_EQ(prompts_.errors[0].rfind("登录失败：登录名或密码不正确。\n", 0), 0u) << prompts_.errors[0];
  // The dialog's own sentence is the first line; what PostgreSQL said follows after the line break
  // and has to be kept.
  EXPECT_NE(prompts_.errors[0].find("password authentication failed"), std::string::npos) << prompts_.errors[0];
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(prompts_.errors[0].find("wrong"), std::string::npos);  // the password is never shown

  Fill(dialog, login_->password);
  dialog.Connect();
  ASSERT_TRUE(WaitFor([&] { return !dialog.connecting(); }));
  // The count covers both attempts: the one error is still the refusal from before, so the
  // successful login prompted nothing.
  EXPECT_EQ(prompts_.errors.size(), 1u);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The session passes to the caller by unique_ptr, so it lives on after the dialog has closed and
  // ends with this test body.
  std::unique_ptr<ServerSession> session = dialog.TakeSession();
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->IsOpen());
}

TEST_F(ConnectTest, AServerThatIsNotThereIsToldAsUnreachable) {
  ConnectDialog dialog(FirstBuildForms(), prompts_, OdbcSessionOpener());
  dialog.show();
  Fill(dialog, login_->password);
  // Stays in scope until the end of the test, so it covers the whole attempt. ok() is checked
  // before port() is used.
  ClosedPort nothing_there;
  ASSERT_TRUE(nothing_there.ok());
  // Replaces only the server that Fill() entered. User and password remain the valid ones, which
  // leaves the address as the sole reason for failing.
  dialog.server_box()->setEditText(QStringLiteral("127.0.0.1,%1").arg(nothing_there.port()));
  dialog.Connect();
  ASSERT_TRUE(WaitFor([&] { return !dialog.connecting(); }));
  ASSERT_EQ(prompts_.errors.size(), 1u);
  // Only the start is compared, because the rest of the text comes from below the dialog. This
  // opening differs from the one for a refused login, which is how a user tells the two cases
  // apart.
  EXPECT_EQ(prompts_.errors[0].rfind("无法连接到数据库服务器：", 0), 0u) << prompts_.errors[0];
}

// No server takes part: the opener is a lambda that keeps the attempt pending until the test lets
// it go, so the state in between can be looked at without a race.
TEST_F(ConnectTest, TheWaitWindowShowsDuringTheAttemptOnly) {
  std::mutex lock;
  std::condition_variable cv;
  bool release = false;
  // Has to run on another thread than the dialog's. On the same thread Connect() would never
  // return, as release is set further down.
  auto opener = [&](const std::string&) -> std::unique_ptr<ServerSession> {
    std::unique_lock<std::mutex> hold(lock);
    // The predicate covers a wake-up without cause and also the case where release is already true
    // before the wait starts.
    cv.wait(hold, [&] { return release; });
    // Ends the attempt as a failure; "refused" comes back as the second line of the prompt checked
    // at the end.
    throw std::runtime_error("refused");
  };
  // The opener refers to lock, cv and release, so the dialog is declared after them and destroyed
  // before them.
  ConnectDialog dialog(FirstBuildForms(), prompts_, opener);
  EXPECT_EQ(dialog.wait_window(), nullptr);
  dialog.Connect();
  ASSERT_NE(dialog.wait_window(), nullptr);
  EXPECT_TRUE(dialog.wait_window()->isVisible());
  {
    // The inner block gives the mutex back before WaitFor() starts. The opener must take it again
    // to leave its wait, so holding it longer would stall the attempt.
    std::lock_guard<std::mutex> hold(lock);
    release = true;
    cv.notify_all();
  }
  ASSERT_TRUE(WaitFor([&] { return !dialog.connecting(); }));
  EXPECT_EQ(dialog.wait_window(), nullptr);
  // A null wait_window() shows just that the dialog forgot its window; going through the top-level
  // widgets shows that none is left on the screen.
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<WaitWindow*>(widget) != nullptr && widget->isVisible());
  // An exception without a connection diagnosis gets the general sentence, followed by the
  // exception's own text on a new line.
  EXPECT_EQ(prompts_.errors, (std::vector<std::string>{"无法连接到数据库服务器。\nrefused"}));
}

// Connects twice with the same login: each time brings a query window, but the object browser
// lists the server once.
TEST_F(ConnectTest, ConnectOpensAQueryWindowAndRegistersTheServer) {
  // The browser needs no session opener here, since registering a server does not connect to it.
  MainWindow window(MainWindowParts{.forms = FirstBuildForms(),
                                    .prompts = prompts_,
                                    .open_session = OdbcSessionOpener(),
                                    .open_browser = nullptr,
                                    .driver_manager_version = "03.52.0017.0000"});
  for (int attempt = 0; attempt < 2; ++attempt) {
    // ActConnect() runs the dialog modally and blocks until it closes, so the user's part is
    // queued beforehand. The zero timer fires inside the dialog's own event loop, when it is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ConnectDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      Fill(*dialog, login_->password);
      dialog->Connect();
    });
    // Returns after the dialog has closed, so the second round starts with no dialog left open.
    window.ActConnect();
  }
  ASSERT_EQ(window.mdi()->subWindowList().size(), 2);
  QueryWindow* query = window.ActiveQuery();
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->login_name(), login_->user);
  // The window opened last is the active one, and untitled windows are numbered from 1, hence 2
  // after two connects.
  EXPECT_EQ(query->title(), "无标题2");
  EXPECT_EQ(window.object_browser()->server_box()->count(), 1);  // one item per server and login
}

// Main window over sessions opened straight from connection strings.
class MainWindowTest : public ::testing::Test {
 protected:
  // Asks for no login, unlike ConnectTest. Most tests here use scripted sessions or none; the one
  // that needs real databases checks for them itself.
  void SetUp() override { App(); }
  // Every window made from these parts reports to the fixture's prompts_, where the test can read
  // the errors. The forms choose which build's look is shown.
  MainWindowParts Parts(const FormVariant& forms = FirstBuildForms()) {
    return MainWindowParts{.forms = forms,
                           .prompts = prompts_,
                           .open_session = OdbcSessionOpener(),
                           .open_browser = nullptr,
                           .driver_manager_version = "03.52.0017.0000"};
  }
  TestPrompts prompts_;
};

TEST_F(MainWindowTest, ActionsNeedAWindow) {
  MainWindow window(Parts());
  // Each of these works on a query window, and none is open yet. Connecting stays possible below
  // because it is the way to get the first one.
  for (const char* name : {"ActExecute", "ActParse", "ActCancelExec", "ActNew", "ActOpen", "ActSave", "ActSaveAs",
                           "ActDisConnect", "ActPrint"}) {
    EXPECT_FALSE(window.action(name)->isEnabled()) << name;
  }
  EXPECT_FALSE(window.database_box()->isEnabled());
  EXPECT_TRUE(window.action("ActConnect")->isEnabled());
  // The fetch path a fresh main window starts with.
  EXPECT_EQ(window.fetch_path(), FetchPath::kBound);
}

// A PostgreSQL session as the connect dialog opens it: the driver reports
// no current database.
std::unique_ptr<ScriptedSession> SessionWithoutDatabase() {
  auto session = std::make_unique<ScriptedSession>(PostgresDialect());
  session->set_current_database("");
  // Builds an answer of one row with one column, the shape in which a server reports a single
  // value.
  auto scalar = [](const char* column, const char* value) {
    ScriptedResult result;
    result.columns = {ResultColumn{.name = column}};
    result.rows = {{std::string(value)}};
    ScriptedAnswer answer;
    answer.results = {result};
    return answer;
  };
  // The key is the dialect's own statement, so the script keeps matching if that text changes. The
  // two values scripted here turn up in the window title.
  session->Answer(std::string(*PostgresDialect().server_name), scalar("host", "127.0.0.1"));
  session->Answer(std::string(*PostgresDialect().login_name), scalar("session_user", "lunvar_pw"));
  return session;
}

TEST_F(MainWindowTest, AServerThatReportsNoDatabaseSaysSo) {
  MainWindow window(Parts());
  window.show();
  auto owned = SessionWithoutDatabase();
  // AddQueryWindow() takes the ownership, so this plain pointer is kept to read the log. It is
  // valid while the query window holds the session, which is why the log is read before the
  // windows are closed.
  ScriptedSession* session = owned.get();
  QueryWindow* query = window.AddQueryWindow(std::move(owned), "Driver=x;");
  ASSERT_NE(query, nullptr);
  // The title joins server, database and login with dots, then adds the window's own title; a note
  // in brackets takes the place of the missing database name.
  EXPECT_EQ(query->windowTitle().toStdString(), "查询 -- 127.0.0.1.（未报告库名）.lunvar_pw -- 无标题1");
  auto shown = [&] { return window.database_box()->currentText().toStdString(); };
  // Polled, because the box need not be filled yet when AddQueryWindow() returns.
  EXPECT_TRUE(WaitFor([&] { return shown() == kNoDatabaseName; })) << shown();
  // Choosing that item switches to nothing.
  const std::size_t statements = session->Log().size();
  // Qt emits activated() for a choice by the user and not when code sets the index, so the test
  // emits it itself.
  emit window.database_box()->activated(window.database_box()->currentIndex());
  // An unchanged log length means that no statement went to the server, not even one to change the
  // database.
  EXPECT_EQ(session->Log().size(), statements);
  EXPECT_TRUE(prompts_.errors.empty());
  window.mdi()->closeAllSubWindows();
}

TEST_F(MainWindowTest, NewQueryWindowsOpenAtTheirSize) {
  MainWindow window(Parts());
  // Larger than the expected 579 by 407, so the main window does not limit the size of the new
  // one.
  window.resize(1200, 900);
  window.show();
  QueryWindow* query = window.AddQueryWindow(SessionWithoutDatabase(), "Driver=x;");
  ASSERT_NE(query, nullptr);
  // Lets pending layout and resize events run before the size is measured.
  QCoreApplication::processEvents();
  // The size belongs to the MDI frame around the query window, which is the query widget's parent.
  auto* sub = qobject_cast<QMdiSubWindow*>(query->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->size(), QSize(579, 407));
  window.mdi()->closeAllSubWindows();
}

TEST_F(MainWindowTest, TheDatabaseListFollowsTheActiveWindow) {
  auto first = TestDatabase::Make(Engine::kPostgres);
  auto second = TestDatabase::Make(Engine::kPostgres);
  // Make() gives null when there is no test PostgreSQL, and both databases are needed to tell the
  // windows apart.
  if (first == nullptr || second == nullptr) {
    if (korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set";
    GTEST_SKIP() << "no test PostgreSQL";
  }
  MainWindow window(Parts());
  window.show();
  QueryWindow* a = window.AddQueryWindow(first->Open(), first->connection_string());
  QueryWindow* b = window.AddQueryWindow(second->Open(), second->connection_string());
  ASSERT_TRUE(a != nullptr && b != nullptr);
  // With equal names the waits below would succeed without the list having followed anything.
  ASSERT_NE(a->database(), b->database());
  auto shown = [&] { return window.database_box()->currentText().toStdString(); };
  EXPECT_TRUE(WaitFor([&] { return shown() == b->database(); }));
  // Brings the action states up to date at once, so that the next check does not depend on when
  // that happens by itself.
  window.UpdateActions();
  EXPECT_TRUE(window.action("ActExecute")->isEnabled());
  // Goes back to the older window, so the list has to change with the activation and not just with
  // the opening of a window.
  window.mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  EXPECT_TRUE(WaitFor([&] { return shown() == a->database(); }));

  // New window: a copy of the active one's connection and database.
  window.ActNew();
  QueryWindow* c = window.ActiveQuery();
  ASSERT_NE(c, nullptr);
  // Numbering goes on over all windows: a and b took 1 and 2, so the copy of a is number 3.
  EXPECT_EQ(c->title(), "无标题3");
  EXPECT_EQ(c->database(), a->database());
  EXPECT_EQ(c->login_name(), a->login_name());

  window.mdi()->closeAllSubWindows();
  // With the last query window gone there is nothing to list, so the box empties instead of
  // keeping the old names.
  EXPECT_TRUE(WaitFor([&] { return window.database_box()->count() == 0; }));
}

// The desktop's message boxes: Qt's standard buttons in Chinese, and
// failures with the warning icon.
TEST_F(MainWindowTest, MessageBoxesSpeakChineseAndFailuresWarn) {
  // Filled by the timer callback while the box is open and compared after it has closed. No case
  // expects NoIcon, so a callback that found no box makes the icon check fail.
  struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
  };
  struct Case {
    const char* what;
    std::function<void(MessageBoxPrompts&)> show;
    QMessageBox::Icon icon;
    // The question offers three answers; the other two boxes can just be acknowledged.
    int buttons;
  };
  const Case cases[] = {
      {"question", [](MessageBoxPrompts& p) { p.Ask("是否保存？"); }, QMessageBox::Warning, 3},
      {"failure", [](MessageBoxPrompts& p) { p.ShowError("无法保存文件。"); }, QMessageBox::Warning, 1},
      {"message", [](MessageBoxPrompts& p) { p.Tell("完成。"); }, QMessageBox::Information, 1},
  };
  // Two Latin letters in a row betray an untranslated label such as "Yes". A single one is
  // allowed, so that "(&Y)" may mark the access key of a Chinese label.
  static const QRegularExpression kLatinWord(QStringLiteral("[A-Za-z]{2,}"));
  // Required in addition, because a label without letters would pass the Latin check while saying
  // nothing in Chinese.
  static const QRegularExpression kHan(QStringLiteral("\\p{Han}"));
  for (const Case& c : cases) {
    Seen seen;
    // The prompt blocks in its own event loop, so the look at its box is queued before it is
    // shown.
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen.icon = box->icon();
      for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
      box->reject();
      // Falls back to a click if reject() left the box open; otherwise the blocked prompt would
      // hang the test.
      if (box->isVisible()) box->buttons().first()->click();
    });
    MessageBoxPrompts prompts;
    c.show(prompts);
    EXPECT_EQ(seen.icon, c.icon) << c.what;
    ASSERT_EQ(seen.buttons.size(), c.buttons) << c.what;
    for (const QString& text : seen.buttons) {
      EXPECT_FALSE(text.contains(kLatinWord)) << c.what << ": " << text.toStdString();
      EXPECT_TRUE(text.contains(kHan)) << c.what << ": " << text.toStdString();
    }
  }
}

// The "..." button beside the server box is small; the box keeps the room
// to show a server with its port.
TEST_F(MainWindowTest, TheServerBoxShowsAServerWithItsPort) {
  // Both builds' forms are measured, as each brings its own layout; the build's name is printed
  // with a failure.
  for (const FormVariant* forms : {&FirstBuildForms(), &SecondBuildForms()}) {
    ConnectDialog dialog(*forms, prompts_, OdbcSessionOpener());
    dialog.show();
    // The widths are final only after the layout events have run.
    QCoreApplication::processEvents();
    auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->text(), QStringLiteral("..."));
    const QString server = QStringLiteral("127.0.0.1,35405");
    dialog.server_box()->setEditText(server);
    // Measured on the inner edit and not on the combo box, whose width also includes the arrow and
    // the frame. lineEdit() is null for a box that cannot be edited.
    QLineEdit* edit = dialog.server_box()->lineEdit();
    ASSERT_NE(edit, nullptr);
    // The text's width in the edit's own font plus 4 pixels of room, so that the port is not cut
    // off.
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(server) + 4) << forms->build;
    // The limit scales with the form: a box 20 pixels high allows a button of up to 40.
    EXPECT_LE(browse->width(), dialog.server_box()->height() * 2) << forms->build;
  }
}

TEST_F(MainWindowTest, TheSecondBuildsForms) {
  MainWindow window(Parts(SecondBuildForms()));
  EXPECT_EQ(window.font().pixelSize(), 12);
  EXPECT_EQ(SecondBuildForms().main_window_size, QSize(640, 480));
  // A temporary window with the first build's forms, made while the other window still exists: the
  // font size belongs to the window and not to the whole application.
  EXPECT_EQ(MainWindow(Parts()).font().pixelSize(), 14);

  ConnectDialog dialog(SecondBuildForms(), prompts_, OdbcSessionOpener());
  // The ampersand marks the access key, so the text in the form has to contain it.
  EXPECT_EQ(dialog.windows_auth()->text(), "Windows身份验证(&W)");
  EXPECT_EQ(dialog.sql_auth()->text(), "SQL Server身份验证(&Q)");
  EXPECT_EQ(dialog.font().pixelSize(), 12);
  auto* ok = dialog.findChild<QPushButton*>("BtnOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_TRUE(ok->icon().isNull());

  // Takes the labels in the order findChildren() returns them, so the comparisons below fix their
  // order as well as their texts.
  auto texts = [](const AboutBox& box) {
    std::vector<std::string> found;
    for (QLabel* label : box.findChildren<QLabel*>()) found.push_back(label->text().toStdString());
    return found;
  };
  AboutBox second(SecondBuildForms(), "03.52");
  // Both boxes are given "03.52". The second build shows it in a label of its own, while the first
  // joins it to the caption in one label.
  EXPECT_EQ(texts(second), (std::vector<std::string>{"Tamblor  ADO实现", "版本 1.00", "ADO版本", "", "03.52"}));
  AboutBox first(FirstBuildForms(), "03.52");
  EXPECT_EQ(texts(first), (std::vector<std::string>{"Tamblor  ADO实现", "版本 1.00  2010.5.5", "ADO版本：03.52"}));
}

// The object browser over a scripted SQL Server.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  // The lambda captures the fixture, so it must not be used after the test. Each call makes a
  // fresh session with the same script.
  BrowserSessionOpener Opener() {
    return [this](const ServerInfo& info) -> std::unique_ptr<ServerSession> {
      // One entry per opened session, which lets a test see both how often and as whom the browser
      // connected.
      opened.push_back(info.login.user);
      auto session = std::make_unique<ScriptedSession>();
      ScriptedResult databases;
      databases.columns = {ResultColumn{.name = "dbname"}};
      databases.rows = {{"pubs"}};
      ScriptedAnswer list;
      list.results = {databases};
      session->Answer("exec sp_MShasdbaccess", list);
      ScriptedResult tables;
      tables.columns = {ResultColumn{.name = "id"}, ResultColumn{.name = "owner"}, ResultColumn{.name = "name"}};
      tables.rows = {{"5", "dbo", "rooms"}};
      ScriptedAnswer table_list;
      table_list.results = {tables};
      session->Answer(
          "select id, owner = user_name(uid), name, status from [pubs].dbo.sysobjects where type = N'U' "
          "order by name",
          table_list);
      // Copies the table result for its columns and replaces the rows. The blank in "v x" shows
      // that a name is displayed as it is, without quotes.
      ScriptedResult views = tables;
      views.rows = {{"6", "o", "v x"}};
      ScriptedAnswer view_list;
      view_list.results = {views};
      session->Answer(
          "select id, owner = user_name(uid), name, status, OBJECTPROPERTY(id, N'isschemabound') from "
          "[pubs].dbo.sysobjects where type = N'V' order by name",
          view_list);
      return session;
    };
  }
  // Looks at direct children only and compares the whole text; null means there is none.
  QTreeWidgetItem* Child(QTreeWidgetItem* item, const char* text) {
    for (int i = 0; i < item->childCount(); ++i) {
      if (item->child(i)->text(0) == QString::fromUtf8(text)) return item->child(i);
    }
    return nullptr;
  }
  std::vector<std::string> opened;
  TestPrompts prompts_;
};

// A server without SQL Server's catalogue (PostgreSQL): the browser says so
// in Chinese and closes the session it opened.
TEST_F(BrowserTest, AServerWithoutTheCatalogueIsToldAndItsSessionClosed) {
  // Declared before the browser, which may own sessions, so that their destructors still find the
  // counter.
  int sessions_alive = 0;
  struct Counted : ScriptedSession {
    // Counts up here and down in the destructor, so zero after a connect means the session object
    // itself is gone.
    explicit Counted(int& alive) : ScriptedSession(PostgresDialect()), alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    int& alive_;
  };
  ObjectBrowser browser(prompts_, [&](const ServerInfo&) -> std::unique_ptr<ServerSession> {
    return std::make_unique<Counted>(sessions_alive);
  });
  browser.AddServer(ServerLogin{.server = "127.0.0.1,5432", .user = "u", .password = "p", .sql_auth = true},
                    "127.0.0.1", "u");
  // ConnectSelectedServer() works on the current item of the box, so one has to be chosen first.
  browser.server_box()->setCurrentIndex(0);
  browser.ConnectSelectedServer();
  EXPECT_EQ(prompts_.errors,
            (std::vector<std::string>{"此服务器不支持对象浏览器：对象浏览器只能浏览SQL Server。"}));
  // Checked without waiting: the session must be destroyed by the time ConnectSelectedServer()
  // returns.
  EXPECT_EQ(sessions_alive, 0);
  EXPECT_EQ(browser.tree()->topLevelItemCount(), 0);
}

TEST_F(BrowserTest, ServersTreeGroupsAndRefresh) {
  ObjectBrowser browser(prompts_, Opener());
  ServerLogin sa{.server = "db1", .user = "sa", .password = "pw", .sql_auth = true};
  browser.AddServer(sa, "DB1", "sa");
  // Differs from the first login in case alone and adds no item; with joe's login, three calls
  // make two items.
  browser.AddServer(ServerLogin{.server = "DB1", .user = "SA", .password = "PW", .sql_auth = true}, "DB1", "sa");
  browser.AddServer(ServerLogin{.server = "db1", .user = "joe", .password = "pw", .sql_auth = true}, "DB1", "joe");
  ASSERT_EQ(browser.server_box()->count(), 2);
  EXPECT_EQ(browser.server_box()->itemText(1), "DB1(joe)");
  EXPECT_EQ(browser.tree()->topLevelItemCount(), 0);  // registering does not connect

  browser.server_box()->setCurrentIndex(0);
  browser.ConnectSelectedServer();
  // Only the chosen login was used, and it was used once.
  EXPECT_EQ(opened, (std::vector<std::string>{"sa"}));
  QTreeWidgetItem* root = browser.tree()->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  // The root carries the server name alone, without the login that the box adds in brackets.
  EXPECT_EQ(root->text(0), "DB1");
  EXPECT_TRUE(root->isExpanded());
  QTreeWidgetItem* pubs = Child(root, "pubs");
  ASSERT_NE(pubs, nullptr);
  ASSERT_EQ(pubs->childCount(), 6);

  QTreeWidgetItem* types = Child(pubs, "用户定义的数据类型");
  // Expanding a group is what loads it, and the result is there when setExpanded() returns. A
  // group that turns out empty loses its expand sign.
  types->setExpanded(true);  // no answer: no types
  EXPECT_EQ(types->childCount(), 0);
  EXPECT_EQ(types->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

  QTreeWidgetItem* tables = Child(pubs, "用户表");
  tables->setExpanded(true);
  ASSERT_EQ(tables->childCount(), 1);
  QTreeWidgetItem* rooms = tables->child(0);
  EXPECT_EQ(rooms->text(0), "dbo.rooms");
  EXPECT_TRUE(browser.CanRefresh(rooms));
  // The table's own groups exist before the table is expanded; only their contents are loaded on
  // demand.
  QTreeWidgetItem* triggers = Child(rooms, "触发器");
  triggers->setExpanded(true);
  EXPECT_EQ(triggers->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
  // RefreshSelected() acts on the tree's current item.
  browser.tree()->setCurrentItem(rooms);
  browser.RefreshSelected();
  // The refresh puts the table's groups back to unloaded, so the sign returns and the next
  // expansion asks the server again. The pointer is used again here, so the group items themselves
  // have to survive a refresh.
  EXPECT_EQ(triggers->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

  QTreeWidgetItem* views = Child(pubs, "视图");
  views->setExpanded(true);
  ASSERT_EQ(views->childCount(), 1);
  EXPECT_EQ(views->child(0)->text(0), "o.v x");
  // A single view cannot be refreshed, unlike a single table; the group that holds the views can.
  EXPECT_FALSE(browser.CanRefresh(views->child(0)));
  EXPECT_TRUE(browser.CanRefresh(views));
  EXPECT_EQ(views->child(0)->childCount(), 4);
}

}  // namespace
}  // namespace lunvar::testing
