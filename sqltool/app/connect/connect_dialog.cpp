/*
 * Collects a server and login, then opens the session on a detached worker thread while the dialog
 * stays responsive. Connect creates an Attempt shared with the worker; the worker posts its
 * outcome back to the dialog's thread, where AttemptEnded stores the session and accepts the
 * dialog or shows the error. attempt_ names the attempt still wanted and is null when idle.
 * CancelConnect, also run by the destructor, marks the attempt abandoned under its lock, and the
 * worker checks that mark under the same lock before it touches the dialog.
 */
#include "sqltool/app/connect/connect_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <thread>

#include "sqltool/app/connect/wait_window.h"
#include "sqltool/core/connect/connect_failure.h"
#include "sqltool/core/connect/server_name.h"
#include "sqltool/core/session/odbc_session.h"

namespace lunvar {

namespace {

// Atomic because it rises on the dialog's thread and can fall on a worker's.
std::atomic<int> attempts_under_way{0};

// Counts a worker from its start to its very end.
class AttemptCount {
 public:
  AttemptCount() { ++attempts_under_way; }
  ~AttemptCount() { --attempts_under_way; }
  AttemptCount(const AttemptCount&) = delete;
  AttemptCount& operator=(const AttemptCount&) = delete;
};

}  // namespace

int ConnectDialog::AttemptsUnderWay() { return attempts_under_way.load(); }

SessionOpener OdbcSessionOpener() {
  return [](const std::string& connection_string) -> std::unique_ptr<ServerSession> {
    return OdbcSession::OpenAny(connection_string);
  };
}

ConnectDialog::ConnectDialog(const FormVariant& forms, UserPrompts& prompts, SessionOpener opener, QWidget* parent)
    : QDialog(parent), prompts_(prompts), opener_(std::move(opener)) {
  setWindowTitle(QStringLiteral("连接到"));
  setFont(SongFont(forms.dialog_font_pixels));
  resize(342, 262);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto* server_label = new QLabel(QStringLiteral("SQL Servers(&S):"), this);
  servers_ = new QComboBox(this);
  servers_->setEditable(true);
  server_label->setBuddy(servers_);
  auto* browse = new QPushButton(QStringLiteral("..."), this);  // has no action
  browse->setObjectName(QStringLiteral("Button1"));
  QFont bold = browse->font();
  bold.setBold(true);
  browse->setFont(bold);
  // A small button of its own width; the server box takes the rest.
  browse->setFixedWidth(std::max(QFontMetrics(bold).horizontalAdvance(browse->text()) + 12,
                                 servers_->sizeHint().height()));
  grid->setColumnStretch(1, 1);
  grid->addWidget(server_label, 0, 0);
  grid->addWidget(servers_, 0, 1);
  grid->addWidget(browse, 0, 2);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(QStringLiteral("连接使用:"), this));
  windows_auth_ = new QRadioButton(forms.windows_auth_text, this);
  sql_auth_ = new QRadioButton(forms.sql_auth_text, this);
  // The two radio buttons share a parent, so Qt keeps them exclusive, and reading sql_auth_ alone
  // is enough to know the choice.
  windows_auth_->setChecked(true);
  layout->addWidget(windows_auth_);
  layout->addWidget(sql_auth_);
  auto* login = new QGridLayout;
  auto* user_label = new QLabel(QStringLiteral("登录名(&L):"), this);
  user_ = new QLineEdit(this);
  user_label->setBuddy(user_);
  auto* password_label = new QLabel(QStringLiteral("密码(&P):"), this);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_label->setBuddy(password_);
  login->addWidget(user_label, 0, 0);
  login->addWidget(user_, 0, 1);
  login->addWidget(password_label, 1, 0);
  login->addWidget(password_, 1, 1);
  layout->addLayout(login);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  ok->setObjectName(forms.plain_dialog_buttons ? QStringLiteral("BtnOK") : QStringLiteral("BitBtnOk"));
  cancel->setObjectName(forms.plain_dialog_buttons ? QStringLiteral("BtnCancel") : QStringLiteral("BitBtnCancel"));
  if (forms.plain_dialog_buttons) {
    ok->setDefault(true);
  } else {
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  }
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &ConnectDialog::Connect);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(windows_auth_, &QRadioButton::toggled, this, &ConnectDialog::UpdateAuthControls);
  connect(sql_auth_, &QRadioButton::toggled, this, &ConnectDialog::UpdateAuthControls);
  // The first button was checked before the signals were connected, so the initial state has to be
  // applied by hand.
  UpdateAuthControls();
}

bool ConnectDialog::IsSqlAuth() const { return sql_auth_->isChecked(); }

std::string ConnectDialog::GetServerName() const { return ServerNameFor(servers_->currentText().toStdString()); }

std::string ConnectDialog::GetLoginUser() const { return user_->text().toStdString(); }

std::string ConnectDialog::GetPassword() const { return password_->text().toStdString(); }

ServerLogin ConnectDialog::Login() const {
  return ServerLogin{
      .server = GetServerName(), .user = GetLoginUser(), .password = GetPassword(), .sql_auth = IsSqlAuth()};
}

void ConnectDialog::UpdateAuthControls() {
  const bool sql = IsSqlAuth();
  for (QLineEdit* edit : {user_, password_}) {
    edit->setEnabled(sql);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, sql ? palette.color(QPalette::Active, QPalette::Base)
                                         : palette.color(QPalette::Active, QPalette::Button));
    edit->setPalette(palette);
  }
}

// Must give up a running attempt while the members still exist. Once this returns, a worker that
// has not yet posted its outcome will not use its dialog pointer.
ConnectDialog::~ConnectDialog() { CancelConnect(); }

void ConnectDialog::Connect() {
  // One attempt at a time: a second call while one is under way does nothing.
  if (attempt_ != nullptr) return;
  // A session from an earlier attempt that nobody took is closed here.
  session_.reset();
  std::string connection_string;
  try {
    // Built before attempt_ is set, so a login that cannot be turned into a connection string
    // leaves the dialog idle and editable.
    connection_string = BuildConnectionString(Login(), kQueryApplicationName, OdbcDriverName());
  } catch (const ConnectionStringError& e) {
    prompts_.ShowError(e.what());
    return;
  }
  auto attempt = std::make_shared<Attempt>();
  attempt_ = attempt;
  // Kept apart from connection_string_, which changes only when a session has been opened with it.
  attempt_connection_string_ = connection_string;
  auto* wait = new WaitWindow(this);
  wait->setAttribute(Qt::WA_DeleteOnClose);
  wait_ = wait;
  connect(wait, &QDialog::rejected, this, &ConnectDialog::CancelConnect);
  wait->open();
  // The worker owns what it needs: the dialog may be gone when it ends.
  auto count = std::make_shared<AttemptCount>();
  std::thread([count, attempt, opener = opener_, connection_string, dialog = this]() mutable {
    auto outcome = std::make_shared<AttemptOutcome>();
    try {
      outcome->session = opener(connection_string);
    } catch (const std::exception& e) {
      outcome->error = ConnectFailureText(e);
    }
    // Held from the test of abandoned until the call is posted. CancelConnect therefore either
    // comes first and is seen here, or waits until the posting is done.
    std::unique_lock<std::mutex> hold(attempt->lock);
    if (attempt->abandoned) {
      hold.unlock();
      outcome.reset();  // a late session closes here, on this thread
      // Dropped after the outcome, so the attempt stays counted until its late session has closed.
      count.reset();
      return;
    }
    // Not given up, so the dialog lives: its destructor gives the attempt up
    // under the same lock. Should it go before the queued call runs, the call
    // is dropped with it and the session closes there.
    QMetaObject::invokeMethod(
        dialog, [dialog, attempt, outcome] { dialog->AttemptEnded(attempt, *outcome); }, Qt::QueuedConnection);
    hold.unlock();
    count.reset();
  }).detach();
}

void ConnectDialog::CancelConnect() {
  if (attempt_ == nullptr) return;
  {
    // The block ends the lock before attempt_.reset(). The worker may finish in between, leaving
    // attempt_ as the last owner, and the mutex must not be destroyed while held.
    std::lock_guard<std::mutex> hold(attempt_->lock);
    attempt_->abandoned = true;
  }
  attempt_.reset();
  attempt_connection_string_.clear();
  CloseWaitWindow();
}

void ConnectDialog::CloseWaitWindow() {
  if (wait_ == nullptr) return;
  QDialog* wait = wait_;
  // Cleared first because the window deletes itself on closing, and wait_window() must not return
  // it after that.
  wait_ = nullptr;
  // Closing a visible dialog rejects it, which would call CancelConnect although the attempt is
  // already settled.
  disconnect(wait, &QDialog::rejected, this, &ConnectDialog::CancelConnect);
  wait->close();
}

void ConnectDialog::AttemptEnded(const std::shared_ptr<Attempt>& attempt, AttemptOutcome& outcome) {
  // An attempt given up after its end was queued: its session closes with
  // the outcome.
  if (attempt != attempt_) return;
  // The dialog is idle again before any signal or message goes out, so connecting() is already
  // false for those who listen to attemptEnded.
  attempt_.reset();
  std::string connection_string = std::move(attempt_connection_string_);
  attempt_connection_string_.clear();
  CloseWaitWindow();
  // A null session counts as a failure even when the opener threw nothing; the message then comes
  // from ConnectFailureText.
  if (outcome.session == nullptr) {
    emit attemptEnded();
    prompts_.ShowError(outcome.error.empty() ? ConnectFailureText(std::runtime_error("")) : outcome.error);
    return;
  }
  // Session and string are in place before the signal and accept(), so whoever reacts to either
  // can take them at once.
  session_ = std::move(outcome.session);
  connection_string_ = std::move(connection_string);
  emit attemptEnded();
  accept();
}

}  // namespace lunvar
