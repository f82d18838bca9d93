// A query window's connection over ODBC.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "common/db/connection.h"
#include "sqltool/core/session/server_session.h"

namespace lunvar {

// How long opening a connection may wait for the server.
inline constexpr std::chrono::seconds kLoginTimeout{15};

// Owns the connection. The connection string (which may hold a password) is
// kept only to open the connection again and is never shown.
class OdbcSession : public ServerSession {
 public:
  // Opens a connection; throws korvan::db::DbError when that fails.
  static std::unique_ptr<OdbcSession> Open(const std::string& connection_string, const ServerDialect& dialect,
                                           std::chrono::seconds login_timeout = kLoginTimeout);
  // Opens a connection and picks the dialect from the server it reached
  // (SQL Server, PostgreSQL or SQLite; others are treated as SQL Server).
  static std::unique_ptr<OdbcSession> OpenAny(const std::string& connection_string,
                                              std::chrono::seconds login_timeout = kLoginTimeout);
  // Takes a connection already open with `connection_string`.
  OdbcSession(std::unique_ptr<korvan::db::Connection> connection, std::string connection_string,
              const ServerDialect& dialect, std::chrono::seconds login_timeout = kLoginTimeout);

  const ServerDialect& dialect() const override { return dialect_; }
  bool IsOpen() const override { return connection_ != nullptr; }
  void Close() override { connection_.reset(); }
  CallOutcome Reopen() override;
  CallOutcome ExecuteNoRecords(const std::string& sql) override;
  std::unique_ptr<ServerCommand> NewCommand() override;
  std::string CurrentDatabase() override;

  // The open connection, or null.
  korvan::db::Connection* connection() const { return connection_.get(); }

 private:
  std::unique_ptr<korvan::db::Connection> connection_;
  const std::string connection_string_;
  const ServerDialect& dialect_;
  const std::chrono::seconds login_timeout_;
};

}  // namespace lunvar
