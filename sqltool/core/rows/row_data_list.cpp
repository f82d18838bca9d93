#include "sqltool/core/rows/row_data_list.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

#include "sqltool/core/rows/cell_text.h"

namespace lunvar {

FetchPath FetchPathForVersion(std::string_view version) {
  double number = 0;
  auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), number);
  if (ec != std::errc() || end != version.data() + version.size()) return FetchPath::kBound;
  return number >= 2.0 ? FetchPath::kBound : FetchPath::kByValue;
}

namespace {

// Rows are packed into blocks of this size; a larger row gets a block of
// its own.
constexpr std::size_t kBlockBytes = 4u << 20;

}  // namespace

const std::string& RowDataList::ColumnName(std::size_t index) const {
  if (index >= column_names_.size()) throw std::out_of_range("Index out of bound.");
  return column_names_[index];
}

void RowDataList::ClearRows() {
  blocks_.clear();
  block_sizes_.clear();
  block_used_ = 0;
  row_starts_.clear();
  cell_ends_.clear();
}

void RowDataList::AppendRow(const Row& texts) {
  std::size_t total = 0;
  for (const std::string& text : texts) total += text.size();
  if (total > UINT32_MAX) throw RowFetchError("一行数据太大，无法保存");
  if (blocks_.empty() || block_sizes_.back() - block_used_ < total) {
    const std::size_t size = total > kBlockBytes ? total : kBlockBytes;
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    block_sizes_.push_back(size);
    block_used_ = 0;
  }
  char* out = blocks_.back().get() + block_used_;
  row_starts_.push_back((static_cast<std::uint64_t>(blocks_.size() - 1) << 32) | block_used_);
  std::uint32_t end = 0;
  for (const std::string& text : texts) {
    if (!text.empty()) std::memcpy(out + end, text.data(), text.size());
    end += static_cast<std::uint32_t>(text.size());
    cell_ends_.push_back(end);
  }
  block_used_ += total;
}

std::string_view RowDataList::cell(std::size_t r, std::size_t c) const {
  if (r >= row_starts_.size() || c >= column_names_.size()) throw std::out_of_range("Index out of bound.");
  const std::uint64_t start = row_starts_[r];
  const char* base = blocks_[start >> 32].get() + (start & 0xFFFFFFFFu);
  const std::uint32_t* ends = &cell_ends_[r * column_names_.size()];
  const std::uint32_t begin = c == 0 ? 0 : ends[c - 1];
  return std::string_view(base + begin, ends[c] - begin);
}

RowDataList::Row RowDataList::row(std::size_t r) const {
  Row texts;
  for (std::size_t c = 0; c < column_names_.size(); ++c) texts.emplace_back(cell(r, c));
  return texts;
}

std::size_t RowDataList::MemoryBytes() const {
  std::size_t bytes = row_starts_.capacity() * sizeof(std::uint64_t) + cell_ends_.capacity() * sizeof(std::uint32_t);
  for (std::size_t size : block_sizes_) bytes += size;
  return bytes;
}

bool RowDataList::Load(ResultRows& rows, const std::atomic<bool>& cancel, FetchPath path) {
  ClearRows();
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
  Row row(columns.size());
  while (true) {
    FetchStep step = rows.Next();
    if (step == FetchStep::kEnd) return true;
    if (step == FetchStep::kCancelled) return false;
    for (std::size_t c = 0; c < columns.size(); ++c) row[c] = BoundCellText(rows.Bound(c), columns[c].kind);
    AppendRow(row);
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
    for (std::size_t c = 0; c < count; ++c) row[c] = ValueCellText(rows.Read(c));
    AppendRow(row);
    if (cancel.load()) return false;
  }
}

}  // namespace lunvar
