// The rows of an open ODBC result set.
#pragma once

#include <sql.h>

#include <atomic>
#include <vector>

#include "sqltool/core/session/result_rows.h"

namespace lunvar {

// Reads the result the statement stands on. The statement and connection
// handles and the cancel flag must outlive the object; the columns bound by
// BindText are unbound when it goes.
class OdbcRows : public ResultRows {
 public:
  // Describes the columns; throws RowFetchError when the driver cannot.
  OdbcRows(SQLHSTMT stmt, SQLHDBC dbc, const std::atomic<bool>& cancel_requested);
  ~OdbcRows() override;
  OdbcRows(const OdbcRows&) = delete;
  OdbcRows& operator=(const OdbcRows&) = delete;

  const std::vector<ResultColumn>& Columns() const override { return columns_; }
  void BindText(const std::vector<std::size_t>& chars) override;
  FetchStep Next() override;
  BoundField Bound(std::size_t column) const override;
  FieldValue Read(std::size_t column) override;

  // Rows moved to so far.
  std::size_t rows_read() const { return rows_read_; }

  // Longest text read on its own, in UTF-16 units; the rest is not read.
  static constexpr std::size_t kMaxValueUnits = 1u << 20;

 private:
  [[noreturn]] void Fail(SQLRETURN rc, const char* what);

  const SQLHSTMT stmt_;
  const SQLHDBC dbc_;
  const std::atomic<bool>& cancel_requested_;
  std::vector<ResultColumn> columns_;
  // Bound buffers: one slot of chars + 1 units per column, and one length
  // indicator per column.
  std::vector<std::size_t> slot_offsets_;
  std::vector<std::size_t> slot_chars_;
  std::vector<SQLWCHAR> buffer_;
  std::vector<SQLLEN> indicators_;
  std::size_t rows_read_ = 0;
};

}  // namespace lunvar
