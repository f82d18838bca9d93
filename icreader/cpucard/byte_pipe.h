// The "CPUCARD" card program's byte pipe: the reader drives a T=0 card one
// step at a time (reset, APDU header, command data, status and response).
//
// The pipe is two function blocks of the "CPUCARD" section of info.inf: ID 3
// writes bytes, ID 2 reads them; both take the address bytes [1, sub-command]
// and no command bytes. The current card name must already be "CPUCARD".
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

enum class PipeCommand : uint8_t {
  kReset = 0,        // write [0] cold, [1] warm
  kCase2Header = 2,  // write CLA INS P1 P2 Le
  kCase3 = 3,        // write CLA INS P1 P2 Lc and the data
  kMcuVersion = 5,   // read 2 bytes, big-endian
  kAnswer = 6,       // read the card's answer
  kSafeReset = 16,   // as kReset, inside the safe-flag bracket
  kSafeCase2 = 18,   // as kCase2Header, inside the bracket
  kSafeCase3 = 19,   // as kCase3, inside the bracket
};

// Each answers true when the reader exchange succeeded (g_Status 0).
bool CardVarWrite(PipeCommand command, const uint8_t* bytes, std::size_t length);
bool CardVarRead(PipeCommand command, uint8_t* bytes, std::size_t length);

}  // namespace ostrel
