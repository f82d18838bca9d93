/*
 * Holds a query window's connection and opens, closes and replaces it. Both factories connect
 * first and then build the session with the same string and timeout, which Reopen uses to connect
 * again. After Close the connection is null: NewCommand throws, ExecuteNoRecords answers a failure
 * and CurrentDatabase an empty string. Commands borrow the connection's handle, so they must be
 * gone before Close or a successful Reopen lets that connection go.
 */
#include "sqltool/core/session/odbc_session.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "common/db/wide_text.h"
#include "sqltool/core/session/odbc_command.h"
#include "sqltool/core/session/odbc_mapping.h"
#include "sqltool/core/session/odbc_records.h"

namespace lunvar {
namespace {

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Owns one statement handle for a statement whose results are not read.
class ScratchStatement {
 public:
  explicit ScratchStatement(SQLHDBC dbc) {
    // A failed allocation stays as a null handle and is not thrown, so the caller can still read
    // the reason from the connection handle.
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) stmt_ = SQL_NULL_HSTMT;
  }
  ~ScratchStatement() {
    if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
  }
  ScratchStatement(const ScratchStatement&) = delete;
  ScratchStatement& operator=(const ScratchStatement&) = delete;
  SQLHSTMT get() const { return stmt_; }

 private:
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

}  // namespace

std::unique_ptr<OdbcSession> OdbcSession::Open(const std::string& connection_string, const ServerDialect& dialect,
                                               std::chrono::seconds login_timeout) {
  auto connection = korvan::db::Connection::Open(connection_string, login_timeout);
  return std::make_unique<OdbcSession>(std::move(connection), connection_string, dialect, login_timeout);
}

std::unique_ptr<OdbcSession> OdbcSession::OpenAny(const std::string& connection_string,
                                                  std::chrono::seconds login_timeout) {
  auto connection = korvan::db::Connection::Open(connection_string, login_timeout);
  const ServerDialect* dialect = &SqlServerDialect();
  if (connection->dialect() == korvan::db::Dialect::kPostgreSql) dialect = &PostgresDialect();
  if (connection->dialect() == korvan::db::Dialect::kSqlite) dialect = &SqliteDialect();
  return std::make_unique<OdbcSession>(std::move(connection), connection_string, *dialect, login_timeout);
}

// The dialect is kept by reference and must outlive the session.
OdbcSession::OdbcSession(std::unique_ptr<korvan::db::Connection> connection, std::string connection_string,
                         const ServerDialect& dialect, std::chrono::seconds login_timeout)
    : connection_(std::move(connection)),
      connection_string_(std::move(connection_string)),
      dialect_(dialect),
      login_timeout_(login_timeout) {}

CallOutcome OdbcSession::Reopen() {
  CallOutcome outcome;
  try {
    // The assignment happens only once Open has returned. A failed attempt therefore leaves the
    // member as it was, and an earlier connection is let go only after the new one is up.
    connection_ = korvan::db::Connection::Open(connection_string_, login_timeout_);
  } catch (const korvan::db::DbError& e) {
    outcome.status = CallStatus::kFailed;
    for (const korvan::db::Diagnostic& d : e.diagnostics()) {
      ServerRecord record;
      record.sqlstate = d.sqlstate;
      record.native = d.native;
      record.text = CleanMessageText(d.message);
      outcome.records.push_back(std::move(record));
    }
    // An error without diagnostics would leave nothing to show, so the exception's own message
    // becomes the single record.
    if (outcome.records.empty()) {
      ServerRecord record;
      record.text = e.what();
      outcome.records.push_back(std::move(record));
    }
  }
  return outcome;
}

CallOutcome OdbcSession::ExecuteNoRecords(const std::string& sql) {
  CallOutcome outcome;
  if (connection_ == nullptr) {
    outcome.status = CallStatus::kFailed;
    return outcome;
  }
  SQLHDBC dbc = connection_->handle();
  ScratchStatement stmt(dbc);
  if (stmt.get() == SQL_NULL_HSTMT) {
    // With no statement to ask, the diagnostics are read from the connection. SQL_ERROR replaces
    // the return code that the scratch statement did not keep.
    outcome = OutcomeOf(SQL_ERROR, SQL_HANDLE_DBC, dbc, dbc, false);
    // Set again because OutcomeOf answers kCancelled if a record carries a cancel state, and here
    // nothing was run that could be cancelled.
    outcome.status = CallStatus::kFailed;
    return outcome;
  }
  korvan::db::internal::WideString text = korvan::db::internal::ToWide(sql);
  SQLRETURN rc = SQLExecDirectW(stmt.get(), text.data(), static_cast<SQLINTEGER>(text.size()));
  // The records are read while the scratch statement still exists; its destructor frees the handle
  // on return. The handle never leaves this method, so no cancel was asked for and 57014 or HY010
  // stays a failure.
  return OutcomeOf(rc, SQL_HANDLE_STMT, stmt.get(), dbc, false);
}

std::unique_ptr<ServerCommand> OdbcSession::NewCommand() {
  if (connection_ == nullptr) throw korvan::db::DbError("连接已关闭");
  return std::make_unique<OdbcCommand>(connection_->handle());
}

std::string OdbcSession::CurrentDatabase() {
  if (connection_ == nullptr) return std::string();
  SQLWCHAR name[256] = {};
  SQLINTEGER bytes = 0;
  if (!Succeeded(SQLGetConnectAttrW(connection_->handle(), SQL_ATTR_CURRENT_CATALOG, name, sizeof name, &bytes))) {
    return std::string();
  }
  // The attribute's length comes in bytes: with 2-byte units, 12 bytes are a name of 6 units. The
  // limit of 255 keeps a longer reported length inside the buffer.
  std::size_t units = bytes < 0 ? 0 : static_cast<std::size_t>(bytes) / sizeof(SQLWCHAR);
  if (units > 255) units = 255;
  return korvan::db::internal::FromWide(name, units);
}

}  // namespace lunvar
