/*
 * Packs rows into large blocks and finds each cell again by arithmetic. Append totals the texts,
 * picks the width of the cell ends, gets room from Reserve and writes ends and texts; a 64-bit
 * entry in row_starts_ records block, width and offset, which cell takes apart again. A block is
 * never moved or resized once allocated, so views from cell hold until the rows are dropped. The
 * number of columns must be set by Reset before the first row, since both layout and lookup depend
 * on it.
 */
#include "sqltool/core/rows/row_store.h"

#include <cstring>

#include "sqltool/core/session/result_rows.h"

namespace lunvar {
namespace {

constexpr unsigned kOffsetBits = 32;
constexpr unsigned kWidthBits = 2;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;

// log2 of the bytes one cell end of a row of `total` text bytes takes.
unsigned EndWidthShift(std::size_t total) { return total <= 0xFF ? 0 : total <= 0xFFFF ? 1 : 2; }

void PutEnd(char* at, std::uint32_t end, unsigned shift) {
  // Little-endian whatever the host: a row reads the same everywhere.
  for (unsigned i = 0; i < (1u << shift); ++i) at[i] = static_cast<char>(end >> (8 * i));
}

std::uint32_t GetEnd(const char* at, unsigned shift) {
  // Read as unsigned, because an end such as 200 could come back negative from a plain char.
  const auto* bytes = reinterpret_cast<const unsigned char*>(at);
  switch (shift) {
    case 0: return bytes[0];
    case 1: return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
    default:
      return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  }
}

}  // namespace

void RowStore::Reset(std::size_t columns) {
  Clear();
  columns_ = columns;
}

void RowStore::Clear() {
  blocks_.clear();
  block_sizes_.clear();
  block_used_ = 0;
  used_bytes_ = 0;
  row_starts_.clear();
}

char* RowStore::Reserve(std::size_t bytes) {
  // The emptiness test must come first, as back() needs an element. A row is never split: when it
  // does not fit, the rest of the last block stays unused. Only the room is found here; Append
  // moves block_used_ on.
  if (blocks_.empty() || block_sizes_.back() - block_used_ < bytes) {
    // A row in a block of its own starts at offset 0 and other blocks are 4 MiB, so offsets fit
    // the 32 bits kept for them.
    const std::size_t size = bytes > kBlockBytes ? bytes : kBlockBytes;
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    block_sizes_.push_back(size);
    block_used_ = 0;
  }
  return blocks_.back().get() + block_used_;
}

void RowStore::Append(const std::vector<std::string>& texts) {
  std::size_t total = 0;
  for (const std::string& text : texts) total += text.size();
  // Cell ends are at most four bytes wide, so a larger total could not be recorded.
  if (total > UINT32_MAX) throw RowFetchError("一行数据太大，无法保存");
  const unsigned shift = EndWidthShift(total);
  // For three columns "ab", "" and "xyz" the total is 5 and the shift 0: three end bytes 2, 2, 5,
  // then "abxyz", 8 bytes in all.
  const std::size_t ends_bytes = columns_ << shift;
  char* out = Reserve(ends_bytes + total);
  // Must follow Reserve, which may have opened the block whose index is stored. Block 1 with
  // two-byte ends at offset 100 is 1 << 34 | 1 << 32 | 100.
  row_starts_.push_back(static_cast<std::uint64_t>(blocks_.size() - 1) << (kOffsetBits + kWidthBits) |
                        static_cast<std::uint64_t>(shift) << kOffsetBits | block_used_);
  char* text_out = out + ends_bytes;
  std::uint32_t end = 0;
  for (std::size_t c = 0; c < columns_; ++c) {
    // `texts` must hold at least columns_ entries; the index is not checked.
    const std::string& text = texts[c];
    if (!text.empty()) std::memcpy(text_out + end, text.data(), text.size());
    end += static_cast<std::uint32_t>(text.size());
    PutEnd(out + (c << shift), end, shift);
  }
  // Counted only after the row is written, so a throw from Reserve or push_back leaves the used
  // sizes as they were.
  block_used_ += ends_bytes + total;
  used_bytes_ += ends_bytes + total;
}

std::string_view RowStore::cell(std::size_t r, std::size_t c) const {
  const std::uint64_t start = row_starts_[r];
  const char* row = blocks_[start >> (kOffsetBits + kWidthBits)].get() + (start & kOffsetMask);
  const unsigned shift = static_cast<unsigned>(start >> kOffsetBits) & ((1u << kWidthBits) - 1);
  // A cell begins where the one before it ends: with ends 2, 2, 5, cell 1 is empty and cell 2
  // covers bytes 2 to 5. The first cell has no predecessor and begins at 0.
  const std::uint32_t begin = c == 0 ? 0 : GetEnd(row + ((c - 1) << shift), shift);
  const std::uint32_t end = GetEnd(row + (c << shift), shift);
  return std::string_view(row + (columns_ << shift) + begin, end - begin);
}

std::size_t RowStore::AllocatedBytes() const {
  std::size_t bytes = row_starts_.capacity() * sizeof(std::uint64_t);
  // Blocks count at their full size, including the tails that Reserve left unused.
  for (std::size_t size : block_sizes_) bytes += size;
  return bytes;
}

// The 8-byte example row in Append comes to 16 bytes here with its position.
std::size_t RowStore::UsedBytes() const { return used_bytes_ + row_starts_.size() * sizeof(std::uint64_t); }

}  // namespace lunvar
