// The state of a simulated chip card beyond its main memory.
#pragma once

#include <cstdint>
#include <vector>

namespace ostrel_sim {

// What a chip holds besides its main memory (SimReader::card_memory).
struct ChipState {
  std::vector<uint8_t> protection;  // per-byte protection flags or protection memory
  std::vector<uint8_t> security;    // codes and counters kept outside the main memory
  std::vector<uint8_t> config;      // configuration zone kept outside the main memory
  uint8_t fuse = 0;
  bool personalised = false;
  uint32_t unlocked = 0;  // bit per code presented rightly since power-up
  uint8_t status_byte = 0;
};

}  // namespace ostrel_sim
