// A query window's own statements on its connection: who it is connected
// as, switching and listing databases, and the transaction check at closing.
//
// Runs on the window's thread while no run is under way. A failing statement
// sends every record it brought to the message pane and abandons the step.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sqltool/core/session/server_session.h"

namespace lunvar {

class WindowStatements {
 public:
  // Receives the text for the message pane (lines joined by CR LF).
  using MessageSink = std::function<void(const std::string&)>;

  // `session` must outlive the object.
  WindowStatements(ServerSession& session, MessageSink messages);

  // The server's own name and the login name; "" when the server answers
  // NULL or has no such notion; nullopt when the statement failed.
  std::optional<std::string> ServerName();
  std::optional<std::string> LoginName();
  // Resets the session options and switches to `database`. False when a
  // statement failed (the current database stays). Where the server has no
  // switch, only the current database itself is accepted.
  bool UseDatabase(const std::string& database);
  // The databases the login may use, in the server's order; nullopt when
  // the statements failed or gave no row set.
  std::optional<std::vector<std::string>> DatabaseList();
  // Open transactions of the connection: 0 where the server cannot tell,
  // nullopt when the check failed.
  std::optional<long long> OpenTransactions();
  // Commits or rolls back; failures are ignored.
  void EndTransactions(bool commit);

  // The last failing statement met a broken connection.
  bool connection_broken() const { return connection_broken_; }
  // Called when a statement finds the connection broken.
  void OnConnectionBroken(std::function<void()> broken) { broken_ = std::move(broken); }

 private:
  bool ResetOptions();
  bool Exec(const std::string& sql);
  std::optional<std::string> ScalarText(const std::string& sql);
  void ShowErrors(const CallOutcome& outcome);

  ServerSession& session_;
  MessageSink messages_;
  std::function<void()> broken_;
  bool connection_broken_ = false;
};

}  // namespace lunvar
