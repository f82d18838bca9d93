// The bridge's window: a read-only log, newest line on top, driven by a
// five-second timer that starts one tick of the bridge at a time.
//
// The tick runs on a worker thread, so the window answers while a tick works
// through a backlog; a timer firing while a tick (or its error box) is still
// open starts nothing, and the rhythm goes on. Log lines the tick hands to
// PostLog() reach the window in the order they were written. After 确定 in
// the close question the window closes at once; the running tick is asked
// to stop at its next group boundary and the window's destruction waits for
// it, so the program ends with every group either whole or not begun.
//
// The window does not own the bridge; it calls the tick function it was
// given. With a tick limit (unattended runs), the window emits finished()
// after that many ticks or when the timer stops for good, writes every log
// line to standard output too, and reports a tick's error on stderr and in
// the log instead of in a modal box.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "guestbridge/core/tick_result.h"

class QPlainTextEdit;
class QSystemTrayIcon;
class QTimer;

namespace tavik {

class CloseDialog;
class TickWorker;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Runs on the worker thread; `stop` is set once the window has closed.
  using Tick = std::function<TickResult(std::stop_token stop)>;
  static constexpr int kTickIntervalMs = 5000;
  static constexpr int kMaxLogLines = 100;

  // `max_ticks` 0 runs until the window is closed.
  explicit MainWindow(Tick tick, int max_ticks = 0, QWidget* parent = nullptr);
  // Waits for a running tick to reach its next group boundary.
  ~MainWindow() override;

  // Puts `line` (one or more lines) on top of the log. Window thread only.
  void AppendLog(const QString& line);
  // Hands `line` (UTF-8) to the window from any thread; lines posted from
  // one thread appear in the order posted.
  void PostLog(const std::string& line);
  int LogLineCount() const;
  QString LogText() const;

  // Starts the timer; the first tick runs one interval later.
  void StartTimer();
  // Starts one tick now, as the timer does; nothing when a tick is open.
  void RunTick();
  // True from a tick's start until its result (and any error box) is done.
  bool tickOpen() const { return tick_open_; }

  QTimer* timer() const { return timer_; }
  CloseDialog* closeDialog() const { return close_dialog_; }
  int ticksRun() const { return ticks_run_; }
  // Ticks that threw, logged a failure or stopped the timer for good.
  int failedTicks() const { return failed_ticks_; }

 signals:
  void finished();
  // A tick's result has been taken in (its log lines are in the window).
  void tickFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AppendLines(const QStringList& lines);  // oldest first
  void TakePostedLines();
  void FinishTick(TickResult result, const QString& error);
  void ReportError(const QString& message);

  Tick tick_;
  const int max_ticks_;
  int ticks_run_ = 0;
  int failed_ticks_ = 0;
  bool tick_open_ = false;
  std::unique_ptr<TickWorker> worker_;
  std::mutex posted_mutex_;
  QStringList posted_;  // lines posted, not yet in the log; oldest first
  QPlainTextEdit* log_;
  QTimer* timer_;
  CloseDialog* close_dialog_;
  QSystemTrayIcon* tray_ = nullptr;
};

}  // namespace tavik
