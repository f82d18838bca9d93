// The rows of one result, packed: a large result costs little more than its
// text.
//
// Each row is laid out as its cell ends (where each cell's text stops,
// counted from the start of the row's texts) followed by its texts, back to
// back in blocks of a few megabytes. An end takes one byte when the row's
// texts total at most 255 bytes, two up to 65535 and four beyond, so a row
// of short values costs its text plus one byte per cell plus its 8-byte
// position. Texts are kept as they came (UTF-8); the window converts only
// the cells it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lunvar {

class RowStore {
 public:
  // Rows are packed into blocks of this size; a larger row gets a block of
  // its own.
  static constexpr std::size_t kBlockBytes = 4u << 20;

  // Drops every row and sets the number of cells a row has.
  void Reset(std::size_t columns);
  // Drops every row, keeping the number of cells.
  void Clear();

  // Appends one row of columns() texts. Throws RowFetchError when the row's
  // texts total over 4 GiB.
  void Append(const std::vector<std::string>& texts);

  std::size_t columns() const { return columns_; }
  std::size_t size() const { return row_starts_.size(); }
  // Unchecked: r < size(), c < columns().
  std::string_view cell(std::size_t r, std::size_t c) const;

  // Bytes held, unused room in blocks and positions included.
  std::size_t AllocatedBytes() const;
  // Bytes the rows take: their cell ends, texts and positions.
  std::size_t UsedBytes() const;

 private:
  // Where a new row of `bytes` bytes goes; opens a block when needed.
  char* Reserve(std::size_t bytes);

  std::size_t columns_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::size_t> block_sizes_;
  std::size_t block_used_ = 0;  // bytes used in the last block
  std::size_t used_bytes_ = 0;  // bytes used in all blocks
  // Per row: its block index in the high 30 bits, the size of its cell ends
  // (log2 of 1, 2 or 4 bytes) in the next 2, its offset in the block in the
  // low 32.
  std::vector<std::uint64_t> row_starts_;
};

}  // namespace lunvar
