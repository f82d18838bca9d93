// The mutual-authentication cipher of the AT88SC153 and AT88SC1608: three
// shift registers fed with the cryptogram, the shared seed and the host's
// random number, then stepped to give the host answer and the cryptogram
// the card will hold afterwards.
#pragma once

#include <array>
#include <cstdint>

namespace ostrel::cards {

struct CipherState {
  std::array<uint8_t, 7> l{};  // cells of 0 to 31
  std::array<uint8_t, 7> r{};  // cells of 0 to 127
  std::array<uint8_t, 5> m{};  // cells of 0 to 31
  uint8_t t = 0;
  uint8_t u = 0;
  uint8_t v = 0;
  uint8_t o = 0;
  std::array<uint8_t, 8> ci{};
  std::array<uint8_t, 8> gc{};
  std::array<uint8_t, 8> q{};
  std::array<uint8_t, 8> host_answer{};
  std::array<uint8_t, 8> card_cryptogram{};
};

// The library's one cipher state, behind SetInit and Authenticate.
CipherState& Cipher();

void ResetCipher(CipherState& state, const uint8_t ci[8], const uint8_t gc[8], const uint8_t q[8]);
// Runs the cipher over the state; the registers are left advanced.
void RunCipher(CipherState& state);

// Four draws of 0 to 32767 from the system's random source, as four 16-bit
// little-endian words.
std::array<uint8_t, 8> DrawHostRandom();

}  // namespace ostrel::cards
