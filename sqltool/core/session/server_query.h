// The window's and the object browser's own queries: one statement, its first
// row set read whole.
#pragma once

#include <string>
#include <vector>

#include "sqltool/core/rows/row_data_list.h"
#include "sqltool/core/session/server_session.h"

namespace lunvar {

struct QueryAnswer {
  // kOk with the records of the call, or kFailed with the records saying why.
  CallOutcome outcome;
  // The statement gave a row set (possibly without rows).
  bool has_rows = false;
  std::vector<ResultColumn> columns;
  // Whole texts, NULL as "NULL"; see IsNull.
  RowDataList rows;
  // Nullness per cell, row by row.
  std::vector<std::vector<bool>> nulls;

  bool ok() const { return outcome.status == CallStatus::kOk; }
  bool IsNull(std::size_t row, std::size_t column) const { return nulls.at(row).at(column); }
  // The text of a cell, "" for NULL.
  std::string Text(std::size_t row, std::size_t column) const;
  // The number in a cell, 0 for NULL or a text that is no number.
  long long Number(std::size_t row, std::size_t column) const;
  // The index of the column named `name` (ASCII case ignored), or -1.
  int ColumnIndex(const std::string& name) const;
};

// Runs `sql` on `session` and reads its first row set. Never throws for a
// server or driver failure: that is in the answer's outcome.
QueryAnswer OpenQuery(ServerSession& session, const std::string& sql);

}  // namespace lunvar
