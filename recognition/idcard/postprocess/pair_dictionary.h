// Reading the pair dictionary (Dst1.dat lists, Dst2.dat index): which
// classes may stand directly before or after a class in ID-card text.
//
// Both buffers are read as 16-bit little-endian words and every read stays
// inside them: an index word past the lists buffer gives an empty list, and
// a list without its 0xFFFF end mark ends at the buffer's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mirrit::idcard {

inline constexpr std::uint16_t kPairListEnd = 0xFFFF;

// A run of class numbers (the end mark not included).
class PairList {
 public:
  PairList() = default;
  PairList(const std::uint8_t* words, std::size_t count) : words_(words), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  int operator[](std::size_t i) const { return words_[2 * i] | (words_[2 * i + 1] << 8); }
  // ListHasClass: whether the class occurs in the list.
  bool Has(int c) const;

 private:
  const std::uint8_t* words_ = nullptr;
  std::size_t count_ = 0;
};

class PairDictionaryView {
 public:
  // Views over the two loaded buffers (bytes of Dst1.dat and Dst2.dat).
  PairDictionaryView(std::span<const std::uint8_t> lists, std::span<const std::uint8_t> index)
      : lists_(lists), index_(index) {}
  // The engine's loaded pair dictionary.
  static PairDictionaryView Loaded();

  // Classes that may stand directly after / before class c; empty for a
  // class outside the index.
  PairList Successors(int c) const;
  PairList Predecessors(int c) const;

 private:
  // Record offset (in words) of class c, or -1.
  long RecordOffset(int c) const;
  PairList ListAt(long word_offset) const;

  std::span<const std::uint8_t> lists_;
  std::span<const std::uint8_t> index_;
};

}  // namespace mirrit::idcard
