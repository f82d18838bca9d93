#include "sqltool/core/rows/row_data_list.h"

#include <charconv>
#include <stdexcept>

#include "sqltool/core/rows/cell_text.h"

namespace lunvar {

FetchPath FetchPathForVersion(std::string_view version) {
  double number = 0;
  auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), number);
  if (ec != std::errc() || end != version.data() + version.size()) return FetchPath::kBound;
  return number >= 2.0 ? FetchPath::kBound : FetchPath::kByValue;
}

const std::string& RowDataList::ColumnName(std::size_t index) const {
  if (index >= column_names_.size()) throw std::out_of_range("Index out of bound.");
  return column_names_[index];
}

bool RowDataList::Load(ResultRows& rows, const std::atomic<bool>& cancel, FetchPath path) {
  rows_.clear();
  column_names_.clear();
  for (const ResultColumn& column : rows.Columns()) column_names_.push_back(column.name);
  try {
    return path == FetchPath::kBound ? FetchBound(rows, cancel) : FetchByValue(rows, cancel);
  } catch (const RowFetchError& e) {
    // A cancel that reached the server inside a row fails the next read; the
    // whole rows read before it stay, as after a cancel between rows.
    if (e.outcome().status == CallStatus::kCancelled) return false;
    throw;
  }
}

bool RowDataList::FetchBound(ResultRows& rows, const std::atomic<bool>& cancel) {
  const std::vector<ResultColumn>& columns = rows.Columns();
  std::vector<std::size_t> chars;
  for (const ResultColumn& column : columns) chars.push_back(BoundChars(column.kind));
  rows.BindText(chars);
  while (true) {
    FetchStep step = rows.Next();
    if (step == FetchStep::kEnd) return true;
    if (step == FetchStep::kCancelled) return false;
    Row row(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) row[c] = BoundCellText(rows.Bound(c), columns[c].kind);
    rows_.push_back(std::move(row));
    if (cancel.load()) return false;
  }
}

bool RowDataList::FetchByValue(ResultRows& rows, const std::atomic<bool>& cancel) {
  const std::size_t count = rows.Columns().size();
  while (true) {
    FetchStep step = rows.Next();
    if (step == FetchStep::kEnd) return true;
    if (step == FetchStep::kCancelled) return false;
    Row row(count);
    for (std::size_t c = 0; c < count; ++c) row[c] = ValueCellText(rows.Read(c));
    rows_.push_back(std::move(row));
    if (cancel.load()) return false;
  }
}

}  // namespace lunvar
