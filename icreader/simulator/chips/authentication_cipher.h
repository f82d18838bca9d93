// The simulator's own implementation of the secure memories' authentication
// cipher, from what the chips compute: given the card's cryptogram Ci, the
// seed Gc and the host's random Q, the answer the host must send and the
// cryptogram the card holds afterwards.
#pragma once

#include <array>
#include <cstdint>

namespace ostrel_sim {

struct CipherResult {
  std::array<uint8_t, 8> host_answer{};
  std::array<uint8_t, 8> new_ci{};
};

CipherResult RunAuthenticationCipher(const std::array<uint8_t, 8>& ci, const std::array<uint8_t, 8>& gc,
                                     const std::array<uint8_t, 8>& q);

}  // namespace ostrel_sim
