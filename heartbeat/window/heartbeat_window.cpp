/*
 * Mirrors a session's memo in a hidden Qt window and ties the window's closing to the session's.
 * The constructor registers a listener with the memo, then shows the lines that were already
 * there; later lines are posted to the application's event loop and put in at the top by AddLine.
 * Control goes the other way through the close event, which closes the session, while the
 * session's quit handler posts a quit to the application. Widgets are touched on the GUI thread
 * alone, so CreateHeartbeatWindow refuses to build the window on another one.
 */
#include "heartbeat/window/heartbeat_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QThread>
#include <QVBoxLayout>

#include "heartbeat/core/pendri_session.h"

namespace pendri {

HeartbeatWindow::HeartbeatWindow(PendriSession& session) : session_(session) {
  setObjectName("FrmSyncPendri");
  setWindowTitle("Pendri");
  resize(485, 485);
  QFont font("宋体");
  font.setPixelSize(14);
  setFont(font);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo");
  memo_->setReadOnly(true);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFixedHeight(41);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* buttons = new QHBoxLayout(panel);
  // "修改退出密码" and "开始" are placed but do nothing.
  for (auto [name, caption] :
       {std::pair{"BitBtnPass", "修改退出密码"}, std::pair{"BitBtnStart", "开始"}, std::pair{"BitBtnStop", "退出"}}) {
    auto* button = new QPushButton(QString::fromUtf8(caption), panel);
    button->setObjectName(name);
    button->setFixedSize(120, 30);
    buttons->addWidget(button);
    // Overwritten on each pass, so the last entry, "BitBtnStop", is the one kept and connected
    // below; a new button must go before it.
    stop_button_ = button;
  }
  connect(stop_button_, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo_);
  layout->addWidget(panel);

  tray_icon_ = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
  tray_icon_->setToolTip("Pendri 2014.06.09");
  if (QSystemTrayIcon::isSystemTrayAvailable()) tray_icon_->show();

  // The worker adds lines on its own thread; the memo widget takes them on
  // the GUI thread, after the lines that were there before it listened.
  QPointer<HeartbeatWindow> self(this);
  std::vector<std::string> earlier = session_.memo()->SetListener([self](const std::string& line) {
    QString text = QString::fromStdString(line);
    QMetaObject::invokeMethod(
        qApp,
        [self, text] {
          // Tested when the queued call runs, because the window may have been destroyed since the
          // line was posted.
          if (self) self->AddLine(text);
        },
        Qt::QueuedConnection);
  });
  // Queued lines wait for the event loop, so this loop finishes before AddLine can put a newer
  // line on top.
  for (const std::string& line : earlier) memo_->appendPlainText(QString::fromStdString(line));
  session_.SetQuitHandler([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
}

// Puts the newest line first: "b" added to "a" gives "b", then "a". The first line gets no
// newline, which would leave an empty row at the bottom.
void HeartbeatWindow::AddLine(const QString& line) {
  QTextCursor cursor(memo_->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(memo_->document()->isEmpty() ? line : line + "\n");
}

void HeartbeatWindow::closeEvent(QCloseEvent* event) {
  session_.Close();
  event->accept();
}

// The cast gives null both without an application and with a plain QCoreApplication, which cannot
// host widgets.
bool CreateHeartbeatWindow(PendriSession& session) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread()) return false;
  auto* window = new HeartbeatWindow(session);
  window->hide();
  return true;
}

}  // namespace pendri
