// A simulated MIFARE Classic card (1K: 16 sectors of 4 blocks; 4K: 32
// sectors of 4 blocks and 8 of 16). A fresh card has zero data blocks and
// every trailer holding the transport key FF FF FF FF FF FF as key A and B.
// Reads of a trailer show key A as zeros, as real cards do.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace keslo::sim {

enum class CardType { k1K, k4K };

using Block = std::array<uint8_t, 16>;
using Key = std::array<uint8_t, 6>;

class SimCard {
 public:
  SimCard(CardType type, std::array<uint8_t, 4> uid);

  CardType type() const { return type_; }
  const std::array<uint8_t, 4>& uid() const { return uid_; }
  int BlockCount() const { return static_cast<int>(blocks_.size()); }

  static bool IsTrailer(int block);
  static int TrailerOf(int block);

  bool Exists(int block) const { return block >= 0 && block < BlockCount(); }
  // True when `key` is key A of the block's sector.
  bool KeyOpens(int block, const Key& key) const;
  Block Read(int block) const;
  void Write(int block, const Block& data) { blocks_[static_cast<std::size_t>(block)] = data; }
  // The stored bytes, key A included (for tests and the dump command).
  const Block& Raw(int block) const { return blocks_[static_cast<std::size_t>(block)]; }

 private:
  CardType type_;
  std::array<uint8_t, 4> uid_;
  std::vector<Block> blocks_;
};

}  // namespace keslo::sim
