// Giving up a connect attempt: the dialog answers at once, its event loop
// runs throughout, and a connection that opens after all is closed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>

#include "common/testing/scoped_env.h"
#include "sqltool/app/connect/connect_dialog.h"
#include "sqltool/app/connect/wait_window.h"
#include "sqltool/tests/app_test_support.h"
#include "sqltool/tests/scripted_session.h"
#include "sqltool/tests/silent_server.h"

namespace lunvar::testing {
namespace {

// Serves events for `ms` milliseconds.
void ServeFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
}

// The longest time the event loop went without running a 10-ms timer.
class LoopWatch {
 public:
  LoopWatch() {
    clock_.start();
    ticker_.setInterval(10);
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_gap_ = std::max(longest_gap_, now - last_);
      last_ = now;
    });
    ticker_.start();
  }
  qint64 longest_gap() const { return std::max(longest_gap_, clock_.elapsed() - last_); }

 private:
  QElapsedTimer clock_;
  QTimer ticker_;
  qint64 last_ = 0;
  qint64 longest_gap_ = 0;
};

// An opener that holds its attempt until released, then opens a session
// whose end it records.
class HeldOpener {
 public:
  struct State {
    std::mutex lock;
    std::condition_variable cv;
    bool released = false;
    int opened = 0;
    int closed = 0;
  };

  class RecordedSession : public ScriptedSession {
   public:
    explicit RecordedSession(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~RecordedSession() override {
      std::lock_guard<std::mutex> hold(state_->lock);
      ++state_->closed;
    }

   private:
    std::shared_ptr<State> state_;
  };

  SessionOpener opener() {
    return [state = state_](const std::string&) -> std::unique_ptr<ServerSession> {
      std::unique_lock<std::mutex> hold(state->lock);
      state->cv.wait(hold, [&] { return state->released; });
      ++state->opened;
      hold.unlock();
      return std::make_unique<RecordedSession>(state);
    };
  }
  void Release() {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->released = true;
    state_->cv.notify_all();
  }
  int opened() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->opened;
  }
  int closed() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->closed;
  }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class ConnectCancelTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  void TearDown() override {
    // No worker of this test may outlive it.
    EXPECT_TRUE(WaitFor([] { return ConnectDialog::AttemptsUnderWay() == 0; }));
  }
  TestPrompts prompts_;
};

// How an attempt is given up.
struct GiveUp {
  const char* what;
  void (*act)(ConnectDialog&);
};

const GiveUp kGiveUps[] = {
    {"Escape", [](ConnectDialog& d) { QTest::keyClick(d.wait_window(), Qt::Key_Escape); }},
    {"Cancel button",
     [](ConnectDialog& d) {
       auto* wait = qobject_cast<WaitWindow*>(d.wait_window());
       ASSERT_NE(wait, nullptr);
       QTest::mouseClick(wait->cancel_button(), Qt::LeftButton);
     }},
};

TEST_F(ConnectCancelTest, AGivenUpAttemptClosesTheSessionItOpensLate) {
  for (const GiveUp& give_up : kGiveUps) {
    HeldOpener held;
    ConnectDialog dialog(FirstBuildForms(), prompts_, held.opener());
    dialog.show();
    dialog.Connect();
    ASSERT_NE(dialog.wait_window(), nullptr) << give_up.what;
    EXPECT_TRUE(dialog.wait_window()->isVisible()) << give_up.what;
    give_up.act(dialog);
    EXPECT_FALSE(dialog.connecting()) << give_up.what;
    EXPECT_EQ(dialog.wait_window(), nullptr) << give_up.what;
    held.Release();
    ASSERT_TRUE(WaitFor([&] { return ConnectDialog::AttemptsUnderWay() == 0; })) << give_up.what;
    ServeFor(50);  // anything the worker might still have queued
    EXPECT_EQ(held.opened(), 1) << give_up.what;
    EXPECT_EQ(held.closed(), 1) << give_up.what;
    EXPECT_TRUE(dialog.isVisible()) << give_up.what;
    EXPECT_NE(dialog.result(), QDialog::Accepted) << give_up.what;
    EXPECT_EQ(dialog.TakeSession(), nullptr) << give_up.what;
    EXPECT_TRUE(prompts_.errors.empty()) << give_up.what;
  }
}

TEST_F(ConnectCancelTest, ADialogClosedDuringTheAttemptLeavesNoSessionOpen) {
  HeldOpener held;
  {
    ConnectDialog dialog(FirstBuildForms(), prompts_, held.opener());
    dialog.show();
    dialog.Connect();
    ASSERT_TRUE(dialog.connecting());
  }
  held.Release();
  ASSERT_TRUE(WaitFor([&] { return ConnectDialog::AttemptsUnderWay() == 0; }));
  ServeFor(50);
  EXPECT_EQ(held.closed(), held.opened());
}

TEST_F(ConnectCancelTest, ANewAttemptAfterAGivenUpOneGetsItsOwnSession) {
  HeldOpener first;
  HeldOpener second;
  // The login names the attempt: the workers may call in either order.
  ConnectDialog dialog(FirstBuildForms(), prompts_,
                       [first = first.opener(), second = second.opener()](const std::string& text) {
                         return text.find("second") != std::string::npos ? second(text) : first(text);
                       });
  dialog.show();
  dialog.sql_auth()->setChecked(true);
  dialog.user_edit()->setText(QStringLiteral("first"));
  dialog.Connect();
  QTest::keyClick(dialog.wait_window(), Qt::Key_Escape);
  dialog.user_edit()->setText(QStringLiteral("second"));
  dialog.Connect();
  second.Release();
  ASSERT_TRUE(WaitFor([&] { return dialog.result() == QDialog::Accepted; }));
  first.Release();
  ASSERT_TRUE(WaitFor([&] { return ConnectDialog::AttemptsUnderWay() == 0; }));
  ServeFor(50);
  EXPECT_EQ(first.closed(), 1);  // the late one
  std::unique_ptr<ServerSession> session = dialog.TakeSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(second.closed(), 0);
  session.reset();
  EXPECT_EQ(second.closed(), 1);
}

// The PostgreSQL driver against a server that accepts and never answers:
// the attempt is given up at once and the dialog's loop never stalls.
TEST_F(ConnectCancelTest, EscapeEndsTheWaitForAServerThatNeverAnswers) {
  SilentServer server;
  ASSERT_TRUE(server.ok());
  korvan::testing::ScopedEnv env;
  env.Set("LUNVAR_ODBC_DRIVER", "PostgreSQL Unicode");
  ConnectDialog dialog(FirstBuildForms(), prompts_, OdbcSessionOpener());
  dialog.show();
  dialog.server_box()->setEditText(QStringLiteral("127.0.0.1,%1").arg(server.port()));
  dialog.sql_auth()->setChecked(true);
  dialog.user_edit()->setText(QStringLiteral("someone"));
  dialog.password_edit()->setText(QStringLiteral("secret"));

  LoopWatch watch;
  dialog.Connect();
  // The driver has reached the server and now waits for its greeting.
  ASSERT_TRUE(WaitFor([&] { return server.accepted() > 0; }));
  ServeFor(200);
  ASSERT_TRUE(dialog.connecting());
  ASSERT_NE(dialog.wait_window(), nullptr);
  QElapsedTimer since_escape;
  since_escape.start();
  QTest::keyClick(dialog.wait_window(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.connecting());
  EXPECT_EQ(dialog.wait_window(), nullptr);
  // The dialog takes clicks again at once.
  QTest::mouseClick(dialog.windows_auth(), Qt::LeftButton, {}, QPoint(5, dialog.windows_auth()->height() / 2));
  EXPECT_TRUE(dialog.windows_auth()->isChecked());
  EXPECT_LT(since_escape.elapsed(), 1000);
  ServeFor(1000);
  EXPECT_LT(watch.longest_gap(), 1000) << "the dialog's event loop stalled";
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(prompts_.errors.empty());
  // The server goes; the driver's wait ends and the worker with it.
  server.Stop();
}

}  // namespace
}  // namespace lunvar::testing
