// The heartbeat's hidden window: memo, three buttons and a tray icon.
//
// It exists only inside a Qt application running on the thread that starts
// the heartbeat. It is never shown by the library; closing it (its "退出"
// button or the close box) closes the session, which stops the worker and
// quits the application.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;

namespace pendri {

class PendriSession;

class HeartbeatWindow : public QWidget {
 public:
  explicit HeartbeatWindow(PendriSession& session);

  QPlainTextEdit* memo() const { return memo_; }
  QPushButton* stop_button() const { return stop_button_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddLine(const QString& line);

  PendriSession& session_;
  QPlainTextEdit* memo_;
  QPushButton* stop_button_;
  QSystemTrayIcon* tray_icon_;
};

// Creates the window when a Qt application runs on the calling thread;
// false (and nothing created) otherwise.
bool CreateHeartbeatWindow(PendriSession& session);

}  // namespace pendri
