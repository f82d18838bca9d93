// The bridge's window: a read-only log, newest line on top, driven by a
// five-second timer that runs one tick of the bridge at a time.
//
// The window does not own the bridge; it calls the tick function it was
// given. With a tick limit (unattended runs), the window emits finished()
// after that many ticks or when the timer stops for good, writes every log
// line to standard output too, and reports a tick's error on stderr and in
// the log instead of in a modal box.
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>

#include "guestbridge/core/tick_result.h"
#include "guestbridge/core/tick_runner.h"

class QPlainTextEdit;
class QSystemTrayIcon;
class QTimer;

namespace tavik {

class CloseDialog;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  using Tick = std::function<TickResult()>;
  static constexpr int kTickIntervalMs = 5000;
  static constexpr int kMaxLogLines = 100;

  // `max_ticks` 0 runs until the window is closed.
  explicit MainWindow(Tick tick, int max_ticks = 0, QWidget* parent = nullptr);

  // Puts `line` (one or more lines) on top of the log.
  void AppendLog(const QString& line);
  int LogLineCount() const;
  QString LogText() const;

  // Starts the timer; the first tick runs one interval later.
  void StartTimer();
  // Runs one tick now, as the timer does.
  void RunTick();

  QTimer* timer() const { return timer_; }
  CloseDialog* closeDialog() const { return close_dialog_; }
  int ticksRun() const { return ticks_run_; }
  // Ticks that threw, logged a failure or stopped the timer for good.
  int failedTicks() const { return failed_ticks_; }

 signals:
  void finished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReportError(const QString& message);

  Tick tick_;
  const int max_ticks_;
  int ticks_run_ = 0;
  int failed_ticks_ = 0;
  TickRunner runner_;
  QPlainTextEdit* log_;
  QTimer* timer_;
  CloseDialog* close_dialog_;
  QSystemTrayIcon* tray_ = nullptr;
};

}  // namespace tavik
