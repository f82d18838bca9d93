#include "guestbridge/app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <stdexcept>

#include "guestbridge/app/close_dialog.h"

namespace tavik::testing {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    QTimer::singleShot(0, dialog, [dialog, button] {
      ASSERT_TRUE(dialog->isVisible());
      (dialog->*button)()->click();
    });
  }
  static QApplication* app_;
};
QApplication* MainWindowTest::app_ = nullptr;

TEST_F(MainWindowTest, CancelKeepsRunningOkCloses) {
  MainWindow window([] { return TickResult::kDone; });
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavik(温州) 2014.04.16"));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  CloseDialog* dialog = window.closeDialog();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("是否关闭Tavik"));
  EXPECT_TRUE(dialog->answer().isEmpty());

  PressWhenShown(&CloseDialog::cancelButton, dialog);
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
  MainWindow window([] { return TickResult::kDone; });
  window.show();
  CloseDialog* dialog = window.closeDialog();
  bool cancel_focused = false;
  QTimer::singleShot(0, dialog, [&] {
    cancel_focused = dialog->focusWidget() == dialog->cancelButton();
    dialog->cancelButton()->click();
  });
  window.close();
  EXPECT_TRUE(cancel_focused);
}

TEST_F(MainWindowTest, NewestLineOnTopAndClearedPastHundredLines) {
  int ticks = 0;
  MainWindow* self = nullptr;
  MainWindow window([&] {
    ++ticks;
    self->AppendLog(QStringLiteral("tick %1").arg(ticks));
    return TickResult::kDone;
  });
  self = &window;
  window.AppendLog(QStringLiteral("first"));
  window.AppendLog(QStringLiteral("two\nlines"));
  EXPECT_EQ(window.LogText(), QStringLiteral("two\nlines\nfirst\n"));
  EXPECT_EQ(window.LogLineCount(), 3);

  for (int i = window.LogLineCount(); i < 100; ++i) window.AppendLog(QStringLiteral("x"));
  window.RunTick();  // exactly 100 lines: kept
  EXPECT_EQ(window.LogLineCount(), 101);
  window.RunTick();  // 101 lines: cleared before the tick logs
  EXPECT_EQ(window.LogText(), QStringLiteral("tick 2\n"));
}

TEST_F(MainWindowTest, TickLimitAndStoppedTimerFinishUnattendedRuns) {
  MainWindow counted([] { return TickResult::kDone; }, 2);
  QSignalSpy counted_done(&counted, &MainWindow::finished);
  counted.StartTimer();
  counted.RunTick();
  EXPECT_EQ(counted_done.count(), 0);
  EXPECT_TRUE(counted.timer()->isActive());
  counted.RunTick();
  EXPECT_EQ(counted_done.count(), 1);
  EXPECT_FALSE(counted.timer()->isActive());

  MainWindow stopped([] { return TickResult::kStopTimer; }, 5);
  QSignalSpy stopped_done(&stopped, &MainWindow::finished);
  stopped.StartTimer();
  stopped.RunTick();
  EXPECT_EQ(stopped_done.count(), 1);
  EXPECT_FALSE(stopped.timer()->isActive());
}

TEST_F(MainWindowTest, AStoppedTimerStaysOffAndErrorsEndOnlyTheTick) {
  bool fail = true;
  MainWindow window(
      [&] {
        if (fail) throw std::runtime_error("database gone");
        return TickResult::kStopTimer;
      },
      10);  // unattended: the error goes to stderr, not into a modal box
  window.StartTimer();
  window.RunTick();
  EXPECT_TRUE(window.timer()->isActive());
  EXPECT_EQ(window.ticksRun(), 1);
  EXPECT_EQ(window.failedTicks(), 1);
  EXPECT_TRUE(window.LogText().startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
      << window.LogText().toStdString();
  EXPECT_TRUE(window.LogText().endsWith(QStringLiteral(" database gone\n"))) << window.LogText().toStdString();
  fail = false;
  window.RunTick();
  EXPECT_FALSE(window.timer()->isActive());
  EXPECT_EQ(window.timer()->interval(), 5000);
  EXPECT_EQ(window.failedTicks(), 2);  // a stopped timer counts as a failure too
}

TEST_F(MainWindowTest, NoTickStartsWhileTheErrorBoxIsOpen) {
  int calls = 0;
  MainWindow window([&]() -> TickResult {
    if (++calls == 1) throw std::runtime_error("database gone");
    return TickResult::kDone;
  });
  window.show();
  bool box_seen = false;
  QTimer::singleShot(0, &window, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    box_seen = box != nullptr && box->text() == QStringLiteral("database gone");
    window.RunTick();  // the timer firing inside the box's event loop
    if (box != nullptr) box->accept();
  });
  window.RunTick();
  EXPECT_TRUE(box_seen);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(window.ticksRun(), 1);
}

}  // namespace
}  // namespace tavik::testing
