// One ODBC connection and the statements the deliverables run on it.
//
// Statements are sent as given; every outside value goes in as a bound,
// typed parameter (`?` markers), never pasted into the SQL. The few SQL
// Server idioms the system relies on (the server clock, appending a row to an
// empty "top 0" dataset) are dialect choices made from SQL_DBMS_NAME.
//
// A Connection is used from one thread at a time. Rows returned by Query are
// copies and stay valid after the connection is gone.
#pragma once

#include <sql.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/db/diagnostics.h"
#include "common/db/value.h"

namespace korvan::db {

enum class Dialect { kSqlServer, kPostgreSql, kSqlite, kAccess, kOther };

// One result row. Column names are matched without regard to ASCII case.
class Row {
 public:
  Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values)
      : columns_(std::move(columns)), values_(std::move(values)) {}

  std::size_t size() const { return values_.size(); }
  const Value& operator[](std::size_t i) const { return values_.at(i); }
  // Throws DbError when the row has no such column.
  const Value& operator[](std::string_view column) const;
  bool Has(std::string_view column) const;
  const std::vector<std::string>& columns() const { return *columns_; }

 private:
  std::shared_ptr<const std::vector<std::string>> columns_;
  std::vector<Value> values_;
};

using Rows = std::vector<Row>;
using Params = std::vector<Value>;

class Connection {
 public:
  // Connects with an ODBC connection string (SQLDriverConnect, no prompt).
  // Throws DbError with a readable summary: an unknown driver, a refused
  // login and an unreachable server each say so.
  static std::unique_ptr<Connection> Open(const std::string& connection_string,
                                          std::chrono::seconds login_timeout = std::chrono::seconds(15));
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Dialect dialect() const { return dialect_; }
  const std::string& dbms_name() const { return dbms_name_; }

  // Runs a statement that returns no rows; answers the affected row count
  // (-1 when the driver does not know it).
  long long Execute(std::string_view sql, const Params& params = {});
  // Runs a statement and fetches every row of its first result set.
  Rows Query(std::string_view sql, const Params& params = {});

  // The database server's current time ("select getdate()" on SQL Server).
  Timestamp ServerClock();
  // Appends one row to `table`: what opening "select top 0 * from table" and
  // appending a record does, as a parameterised INSERT. Table and column
  // names must be plain identifiers (letters, digits, '_'), else DbError.
  void AppendRow(std::string_view table, const std::vector<std::pair<std::string, Value>>& columns);

  // Transactions: autocommit is on outside them.
  void BeginTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return in_transaction_; }

  // False once the driver reports the connection dead.
  bool Alive() const;

  // Each later statement is cancelled by the driver once it has run this
  // long (a dataset's command timeout); zero means no limit, the default.
  void SetCommandTimeout(std::chrono::seconds timeout) { command_timeout_ = timeout; }

  // Raw handles for code that drives ODBC itself (the SQL query tool).
  SQLHDBC handle() const { return dbc_; }

 private:
  Connection() = default;
  void EndTransaction(SQLSMALLINT completion);

  SQLHDBC dbc_ = SQL_NULL_HDBC;
  Dialect dialect_ = Dialect::kOther;
  std::string dbms_name_;
  bool in_transaction_ = false;
  std::chrono::seconds command_timeout_{0};
};

// Rolls back on scope exit unless Commit() was called.
class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) { connection_.BeginTransaction(); }
  ~Transaction() {
    if (!done_) {
      try {
        connection_.Rollback();
      } catch (...) {
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    connection_.Commit();
    done_ = true;
  }

 private:
  Connection& connection_;
  bool done_ = false;
};

// The shared ODBC environment handle (ODBC 3), created on first use.
SQLHENV Environment();

}  // namespace korvan::db
