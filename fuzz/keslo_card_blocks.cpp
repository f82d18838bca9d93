// The blocks of an issued lock card as the library reads them back: the
// header block, a lock's register block and its event records. A card is
// outside input: anyone can write any bytes to it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lockcard/reading/card_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::array<uint8_t, 16> block{};
  std::memcpy(block.data(), data, size < block.size() ? size : block.size());
  keslo::DecodeHeader(block);
  const keslo::RegisterInfo info = keslo::DecodeRegister(block);
  info.EventCount();
  info.RoomText();
  for (std::size_t at = 16; at + 8 <= size; at += 8) {
    std::array<uint8_t, 8> record;
    std::memcpy(record.data(), data + at, record.size());
    keslo::EventEntryText(record, info.CurrentFormat());
  }
  return 0;
}
