/*
 * Runs batches on one ODBC statement handle and steps through their results. Execute closes what
 * is left of the previous batch, sends the text and sets the two result flags that NextResult,
 * IsRowSet and RowsAffected consult. The row reader is built on first use and dropped on every
 * move or close, adding its row count to a total that decides when CloseResult trims the heap.
 */
#include "sqltool/core/session/odbc_command.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "common/db/diagnostics.h"
#include "common/db/wide_text.h"
#include "sqltool/core/session/freed_memory.h"
#include "sqltool/core/session/odbc_records.h"

namespace lunvar {
namespace {

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

}  // namespace

OdbcCommand::OdbcCommand(SQLHDBC dbc) : dbc_(dbc) {
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_))) {
    stmt_ = SQL_NULL_HSTMT;
    throw korvan::db::DbError("无法分配ODBC语句", korvan::db::ReadDiagnostics(SQL_HANDLE_DBC, dbc_));
  }
}

OdbcCommand::~OdbcCommand() {
  // The reader unbinds its columns on the statement as it goes, so it must go before the handle is
  // freed.
  DropRows();
  SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

void OdbcCommand::DropRows() {
  // Counts add up across results: three of 4000 rows make 12000, enough for the next CloseResult
  // to release memory.
  if (rows_ != nullptr) rows_since_release_ += rows_->rows_read();
  rows_.reset();
}

CallOutcome OdbcCommand::Execute(const std::string& batch) {
  CloseResult();
  korvan::db::internal::WideString text = korvan::db::internal::ToWide(batch);
  SQLRETURN rc = SQLExecDirectW(stmt_, text.data(), static_cast<SQLINTEGER>(text.size()));
  CallOutcome outcome = OutcomeOf(rc, SQL_HANDLE_STMT, stmt_, dbc_, cancel_requested_.load());
  has_result_ = outcome.status == CallStatus::kOk;
  no_rows_ = rc == SQL_NO_DATA;
  return outcome;
}

CallOutcome OdbcCommand::NextResult() {
  DropRows();
  no_rows_ = false;
  if (!has_result_) return CallOutcome{};
  SQLRETURN rc = SQLMoreResults(stmt_);
  CallOutcome outcome = OutcomeOf(rc, SQL_HANDLE_STMT, stmt_, dbc_, cancel_requested_.load());
  // Judged by the return code, because OutcomeOf answers kOk for SQL_NO_DATA as well, which here
  // means the results have ended.
  has_result_ = Succeeded(rc);
  if (rc == SQL_ERROR && !outcome.records.empty() && outcome.records.front().sqlstate == "HY010") {
    // A driver that answered a lone statement with "no rows affected" knows
    // of no further result either.
    return CallOutcome{};
  }
  return outcome;
}

bool OdbcCommand::IsRowSet() {
  if (!has_result_ || no_rows_) return false;
  SQLSMALLINT count = 0;
  return Succeeded(SQLNumResultCols(stmt_, &count)) && count > 0;
}

ResultRows& OdbcCommand::Rows() {
  if (rows_ == nullptr) rows_ = std::make_unique<OdbcRows>(stmt_, dbc_, cancel_requested_);
  return *rows_;
}

long long OdbcCommand::RowsAffected() {
  if (!has_result_) return -1;
  SQLLEN count = -1;
  if (!Succeeded(SQLRowCount(stmt_, &count))) count = -1;
  // A driver that gives no count after "no rows affected" would leave -1, which stands for
  // unknown.
  if (no_rows_ && count < 0) count = 0;
  return static_cast<long long>(count);
}

void OdbcCommand::CloseResult() {
  DropRows();
  SQLFreeStmt(stmt_, SQL_CLOSE);
  has_result_ = false;
  no_rows_ = false;
  // What the driver held of large results is free now; without a release it
  // would stay resident beside the copy the window keeps.
  if (rows_since_release_ >= kRowsWorthReleasing) {
    ReleaseFreedMemory();
    rows_since_release_ = 0;
  }
}

void OdbcCommand::Cancel() {
  // Set before SQLCancel, so that the call it interrupts already sees the flag when its records
  // are judged.
  cancel_requested_ = true;
  SQLCancel(stmt_);
}

}  // namespace lunvar
