// AT24C serial EEPROM cards: ten chips that differ only in capacity, chunk
// size and the width of their offset and length arguments.
#include <string_view>

#include "icreader/cards/family_pattern.h"
#include "icreader/include/ostrel.h"

namespace ostrel::cards {

namespace {

// Capacity is in bytes and bounds offset plus length; chunk is the size limit handed to
// ProbeAndChunk. The chips up to 2048 bytes use 128, the larger ones 255.
struct Eeprom {
  std::string_view name;
  int32_t capacity;
  int32_t chunk;
};

constexpr Eeprom k24c01a{.name = "AT24C01A", .capacity = 128, .chunk = 128};
constexpr Eeprom k24c02{.name = "AT24C02", .capacity = 256, .chunk = 128};
constexpr Eeprom k24c04{.name = "AT24C04", .capacity = 512, .chunk = 128};
constexpr Eeprom k24c08{.name = "AT24C08", .capacity = 1024, .chunk = 128};
constexpr Eeprom k24c16{.name = "AT24C16", .capacity = 2048, .chunk = 128};
constexpr Eeprom k24c32{.name = "AT24C32", .capacity = 4096, .chunk = 255};
constexpr Eeprom k24c64{.name = "AT24C64", .capacity = 8192, .chunk = 255};
constexpr Eeprom k24c128{.name = "AT24C128", .capacity = 16384, .chunk = 255};
constexpr Eeprom k24c256{.name = "AT24C256", .capacity = 32768, .chunk = 255};
constexpr Eeprom k24c512{.name = "AT24C512", .capacity = 65536, .chunk = 255};

constexpr int32_t kRead = 2;
constexpr int32_t kWrite = 3;
constexpr std::size_t kAddressWidth = 2;

// Shared by the read and write exports of the ten chips; the direction picks the function id. The
// range is checked before the chip is selected, so a refused call leaves the selection alone. On
// the AT24C02, offset 250 with length 6 ends at 256 and passes, while length 7 is refused.
int16_t Access(const Eeprom& chip, Direction direction, int32_t offset, int32_t length, uint8_t* data) {
  // Negative offsets and empty transfers are refused on every chip: a
  // length of 0 would still write or read the probe byte.
  if (offset < 0 || length < 1 || offset >= chip.capacity || offset + length > chip.capacity) return kFailed;
  SelectChip(chip.name);
  const Transfer transfer{.function_id = direction == Direction::kRead ? kRead : kWrite,
                          .direction = direction,
                          .address_width = kAddressWidth};
  return ProbeAndChunk(transfer, static_cast<uint32_t>(offset), data, length, chip.chunk);
}

}  // namespace

}  // namespace ostrel::cards

using ostrel::cards::Direction;

// Defines the read, write and check exports for one chip. The unnamed first argument is ignored.
// Number is the type of offset and length in the exported signature, so changing it changes what
// callers must pass.
#define OSTREL_EEPROM_EXPORTS(suffix, chip, Number)                                             \
  int16_t KORVAN_STDCALL srd_##suffix(int32_t, Number offset, Number length, uint8_t* data) {   \
    return ostrel::cards::Access(ostrel::cards::chip, Direction::kRead, offset, length, data);  \
  }                                                                                             \
  int16_t KORVAN_STDCALL swr_##suffix(int32_t, Number offset, Number length, uint8_t* data) {   \
    return ostrel::cards::Access(ostrel::cards::chip, Direction::kWrite, offset, length, data); \
  }                                                                                             \
  int16_t KORVAN_STDCALL chk_##suffix(int32_t) { return ostrel::cards::CardCheck(ostrel::cards::chip.name); }

// The suffix is pasted into the exported names, as in srd_24c01a. An int16_t ends at 32767, which
// covers the chips up to 16384 bytes; a full AT24C256 transfer of 32768 bytes already needs
// int32_t, as do the upper offsets of the AT24C512.
OSTREL_EEPROM_EXPORTS(24c01a, k24c01a, int16_t)
OSTREL_EEPROM_EXPORTS(24c02, k24c02, int16_t)
OSTREL_EEPROM_EXPORTS(24c04, k24c04, int16_t)
OSTREL_EEPROM_EXPORTS(24c08, k24c08, int16_t)
OSTREL_EEPROM_EXPORTS(24c16, k24c16, int16_t)
OSTREL_EEPROM_EXPORTS(24c32, k24c32, int16_t)
OSTREL_EEPROM_EXPORTS(24c64, k24c64, int16_t)
OSTREL_EEPROM_EXPORTS(24c128, k24c128, int16_t)
OSTREL_EEPROM_EXPORTS(24c256, k24c256, int32_t)
OSTREL_EEPROM_EXPORTS(24c512, k24c512, int32_t)
