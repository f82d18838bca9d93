// The command of one run on an ODBC connection: one statement handle that
// executes the batches and walks their results.
#pragma once

#include <sql.h>

#include <atomic>
#include <memory>

#include "sqltool/core/session/odbc_rows.h"
#include "sqltool/core/session/server_command.h"

namespace lunvar {

// The connection handle must outlive the command.
class OdbcCommand : public ServerCommand {
 public:
  // Throws korvan::db::DbError when no statement handle can be had.
  explicit OdbcCommand(SQLHDBC dbc);
  ~OdbcCommand() override;
  OdbcCommand(const OdbcCommand&) = delete;
  OdbcCommand& operator=(const OdbcCommand&) = delete;

  CallOutcome Execute(const std::string& batch) override;
  CallOutcome NextResult() override;
  bool HasResult() const override { return has_result_; }
  bool IsRowSet() override;
  ResultRows& Rows() override;
  long long RowsAffected() override;
  void CloseResult() override;
  void Cancel() override;

 private:
  void DropRows();

  const SQLHDBC dbc_;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::atomic<bool> cancel_requested_{false};
  bool has_result_ = false;
  // The batch answered "no rows affected" (SQL_NO_DATA) to its execution.
  bool no_rows_ = false;
  std::unique_ptr<OdbcRows> rows_;
  // Rows read from results dropped since memory was last released.
  std::size_t rows_since_release_ = 0;
};

}  // namespace lunvar
