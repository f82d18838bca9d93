// Intel-HEX card programs turned into one program image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrel {

// The largest image a download frame can carry (its packet's 16-bit total
// length holds 46 header bytes besides the image).
constexpr std::size_t kMaxProgramImage = 0xFFFF - 46;

struct ProgramImage {
  uint32_t start = 0;          // load address of the first image byte
  std::vector<uint8_t> bytes;  // lowest address to the end of the highest record
};

// Parses the records of a HEX file (characters between records are
// ignored) up to the end-of-file record. Data records are placed at their
// load address plus the current extended address (record types 02 and 04);
// start-address records (03, 05) carry nothing for the image. Holes are
// filled with 0; where records overlap the later one wins. nullopt for a bad
// file: a record with a non-hex character, a wrong checksum or length, an
// unknown record type, no end-of-file record, no data, or an image over
// kMaxProgramImage bytes.
std::optional<ProgramImage> ParseIntelHex(std::string_view text);

// Character i of `text` updates output[i / 2] to output[i / 2] * 16 + its
// digit value ('0'-'9', 'a'-'f', 'A'-'F'; other characters leave the byte
// as it is); with an odd count the last byte is shifted left by 4 at the end.
// `output` must hold (count + 1) / 2 bytes.
void HexToBytes(const char* text, std::size_t count, uint8_t* output);

}  // namespace ostrel
