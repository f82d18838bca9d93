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
#include <functional>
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

// How an operator may answer the question; only OK stops the bridge.
TEST_F(MainWindowTest, KeysAndTheTitleBarOfTheCloseQuestion) {
  struct Case {
    const char* what;
    std::function<void(CloseDialog*)> answer;
    bool closes;
    const char* answer_text;
  };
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
    MainWindow window([] { return TickResult::kDone; });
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
  MainWindow window([] { return TickResult::kDone; });
  QStringList texts;
  for (const QLabel* label : window.closeDialog()->findChildren<QLabel*>()) texts << label->text();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("关闭Tavik"))) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith(QStringLiteral("？"))) << texts[0].toStdString();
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
