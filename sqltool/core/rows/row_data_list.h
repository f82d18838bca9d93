// One fetched result: its column names and every row as display texts.
//
// Filled once on the run's thread, then handed to the window that shows it;
// it holds copies and depends on no connection.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "sqltool/core/rows/row_store.h"
#include "sqltool/core/session/result_rows.h"

namespace lunvar {

// How rows are read: bound, every column as text in a buffer of fixed size;
// or field by field, each value whole (binary data as "(Blob)").
enum class FetchPath { kBound, kByValue };

// The path for a data-access version text: bound from 2.0 on, field by
// field below; a text that is no number takes the bound path.
FetchPath FetchPathForVersion(std::string_view version);

// The texts are kept packed (see RowStore): a large result costs little
// more than its text.
class RowDataList {
 public:
  using Row = std::vector<std::string>;

  RowDataList() = default;
  RowDataList(RowDataList&&) noexcept = default;
  RowDataList& operator=(RowDataList&&) noexcept = default;
  RowDataList(const RowDataList&) = delete;
  RowDataList& operator=(const RowDataList&) = delete;

  // Replaces the contents with the rows of `rows`. Stops after the row
  // during which `cancel` became true, or at a read that a cancel made fail,
  // and answers false; answers true when every row was read. Throws
  // RowFetchError when a move or a field fails otherwise; the rows read so
  // far stay.
  bool Load(ResultRows& rows, const std::atomic<bool>& cancel, FetchPath path);

  std::size_t column_count() const { return column_names_.size(); }
  std::size_t row_count() const { return store_.size(); }
  // Throws std::out_of_range("Index out of bound.") outside the columns.
  const std::string& ColumnName(std::size_t index) const;
  const std::vector<std::string>& column_names() const { return column_names_; }
  // Valid while the list lives and is not cleared. Throws std::out_of_range
  // outside the rows or columns.
  std::string_view cell(std::size_t r, std::size_t c) const;
  // A copy of one row's texts.
  Row row(std::size_t r) const;
  // Bytes held for the rows (texts, positions and ends), capacity included.
  std::size_t MemoryBytes() const { return store_.AllocatedBytes(); }
  // Bytes the rows themselves take, without unused room.
  std::size_t StoredBytes() const { return store_.UsedBytes(); }

  void ClearRows();

 private:
  bool FetchBound(ResultRows& rows, const std::atomic<bool>& cancel);
  bool FetchByValue(ResultRows& rows, const std::atomic<bool>& cancel);

  std::vector<std::string> column_names_;
  RowStore store_;
};

}  // namespace lunvar
