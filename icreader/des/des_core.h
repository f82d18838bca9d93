// Single DES (FIPS 46-3) over the library's 256-byte key schedule.
//
// The schedule is 64 native 32-bit words: words 0-31 the 16 encryption round
// keys, words 32-63 the same keys in reverse round order for decryption.
// Each 48-bit round key, cut into eight 6-bit groups g1..g8, takes two words:
// g1 g3 g5 g7 (one group per byte, most significant first), then g2 g4 g6 g8.
// Hosts keep schedules built by des_key, so this layout is fixed, and no
// library produces or reads it: des_key, des_enc and des_dec alone use this
// code; every other DES of the library is libcrypto's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

constexpr std::size_t kDesBlock = 8;
constexpr std::size_t kScheduleWords = 64;
constexpr std::size_t kHalfScheduleWords = 32;

// Fills both halves of `schedule` from an 8-byte key (parity bits ignored).
void BuildDesSchedule(uint32_t schedule[kScheduleWords], const uint8_t key[kDesBlock]);

// Runs one block through the 16 rounds with the 32 words of one schedule
// half: words 0-31 encrypt, words 32-63 decrypt. Blocks are big-endian: byte
// 0 is the most significant byte of the left half. `in` and `out` may be the
// same block.
void DesBlock(const uint32_t half_schedule[kHalfScheduleWords], const uint8_t in[kDesBlock], uint8_t out[kDesBlock]);

}  // namespace ostrel
