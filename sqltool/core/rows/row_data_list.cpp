/*
 * Loads a result as display texts and gives checked access to them. Load takes the column names,
 * sizes the store to match and runs one of two fetch loops, which convert a whole row before
 * appending it, so a failure inside a row leaves only complete rows behind. The names and the
 * store must agree on the number of columns, because cell checks against the names and the store
 * itself checks nothing.
 */
#include "sqltool/core/rows/row_data_list.h"

#include <charconv>
#include <stdexcept>

#include "sqltool/core/rows/cell_text.h"

namespace lunvar {

FetchPath FetchPathForVersion(std::string_view version) {
  double number = 0;
  auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), number);
  // The whole text must be a number: "1.5" goes field by field, but "1.5a" leaves a character
  // unread and takes the bound path.
  if (ec != std::errc() || end != version.data() + version.size()) return FetchPath::kBound;
  return number >= 2.0 ? FetchPath::kBound : FetchPath::kByValue;
}

const std::string& RowDataList::ColumnName(std::size_t index) const {
  if (index >= column_names_.size()) throw std::out_of_range("Index out of bound.");
  return column_names_[index];
}

// The column names stay, so column_count() is unchanged while row_count() drops to 0.
void RowDataList::ClearRows() { store_.Clear(); }

std::string_view RowDataList::cell(std::size_t r, std::size_t c) const {
  if (r >= store_.size() || c >= column_names_.size()) throw std::out_of_range("Index out of bound.");
  return store_.cell(r, c);
}

RowDataList::Row RowDataList::row(std::size_t r) const {
  Row texts;
  for (std::size_t c = 0; c < column_names_.size(); ++c) texts.emplace_back(cell(r, c));
  return texts;
}

bool RowDataList::Load(ResultRows& rows, const std::atomic<bool>& cancel, FetchPath path) {
  // Names and store are set up before any row is fetched, so a load that is cancelled or fails
  // still shows its columns.
  column_names_.clear();
  for (const ResultColumn& column : rows.Columns()) column_names_.push_back(column.name);
  store_.Reset(column_names_.size());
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
  // Buffers are bound once, before the first move, since each row is then read through them.
  rows.BindText(chars);
  // One row of strings is reused for the whole result; this works because Append copies the bytes
  // out.
  Row row(columns.size());
  while (true) {
    FetchStep step = rows.Next();
    if (step == FetchStep::kEnd) return true;
    if (step == FetchStep::kCancelled) return false;
    for (std::size_t c = 0; c < columns.size(); ++c) row[c] = BoundCellText(rows.Bound(c), columns[c].kind);
    store_.Append(row);
    // Checked after the append, so the row in hand is kept. If the flag rises during the last row
    // the answer is still false, as the end has not been seen yet.
    if (cancel.load()) return false;
  }
}

bool RowDataList::FetchByValue(ResultRows& rows, const std::atomic<bool>& cancel) {
  const std::size_t count = rows.Columns().size();
  Row row(count);
  while (true) {
    FetchStep step = rows.Next();
    if (step == FetchStep::kEnd) return true;
    if (step == FetchStep::kCancelled) return false;
    // Read gives the value at its full length, so unlike the bound loop no size is set beforehand
    // and nothing is cut.
    for (std::size_t c = 0; c < count; ++c) row[c] = ValueCellText(rows.Read(c));
    store_.Append(row);
    if (cancel.load()) return false;
  }
}

}  // namespace lunvar
