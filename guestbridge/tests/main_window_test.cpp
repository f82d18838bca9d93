/*
 * Drives the main window and its close question through real Qt event loops, on the offscreen
 * platform. A tick is a callable that the window runs beside its event loop; lines from PostLog
 * and the tick's result reach the window as events, so a test must process events before it can
 * see them. Closing the window opens a modal question that blocks close(), which is why every
 * answer is scheduled before close() is called. The later tests hold a tick open or flood the log
 * and measure how long the window takes to answer.
 */
#include "guestbridge/app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "guestbridge/app/close_dialog.h"

namespace tavik::testing {
namespace {

TickResult Done(std::stop_token) { return TickResult::kDone; }

// Starts a tick as the timer does and waits until the window has taken in
// its result.
bool RunTickAndWait(MainWindow& window) {
  // wait() runs an event loop, in which the window takes in the tick's lines and its result. It
  // returns false when no tickFinished comes within 10 seconds, so callers assert on it.
  QSignalSpy finished(&window, &MainWindow::tickFinished);
  window.RunTick();
  return finished.wait(10000);
}

// Holds the one QApplication that all tests of the suite share: Qt allows only one at a time, and
// widgets cannot be made without it.
class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must be set before the QApplication is made, which picks its platform then; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they have to live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char name[] = "tavik_window_test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }
  // Presses `button` of the close dialog once it is shown modally.
  static void PressWhenShown(QPushButton* (CloseDialog::*button)() const, CloseDialog* dialog) {
    // The shot fires in the event loop that the dialog runs while it is modal, so this has to be
    // called before window.close(). The assertion leaves only the lambda: a dialog that is not
    // visible gets no click.
    QTimer::singleShot(0, dialog, [dialog, button] {
      ASSERT_TRUE(dialog->isVisible());
      (dialog->*button)()->click();
    });
  }
  static QApplication* app_;
};
QApplication* MainWindowTest::app_ = nullptr;

TEST_F(MainWindowTest, CancelKeepsRunningOkCloses) {
  MainWindow window(Done);
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavik(温州) 2014.04.16"));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  CloseDialog* dialog = window.closeDialog();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("是否关闭Tavik"));
  EXPECT_TRUE(dialog->answer().isEmpty());

  PressWhenShown(&CloseDialog::cancelButton, dialog);
  // close() returns only after the question is answered; false means that the window refused to
  // close.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(dialog->answer(), QStringLiteral("1"));

  // Closing the dialog itself keeps the last answer: still running.
  QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());

  PressWhenShown(&CloseDialog::okButton, dialog);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(dialog->answer(), QStringLiteral("0"));
}

TEST_F(MainWindowTest, CancelHasTheFocusWhenShown) {
  MainWindow window(Done);
  window.show();
  CloseDialog* dialog = window.closeDialog();
  bool cancel_focused = false;
  // The focus can be read only while the question is open, so this runs inside its loop. The click
  // on Cancel then lets close() return.
  QTimer::singleShot(0, dialog, [&] {
    cancel_focused = dialog->focusWidget() == dialog->cancelButton();
    dialog->cancelButton()->click();
  });
  window.close();
  EXPECT_TRUE(cancel_focused);
}

// How an operator may answer the question; only OK stops the bridge.
TEST_F(MainWindowTest, KeysAndTheTitleBarOfTheCloseQuestion) {
  struct Case {
    const char* what;
    std::function<void(CloseDialog*)> answer;
    bool closes;
    const char* answer_text;
  };
  // An empty answer_text means that no button was pressed: Escape and the title bar leave the
  // answer as it was, and the window stays open. Return presses the focused button, which is
  // Cancel unless a case moves the focus.
  const Case cases[] = {
      {"Escape", [](CloseDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }, false, ""},
      {"title bar close", [](CloseDialog* d) { d->close(); }, false, ""},
      {"Return on the focused Cancel", [](CloseDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); },
       false, "1"},
      {"Return on OK",
       [](CloseDialog* d) {
         d->okButton()->setFocus();
         QTest::keyClick(d->okButton(), Qt::Key_Return);
       },
       true, "0"},
      {"keypad Enter on OK",
       [](CloseDialog* d) {
         d->okButton()->setFocus();
         QTest::keyClick(d->okButton(), Qt::Key_Enter, Qt::KeypadModifier);
       },
       true, "0"},
  };
  for (const Case& c : cases) {
    // Each case gets a new window, because the dialog keeps its last answer and "1" from one case
    // would show up in the next.
    MainWindow window(Done);
    window.show();
    CloseDialog* dialog = window.closeDialog();
    bool shown = false;
    QTimer::singleShot(0, dialog, [&] {
      shown = dialog->isVisible();
      c.answer(dialog);
    });
    // A case whose keys did nothing leaves the question open: answer it
    // with Cancel so the loop ends, and let the expectations below fail.
    QTimer::singleShot(500, dialog, [dialog] {
      if (dialog->isVisible()) dialog->cancelButton()->click();
    });
    EXPECT_EQ(window.close(), c.closes) << c.what;
    EXPECT_TRUE(shown) << c.what;
    EXPECT_FALSE(dialog->isVisible()) << c.what;
    EXPECT_EQ(dialog->answer(), QString::fromUtf8(c.answer_text)) << c.what;
  }
}

TEST_F(MainWindowTest, TheCloseQuestionAsksInItsBody) {
  MainWindow window(Done);
  QStringList texts;
  // The window title is no QLabel, so the text found here must stand in the body of the dialog.
  for (const QLabel* label : window.closeDialog()->findChildren<QLabel*>()) texts << label->text();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("关闭Tavik"))) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith(QStringLiteral("？"))) << texts[0].toStdString();
}

TEST_F(MainWindowTest, NewestLineOnTopAndClearedPastHundredLines) {
  int ticks = 0;
  // The tick logs through the window, which does not exist yet when the lambda is written; the
  // pointer is set before the first tick runs.
  MainWindow* self = nullptr;
  MainWindow window([&](std::stop_token) {
    ++ticks;
    self->PostLog("tick " + std::to_string(ticks));
    return TickResult::kDone;
  });
  self = &window;
  window.AppendLog(QStringLiteral("first"));
  window.AppendLog(QStringLiteral("two\nlines"));
  // An entry goes on top as a block: "two" stays above "lines", and the entry counts as two lines,
  // which makes three with "first".
  EXPECT_EQ(window.LogText(), QStringLiteral("two\nlines\nfirst\n"));
  EXPECT_EQ(window.LogLineCount(), 3);

  // Starts at the 3 lines already there and fills up to exactly 100, the largest count that a
  // starting tick leaves alone.
  for (int i = window.LogLineCount(); i < 100; ++i) window.AppendLog(QStringLiteral("x"));
  ASSERT_TRUE(RunTickAndWait(window));  // exactly 100 lines: kept
  EXPECT_EQ(window.LogLineCount(), 101);
  ASSERT_TRUE(RunTickAndWait(window));  // 101 lines: cleared before the tick logs
  EXPECT_EQ(window.LogText(), QStringLiteral("tick 2\n"));
}

TEST_F(MainWindowTest, TickLimitAndStoppedTimerFinishUnattendedRuns) {
  // The second argument limits the number of ticks: finished comes with the second tick, not the
  // first, and the timer is off by then.
  MainWindow counted(Done, 2);
  QSignalSpy counted_done(&counted, &MainWindow::finished);
  counted.StartTimer();
  ASSERT_TRUE(RunTickAndWait(counted));
  EXPECT_EQ(counted_done.count(), 0);
  EXPECT_TRUE(counted.timer()->isActive());
  ASSERT_TRUE(RunTickAndWait(counted));
  EXPECT_EQ(counted_done.count(), 1);
  EXPECT_FALSE(counted.timer()->isActive());

  // kStopTimer ends the run at the first tick, although five are allowed.
  MainWindow stopped([](std::stop_token) { return TickResult::kStopTimer; }, 5);
  QSignalSpy stopped_done(&stopped, &MainWindow::finished);
  stopped.StartTimer();
  ASSERT_TRUE(RunTickAndWait(stopped));
  EXPECT_EQ(stopped_done.count(), 1);
  EXPECT_FALSE(stopped.timer()->isActive());
}

TEST_F(MainWindowTest, AStoppedTimerStaysOffAndErrorsEndOnlyTheTick) {
  // Changed only after RunTickAndWait has seen the first tick's result, so it is not written while
  // a tick reads it.
  bool fail = true;
  MainWindow window(
      [&](std::stop_token) {
        if (fail) throw std::runtime_error("database gone");
        return TickResult::kStopTimer;
      },
      10);  // unattended: the error goes to stderr, not into a modal box
  window.StartTimer();
  ASSERT_TRUE(RunTickAndWait(window));
  // A tick that throws counts as run and as failed, but the timer goes on; only kStopTimer below
  // switches it off.
  EXPECT_TRUE(window.timer()->isActive());
  EXPECT_EQ(window.ticksRun(), 1);
  EXPECT_EQ(window.failedTicks(), 1);
  EXPECT_TRUE(window.LogText().startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
      << window.LogText().toStdString();
  EXPECT_TRUE(window.LogText().endsWith(QStringLiteral(" database gone\n"))) << window.LogText().toStdString();
  fail = false;
  ASSERT_TRUE(RunTickAndWait(window));
  EXPECT_FALSE(window.timer()->isActive());
  EXPECT_EQ(window.timer()->interval(), 5000);
  EXPECT_EQ(window.failedTicks(), 2);  // a stopped timer counts as a failure too
}

TEST_F(MainWindowTest, NoTickStartsWhileTheErrorBoxIsOpen) {
  std::atomic<int> calls{0};
  MainWindow window([&](std::stop_token) -> TickResult {
    // Only the first call throws. A second tick would raise the count to 2, so a final count of 1
    // shows that none was started.
    if (++calls == 1) throw std::runtime_error("database gone");
    return TickResult::kDone;
  });
  window.show();
  bool box_seen = false;
  bool open_during_box = false;
  QTimer watch;
  // The error box opens at an unknown moment once the tick has failed, so it is polled for every
  // 10 ms. The timer keeps firing inside the box's own event loop, and accept() ends that loop.
  QObject::connect(&watch, &QTimer::timeout, &window, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    watch.stop();
    box_seen = box->text() == QStringLiteral("database gone");
    window.RunTick();  // the timer firing inside the box's event loop
    // The failed tick still counts as open while its box is shown, which is what keeps RunTick
    // from starting another.
    open_during_box = window.tickOpen();
    box->accept();
  });
  watch.start(10);
  ASSERT_TRUE(RunTickAndWait(window));
  EXPECT_TRUE(box_seen);
  EXPECT_TRUE(open_during_box);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(window.ticksRun(), 1);
}

// A tick that works until the test lets it go (at most 20 s), logging as
// it starts.
struct LongTick {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> calls{0};
  MainWindow* window = nullptr;

  TickResult operator()(std::stop_token) {
    // The stop token is not looked at, so only the release or the 20 seconds end this tick. The
    // count shows whether a second tick was started meanwhile.
    ++calls;
    window->PostLog("working");
    released.wait_for(std::chrono::seconds(20));
    return TickResult::kDone;
  }
};

TEST_F(MainWindowTest, TheWindowAnswersWhileATickWorks) {
  // Declared before the window and so destroyed after it: the window's destruction waits for a
  // running tick, and that tick still uses this object.
  LongTick work;
  // The promise and the atomic in LongTick cannot be copied, so the window gets a lambda that
  // refers to the object.
  MainWindow window([&](std::stop_token stop) { return work(std::move(stop)); });
  work.window = &window;
  window.show();
  window.StartTimer();
  window.RunTick();
  // The tick's first line shows while it still works.
  QElapsedTimer clock;
  clock.start();
  // The posted line shows only once events are processed; the 2 seconds keep the loop from running
  // forever if it never comes.
  while (!window.LogText().contains(QStringLiteral("working")) && clock.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_TRUE(window.LogText().contains(QStringLiteral("working")));
  EXPECT_TRUE(window.tickOpen());

  // The operator closes the window and backs out with 取消: asked and
  // answered within half a second, the tick still working.
  CloseDialog* dialog = window.closeDialog();
  PressWhenShown(&CloseDialog::cancelButton, dialog);
  clock.restart();
  // The time taken covers opening the question, the click on Cancel and the return to the caller.
  EXPECT_FALSE(window.close());
  EXPECT_LT(clock.elapsed(), 500);
  // A click on the log is answered too.
  clock.restart();
  QTest::mouseClick(window.centralWidget()->focusProxy() ? window.centralWidget()->focusProxy()
                                                         : window.centralWidget(),
                    Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_LT(clock.elapsed(), 500);

  // The timer firing meanwhile starts no second tick and keeps its rhythm.
  window.RunTick();
  // RunTick returned without calling the tick again: the count is still 1.
  EXPECT_EQ(work.calls, 1);
  EXPECT_TRUE(window.timer()->isActive());
  EXPECT_TRUE(window.tickOpen());

  // Set up before the release, because the result can come in as soon as events are processed
  // again.
  QSignalSpy finished(&window, &MainWindow::tickFinished);
  work.release.set_value();
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_FALSE(window.tickOpen());
  EXPECT_EQ(window.ticksRun(), 1);
}

// A backlog tick writes a line per guest as fast as it can (10,000
// departures and 10,000 check-ins): the window takes them in without
// keeping its operator waiting.
TEST_F(MainWindowTest, TheWindowAnswersWhileATickFloodsItWithLines) {
  constexpr int kLines = 20000;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> written{0};
  MainWindow* self = nullptr;
  MainWindow window([&](std::stop_token) {
    for (int i = 0; i < kLines; ++i) {
      self->PostLog("2026-12-16 08:00:00:000 /srv/police/LGY20261216075959123-" + std::to_string(i) + ".XML写入成功");
      ++written;
    }
    // Holds the tick open after its last line, so that tickOpen() below does not depend on how
    // fast the lines were written.
    released.wait_for(std::chrono::seconds(20));
    return TickResult::kDone;
  });
  self = &window;
  window.show();
  window.RunTick();
  while (written < kLines / 4) std::this_thread::yield();

  // The wait above processed no events, so at least 5,000 of the 20,000 lines were posted before
  // the question opens, and more may still be coming.
  CloseDialog* dialog = window.closeDialog();
  PressWhenShown(&CloseDialog::cancelButton, dialog);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(window.close());
  EXPECT_LT(clock.elapsed(), 500) << written << " lines written";
  EXPECT_TRUE(window.tickOpen());

  QSignalSpy finished(&window, &MainWindow::tickFinished);
  release.set_value();
  ASSERT_TRUE(finished.wait(20000));
  // All 20,000 lines stay, far past the hundred: the log is cleared when a tick starts, not while
  // its lines arrive.
  EXPECT_EQ(window.LogLineCount(), kLines);
  EXPECT_TRUE(window.LogText().startsWith(QStringLiteral("2026-12-16 08:00:00:000 /srv/police/LGY20261216075959123-%1.XML")
                                              .arg(kLines - 1)));
}

TEST_F(MainWindowTest, LinesOfATickArriveInOrderAndBeforeItsResult) {
  constexpr int kLines = 2000;
  MainWindow* self = nullptr;
  MainWindow window([&](std::stop_token) {
    for (int i = 0; i < kLines; ++i) self->PostLog("line " + std::to_string(i));
    return TickResult::kDone;
  });
  self = &window;
  // Stays at -1 if the signal never comes, which no line count can match.
  int lines_at_result = -1;
  // Counts at the moment of the signal; a count taken after the wait could include lines that
  // arrived behind the result.
  QObject::connect(&window, &MainWindow::tickFinished, &window, [&] { lines_at_result = window.LogLineCount(); });
  ASSERT_TRUE(RunTickAndWait(window));
  EXPECT_EQ(lines_at_result, kLines);
  QStringList expected;
  for (int i = kLines - 1; i >= 0; --i) expected << QStringLiteral("line %1").arg(i);  // newest on top
  EXPECT_EQ(window.LogText(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(MainWindowTest, OkDuringATickClosesAtOnceAndEndsAfterTheRunningGroup) {
  // A tick of groups that each take a while; the stop is looked at only
  // between two groups.
  std::atomic<int> begun{0}, done{0};
  std::atomic<bool> returned{false};
  // Held by pointer so that the test can destroy the window at a chosen moment and time it.
  auto window = std::make_unique<MainWindow>([&](std::stop_token stop) {
    // Left alone, 500 groups of 40 ms would run for about 20 seconds, so a stop that is not
    // noticed shows in the count and in the time.
    for (int group = 0; group < 500 && !stop.stop_requested(); ++group) {
      ++begun;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      ++done;
    }
    returned = true;
    return TickResult::kDone;
  });
  window->show();
  window->RunTick();
  QElapsedTimer clock;
  clock.start();
  while (done < 2 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Two finished groups make sure that the close comes in the middle of the tick, not before it
  // has begun.
  ASSERT_GE(done, 2);

  PressWhenShown(&CloseDialog::okButton, window->closeDialog());
  clock.restart();
  // close() does not wait for the tick: the window is hidden and the timer off while a group may
  // still be running.
  EXPECT_TRUE(window->close());
  EXPECT_LT(clock.elapsed(), 500);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->timer()->isActive());

  // The program ends when the window goes: only after the running group.
  clock.restart();
  // Destroying the window waits for the tick to return. Equal counts then show that no group was
  // cut off, and fewer than 500 that the stop ended the loop.
  window.reset();
  EXPECT_TRUE(returned);
  EXPECT_EQ(begun.load(), done.load());
  EXPECT_LT(begun, 500);
  EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace
}  // namespace tavik::testing
