/*
 * Finds sector trailers and walks runs of data blocks around them, everything resting on one
 * trailer test.
 */
#include "lockcard/card/block_layout.h"

namespace keslo {

bool IsSectorTrailer(uint8_t block) { return block < 128 ? (block & 3) == 3 : (block & 15) == 15; }

uint8_t SectorTrailer(int sector) {
  return static_cast<uint8_t>(sector < 32 ? 4 * sector + 3 : 128 + 16 * (sector - 32) + 15);
}

std::vector<uint8_t> DataBlockRun(uint8_t first, int count) {
  std::vector<uint8_t> blocks;
  uint8_t block = first;
  for (int i = 0; i < count; ++i) {
    // One step is enough, since two trailers are never adjacent: three blocks from 2 are 2, 4, 5.
    if (IsSectorTrailer(block)) ++block;
    blocks.push_back(block);
    ++block;
  }
  return blocks;
}

uint8_t BlockAfterRun(uint8_t first, int count) {
  const auto run = DataBlockRun(first, count);
  uint8_t next = run.empty() ? first : static_cast<uint8_t>(run.back() + 1);
  if (IsSectorTrailer(next)) ++next;
  return next;
}

}  // namespace keslo
