#include "guestbridge/app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "guestbridge/app/close_dialog.h"
#include "guestbridge/core/date_time.h"
#include "guestbridge/core/log_text.h"
#include "guestbridge/core/tick_worker.h"

namespace tavik {
namespace {

// The window's font family, with the CJK fonts of the system standing in.
QFont SongFont(int point_size) {
  static const bool substituted = [] {
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei"),
                                                        QStringLiteral("WenQuanYi Micro Hei")});
    return true;
  }();
  (void)substituted;
  QFont font(QStringLiteral("宋体"));
  if (point_size > 0) font.setPointSize(point_size);
  return font;
}

}  // namespace

MainWindow::MainWindow(Tick tick, int max_ticks, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      tick_(std::move(tick)),
      max_ticks_(max_ticks),
      worker_(std::make_unique<TickWorker>()),
      log_(new QPlainTextEdit(this)),
      timer_(new QTimer(this)),
      close_dialog_(new CloseDialog(this)) {
  setWindowTitle(QStringLiteral("Tavik(温州) 2014.04.16"));
  resize(671, 480);
  setFont(SongFont(0));
  log_->setReadOnly(true);
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  log_->setFont(SongFont(9));
  setCentralWidget(log_);

  timer_->setInterval(kTickIntervalMs);
  connect(timer_, &QTimer::timeout, this, &MainWindow::RunTick);

  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    tray_->setToolTip(QStringLiteral("Tavik 2014.04.16"));
    connect(tray_, &QSystemTrayIcon::activated, this, [this] {
      showNormal();
      raise();
      activateWindow();
    });
    tray_->show();
  }
}

MainWindow::~MainWindow() {
  // The tick may still post lines to this window: it must have ended before
  // any part of the window goes.
  worker_.reset();
}

void MainWindow::AppendLog(const QString& line) { AppendLines({line}); }

void MainWindow::AppendLines(const QStringList& lines) {
  if (lines.isEmpty()) return;
  if (max_ticks_ > 0) {
    for (const QString& line : lines) std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
  }
  // Newest on top, in one insertion: a backlog's thousands of lines cost
  // one change of the document, not one each.
  QString text;
  for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
    text += *line;
    text += QLatin1Char('\n');
  }
  QTextCursor cursor(log_->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(text);
}

void MainWindow::PostLog(const std::string& line) {
  // Lines wait in order in `posted_`; only the first of a batch posts the
  // event that takes them all in, so the window's queue holds one event
  // however fast the tick writes. A tick's result is posted after its last
  // line, so the lines are in before it.
  bool first;
  {
    std::lock_guard lock(posted_mutex_);
    first = posted_.isEmpty();
    posted_.append(QString::fromUtf8(line));
  }
  if (first) QMetaObject::invokeMethod(this, &MainWindow::TakePostedLines, Qt::QueuedConnection);
}

void MainWindow::TakePostedLines() {
  QStringList lines;
  {
    std::lock_guard lock(posted_mutex_);
    lines.swap(posted_);
  }
  AppendLines(lines);
}

int MainWindow::LogLineCount() const {
  int blocks = log_->document()->blockCount();
  // The text ends with a line break, which leaves an empty last block.
  if (log_->document()->lastBlock().text().isEmpty()) --blocks;
  return blocks;
}

QString MainWindow::LogText() const { return log_->toPlainText(); }

void MainWindow::StartTimer() { timer_->start(); }

void MainWindow::RunTick() {
  // One tick at a time: a firing while a tick or its error box is open is
  // let go, and the timer keeps its rhythm.
  if (tick_open_) return;
  tick_open_ = true;
  if (LogLineCount() > kMaxLogLines) log_->clear();
  bool started = worker_->Start([this](std::stop_token stop) {
    TickResult result = TickResult::kDone;
    QString error;
    try {
      result = tick_(std::move(stop));
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
      result = TickResult::kFailed;
    } catch (...) {
      error = QStringLiteral("unknown error");
      result = TickResult::kFailed;
    }
    QMetaObject::invokeMethod(
        this, [this, result, error] { FinishTick(result, error); }, Qt::QueuedConnection);
  });
  if (!started) tick_open_ = false;  // closing: no tick starts any more
}

void MainWindow::FinishTick(TickResult result, const QString& error) {
  TakePostedLines();
  if (!error.isEmpty()) ReportError(error);
  ++ticks_run_;
  if (result != TickResult::kDone) ++failed_ticks_;
  if (result == TickResult::kStopTimer) timer_->stop();
  tick_open_ = false;
  emit tickFinished();
  if (max_ticks_ > 0 && (ticks_run_ >= max_ticks_ || result == TickResult::kStopTimer)) {
    timer_->stop();
    emit finished();
  }
}

void MainWindow::ReportError(const QString& message) {
  if (max_ticks_ > 0) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    AppendLog(QString::fromStdString(StampedLine(LocalNow(), message.toStdString())));
    return;
  }
  QMessageBox::critical(this, QCoreApplication::applicationName(), message);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Only OK closes; backing out of the question keeps the bridge running.
  if (close_dialog_->exec() != QDialog::Accepted) {
    event->ignore();
    return;
  }
  // The answer takes effect at once: no further tick, and the running one
  // ends at its next group boundary (the destructor waits for that).
  timer_->stop();
  worker_->RequestStop();
  event->accept();
}

}  // namespace tavik
