// What the window tests share: one application object, prompts that tests
// answer, sessions over the test databases, and waiting for queued calls.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/testing/test_databases.h"
#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/app/main/program_setup.h"
#include "sqltool/core/session/odbc_session.h"

namespace lunvar::testing {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "lunvar_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = MakeApplication(argc, argv).release();  // as the program starts
  return *app;
}

// Serves queued calls and deferred deletions until `done` holds or 30 s have passed.
inline bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 30000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
  }
  return true;
}

class TestPrompts : public UserPrompts {
 public:
  std::deque<Answer> answers;
  std::vector<std::string> asked;
  std::vector<std::string> told;
  std::vector<std::string> errors;
  QString open_path;
  QString save_path;
  int save_dialogs = 0;

  Answer Ask(const std::string& question) override {
    asked.push_back(question);
    if (answers.empty()) return Answer::kCancel;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void Tell(const std::string& message) override { told.push_back(message); }
  QString ChooseOpenFile(QWidget*) override { return open_path; }
  QString ChooseSaveFile(QWidget*) override {
    ++save_dialogs;
    return save_path;
  }
  void ShowError(const std::string& message) override { errors.push_back(message); }
};

using korvan::db::testing::Engine;
using korvan::db::testing::ScratchDatabase;

// A scratch database and sessions on it; skips (or fails where PostgreSQL
// is required) when the engine is missing.
struct TestDatabase {
  std::unique_ptr<ScratchDatabase> scratch;
  static std::unique_ptr<TestDatabase> Make(Engine engine) {
    auto db = std::make_unique<TestDatabase>();
    db->scratch = ScratchDatabase::Make(engine);
    if (db->scratch == nullptr) return nullptr;
    return db;
  }
  std::string connection_string() const { return scratch->connection_string(); }
  std::unique_ptr<ServerSession> Open() const { return OdbcSession::OpenAny(connection_string()); }
};

}  // namespace lunvar::testing
