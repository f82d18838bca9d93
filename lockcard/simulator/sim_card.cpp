/*
 * Keeps a card as a flat array of 16-byte blocks, with the keys stored inside the sector trailers
 * like other data. KeyOpens() compares against the stored trailer, so writing a trailer changes
 * the key at once. Block numbers index the array unchecked; Exists() must hold first.
 */
#include "lockcard/simulator/sim_card.h"

#include <algorithm>

namespace keslo::sim {

SimCard::SimCard(CardType type, std::array<uint8_t, 4> uid)
    : type_(type), uid_(uid), blocks_(type == CardType::k1K ? 64 : 256) {
  const Block trailer = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                         0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (int b = 0; b < BlockCount(); ++b) {
    if (IsTrailer(b)) blocks_[static_cast<std::size_t>(b)] = trailer;
  }
  Block& maker = blocks_[0];
  std::copy(uid.begin(), uid.end(), maker.begin());
  // XOR of the four UID bytes: 80 40 01 FF gives 3E.
  maker[4] = static_cast<uint8_t>(uid[0] ^ uid[1] ^ uid[2] ^ uid[3]);
  maker[5] = type == CardType::k1K ? 0x08 : 0x18;
}

bool SimCard::IsTrailer(int block) { return block < 128 ? block % 4 == 3 : block % 16 == 15; }

// Setting the low bits gives the sector's last block: 5 | 3 = 7, 130 | 15 = 143.
int SimCard::TrailerOf(int block) { return block < 128 ? block | 3 : block | 15; }

bool SimCard::KeyOpens(int block, const Key& key) const {
  const Block& trailer = blocks_[static_cast<std::size_t>(TrailerOf(block))];
  return std::equal(key.begin(), key.end(), trailer.begin());
}

Block SimCard::Read(int block) const {
  Block b = blocks_[static_cast<std::size_t>(block)];
  // Blanks the copy; KeyOpens() still needs the stored key.
  if (IsTrailer(block)) std::fill(b.begin(), b.begin() + 6, 0);
  return b;
}

}  // namespace keslo::sim
