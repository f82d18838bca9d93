// MIFARE Classic block numbering: four blocks per sector below block 128
// (sectors 0-31), sixteen from there on (sectors 32-39); the last block of
// each sector is its trailer (keys and access bits).
#pragma once

#include <cstdint>
#include <vector>

namespace keslo {

inline constexpr int kBlockSize = 16;

bool IsSectorTrailer(uint8_t block);

// Trailer block of sector 0-39.
uint8_t SectorTrailer(int sector);

// The blocks a run of `count` data blocks from `first` occupies: trailers are
// stepped over and numbers wrap at 256.
std::vector<uint8_t> DataBlockRun(uint8_t first, int count);

// The first data block after those of DataBlockRun(first, count).
uint8_t BlockAfterRun(uint8_t first, int count);

}  // namespace keslo
