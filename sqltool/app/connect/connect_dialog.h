// The connect dialog: a server, an authentication, and a connection opened
// on a worker thread while a small wait window shows.
//
// The dialog never waits for the worker: the attempt's end comes back as a
// queued call. Cancel on the wait window (or Escape) gives the attempt up at
// once; an attempt given up, or outlived by the dialog, closes the
// connection it opens late on its own thread.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "sqltool/app/forms/form_variant.h"
#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/core/connect/connection_string.h"
#include "sqltool/core/session/server_session.h"

namespace lunvar {

// Opens a session for a connection string; throws std::exception with a
// readable message when that fails. Runs on the connect thread.
using SessionOpener = std::function<std::unique_ptr<ServerSession>(const std::string& connection_string)>;
// The ODBC opener with the dialect of the server reached.
SessionOpener OdbcSessionOpener();

class ConnectDialog : public QDialog {
  Q_OBJECT

 public:
  ConnectDialog(const FormVariant& forms, UserPrompts& prompts, SessionOpener opener, QWidget* parent = nullptr);

  bool IsSqlAuth() const;
  // The server box's text, or this computer's name for "", "." and "(local)".
  std::string GetServerName() const;
  std::string GetLoginUser() const;
  std::string GetPassword() const;
  ServerLogin Login() const;

  // After the dialog closed with OK: the open session and its connection
  // string (which may hold the password; never shown).
  std::unique_ptr<ServerSession> TakeSession() { return std::move(session_); }
  const std::string& connection_string() const { return connection_string_; }

  QComboBox* server_box() const { return servers_; }
  QRadioButton* windows_auth() const { return windows_auth_; }
  QRadioButton* sql_auth() const { return sql_auth_; }
  QLineEdit* user_edit() const { return user_; }
  QLineEdit* password_edit() const { return password_; }
  // The wait window of the attempt under way, or null.
  QDialog* wait_window() const { return wait_; }
  bool connecting() const { return attempt_ != nullptr; }
  // Attempts of every dialog whose worker has not ended yet, those given up
  // included; a given-up attempt ends once its driver call returns.
  static int AttemptsUnderWay();

 public slots:
  // Starts an attempt and returns; the dialog closes with OK once the
  // connection is open, and stays open with a message when it fails.
  void Connect();
  // Gives up the attempt under way; the dialog stays open.
  void CancelConnect();

 signals:
  // An attempt ended, opened or not (not sent for one given up).
  void attemptEnded();

 public:
  ~ConnectDialog() override;

 private:
  // What the dialog and its worker share for one attempt.
  struct Attempt {
    std::mutex lock;
    bool abandoned = false;
  };
  struct AttemptOutcome {
    std::unique_ptr<ServerSession> session;
    std::string error;
  };

  void UpdateAuthControls();
  void AttemptEnded(const std::shared_ptr<Attempt>& attempt, AttemptOutcome& outcome);
  void CloseWaitWindow();

  UserPrompts& prompts_;
  SessionOpener opener_;
  QComboBox* servers_;
  QRadioButton* windows_auth_;
  QRadioButton* sql_auth_;
  QLineEdit* user_;
  QLineEdit* password_;
  QDialog* wait_ = nullptr;
  std::shared_ptr<Attempt> attempt_;
  std::string attempt_connection_string_;
  std::unique_ptr<ServerSession> session_;
  std::string connection_string_;
};

}  // namespace lunvar
