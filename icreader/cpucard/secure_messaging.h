// Protected card commands: a MAC over the command under a fresh card
// challenge, enciphered command data, or both, chosen by the SmMode byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "icreader/cpucard/apdu_engine.h"

namespace ostrel {

enum SmMode : int {
  kSmPlain = 0x00,
  kSmEnciphered = 0x40,
  kSmMac = 0x80,
  kSmEncipheredMac = 0xC0,
};

// Protected commands carry this bit in their class byte.
constexpr uint8_t kSecureClassBit = 0x04;

// CardMac over [class, INS, P1, P2, Lc] and `data` with the challenge as
// initial value.
void CommandMac(const ApduHeader& header, uint8_t lc, std::size_t data_length, const uint8_t* data,
                const uint8_t challenge[4], int key_length, const uint8_t* key, uint8_t mac4[4]);

// The enciphered data block: Ld, the data, then 0x80 and zeros to a
// multiple of 8 (nothing when Ld + 1 is one already), each block enciphered
// on its own.
std::vector<uint8_t> EncipherCommandData(uint8_t ld, const uint8_t* data, int key_length, const uint8_t* key);
std::size_t EncipheredLength(std::size_t ld);

// Deciphers length / 8 blocks.
std::vector<uint8_t> DecipherResponseData(std::size_t length, const uint8_t* in, int key_length, const uint8_t* key);

// What a protected answer carries once its MAC checked out. Answers false
// for an answer shorter than its MAC, a MAC that does not match, and under
// encipherment a body that is not whole blocks or whose Ld passes the
// deciphered bytes.
bool OpenProtectedAnswer(int mode, const std::vector<uint8_t>& answer, const uint8_t challenge[4], int key_length,
                         const uint8_t* key, std::vector<uint8_t>* plain);

// The data length a command of `lc` plain bytes has in `mode`; -1 for a mode
// that is not defined.
int ProtectedLength(int mode, int lc);

// Sends a command (case 3) in `mode`; the CPU card is selected first. 0 when
// the card answered 90 00, else 1. A command whose protected data would
// pass kMaxCommandData is refused before anything is sent.
int SecureWrite(int mode, const ApduHeader& header, int lc, const uint8_t* data, int key_length, const uint8_t* key,
                uint8_t* sw);

// Reads with a case-2 command in `mode` (0, 0x80 or 0xC0); the CPU card is
// selected first. At most Le bytes (256 when Le is 0) go to `response` and
// their count to *length_out. 0 on success, else 1; a failed MAC check
// leaves the card's 90 00 in `sw`.
int SecureRead(int mode, const ApduHeader& header, uint8_t le, uint8_t* length_out, uint8_t* response, int key_length,
               const uint8_t* key, uint8_t* sw);

// GET CHALLENGE of `length` bytes into `challenge`; true on 90 00.
bool FetchChallenge(uint8_t length, uint8_t* challenge, uint8_t* sw);

}  // namespace ostrel
