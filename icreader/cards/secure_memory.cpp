// AT88SC153 and AT88SC1608 secure memories: zones, the configuration zone
// and its fields, secret codes, access-register and configuration bits.
#include "icreader/cards/secure_memory.h"

#include "icreader/cards/counter_patterns.h"
#include "icreader/cards/family_pattern.h"
#include "icreader/include/ostrel.h"

namespace ostrel::cards {

// Offsets here count from the start of the configuration zone, and config_base turns them into
// card addresses. The three zones of 64 bytes take addresses 0 to 191, so the configuration zone
// follows at 192 and ends at 255, the last value a one-byte address can hold. The attempt counter
// at 32 and ci at 33 are adjacent, which lets Authenticate153 read both with one eight-byte
// transfer.
const SecureMemory k153{.name = "AT88SC153",
                        .zones = 3,
                        .zone_size = 64,
                        .config_size = 64,
                        .two_byte_address = false,
                        .config_base = 192,
                        .read_config_id = 2,
                        .write_config_id = 3,
                        .write_config_zone = 0,
                        .access_registers = 12,
                        .nc = 25,
                        .attempt_counter = 32,
                        .ci = 33,
                        .ci_size = 7,
                        .gc = 40,
                        .password_base = 48,
                        .password_sets = 2,
                        .code_accepted = 9};

// Addresses are two bytes, zone then offset, so config_base stays unused by ConfigTransfer for
// this chip. Configuration reads send 0 as the first byte, while writes send write_config_zone,
// the number just after the last data zone 7. Here ci is eight bytes long and lies apart from the
// attempt counter, so Authenticate1608 reads the counter separately.
const SecureMemory k1608{.name = "AT88SC1608",
                         .zones = 8,
                         .zone_size = 256,
                         .config_size = 128,
                         .two_byte_address = true,
                         .config_base = 0,
                         .read_config_id = 9,
                         .write_config_id = 12,
                         .write_config_zone = 8,
                         .access_registers = 16,
                         .nc = 33,
                         .attempt_counter = 32,
                         .ci = 40,
                         .ci_size = 8,
                         .gc = 48,
                         .password_base = 64,
                         .password_sets = 8,
                         .code_accepted = 8};

namespace {

// Function numbers of the card program. Both chips use them except for the two marked 153; the
// configuration transfers take their numbers from the chip description instead.
constexpr int32_t kReadZone = 2;
constexpr int32_t kWriteZone = 3;
constexpr int32_t kVerifyCode = 4;
constexpr int32_t kWriteCode153 = 5;
constexpr int32_t kAccessBit = 6;
constexpr int32_t kConfigBit153 = 7;
constexpr int32_t kReadFuse = 9;
constexpr int32_t kPersonalise = 10;
constexpr int32_t kAuthenticationMessage = 11;
// The first offset past the 128-byte configuration zone, which ConfigTransfer would reject;
// ReadFuse therefore builds the address itself.
constexpr int32_t kFuseOffset1608 = 128;

// The address block of the chip: one byte, or (first, second).
uint64_t Address(const SecureMemory& chip, int32_t first, int32_t second) {
  // On the AT88SC1608 zone 3, offset 16 gives 0x0310. On the AT88SC153 the zones are laid end to
  // end, so zone 2, offset 5 gives 2 * 64 + 5 = 133.
  return chip.two_byte_address ? static_cast<uint64_t>(first) << 8 | static_cast<uint8_t>(second)
                               : static_cast<uint64_t>(first * chip.zone_size + second);
}

Transfer Of(const SecureMemory& chip, int32_t function_id, bool write) {
  // The direction has to agree with the function number, since Move chooses between the read and
  // the write template call by it alone.
  return {.function_id = function_id,
          .direction = write ? Direction::kWrite : Direction::kRead,
          .address_width = chip.two_byte_address ? 2u : 1u};
}

// Accepts a non-empty range that lies wholly inside `size` bytes: with size 64, offset 60 and
// length 4 pass, length 5 does not. The sum is computed as int, so two large int16_t values cannot
// wrap round.
bool InRange(int32_t size, int16_t offset, int16_t length) {
  return offset >= 0 && offset < size && length >= 1 && offset + length <= size;
}

// A password set takes eight bytes: the write code's counter at +0, the write code from +1, the
// read code's counter at +4 and the read code from +5. Set 1 of the AT88SC153 starts at 48 + 8 =
// 56. The index is not checked here; callers use ValidSet first.
int32_t PasswordBase(const SecureMemory& chip, int16_t index) { return chip.password_base + 8 * index; }
// Valid sets are 0 and 1 on the AT88SC153 and 0 to 7 on the AT88SC1608. The last set of either
// chip ends exactly at the end of its configuration zone.
bool ValidSet(const SecureMemory& chip, int16_t index) { return index >= 0 && index < chip.password_sets; }

// A field of fixed size: the caller's length must match (checked before the
// delegate selects the chip).
int16_t Field(const SecureMemory& chip, bool write, int32_t offset, int32_t size, int16_t length, uint8_t* data) {
  if (length != size) return kFailed;
  return ConfigTransfer(chip, write, static_cast<int16_t>(offset), static_cast<int16_t>(size), data);
}

int16_t PresentCode(const SecureMemory& chip, int32_t function_id, int16_t index, bool read_code, int16_t length,
                    uint8_t* code) {
  // The chip is selected before the length check, so a wrong length still changes the current card
  // type.
  SelectChip(chip.name);
  if (length != kCodeSize) return kFailed;
  // The second byte tells the two codes of a set apart: {1, 1} names the read code of set 1, {1,
  // 0} its write code.
  const uint8_t address[2] = {static_cast<uint8_t>(index), static_cast<uint8_t>(read_code ? 1 : 0)};
  // Neither chip uses 1 as its accepted value, so a reply that was never filled in counts as a
  // refusal.
  uint8_t reply = 1;
  // The code goes out in a single exchange without a probe, and is repeated only when the reader
  // reported that it lacked the program.
  if (ExchangeOnce(function_id, {.bytes = address, .size = 2}, code, kCodeSize, &reply, 1, 1).result != 0) {
    return kFailed;
  }
  // A completed exchange is not enough: the card program must answer 9 on the AT88SC153 or 8 on
  // the AT88SC1608.
  return Result(reply == chip.code_accepted);
}

// Sets or clears one bit through the card program; the reply 0 means done.
int16_t SetBit(int32_t function_id, ByteBlock address, int16_t value) {
  const uint8_t data = static_cast<uint8_t>(value);
  // Preset to a value other than 0, so that an unfilled reply is not taken for success.
  uint8_t reply = 1;
  if (ExchangeOnce(function_id, address, &data, 1, &reply, 1, 1).result != 0) return kFailed;
  return Result(reply == 0);
}

// The address block carries the zone and the bit number, and the new bit value travels as the
// single data byte. Zone and value are checked after the chip is selected, so a refused call may
// still switch the card type.
int16_t AccessBit(const SecureMemory& chip, int16_t zone, int bit, int16_t value) {
  SelectChip(chip.name);
  if (zone < 0 || zone >= chip.zones || (value != 0 && value != 1)) return kFailed;
  const uint8_t address[2] = {static_cast<uint8_t>(zone), static_cast<uint8_t>(bit)};
  return SetBit(kAccessBit, {.bytes = address, .size = 2}, value);
}

// Works like AccessBit, but the address block is the bit number alone because these bits belong to
// no zone.
int16_t ConfigBit153(int bit, int16_t value) {
  SelectChip(k153.name);
  if (value != 0 && value != 1) return kFailed;
  const uint8_t address[1] = {static_cast<uint8_t>(bit)};
  return SetBit(kConfigBit153, {.bytes = address, .size = 1}, value);
}

int16_t ReadFuse(const SecureMemory& chip, uint8_t* fuse) {
  SelectChip(chip.name);
  if (chip.two_byte_address) {
    // Asks for card address 0x0080. Function 9 is also this chip's configuration read, so the
    // address alone marks the fuse request.
    return ProbeThenWhole(Of(chip, kReadFuse, false), Address(chip, 0, kFuseOffset1608), fuse, 1);
  }
  // The AT88SC153 form sends no address: a width of 0 makes Move pass an empty block.
  const Transfer transfer{.function_id = kReadFuse, .direction = Direction::kRead, .address_width = 0};
  return ProbeThenWhole(transfer, 0, fuse, 1);
}

// Sends one zero byte without an address. SendOnce is used rather than a probing sequence, which
// would issue the request a second time even after a successful first call.
int16_t Personalise(const SecureMemory& chip) {
  SelectChip(chip.name);
  const uint8_t zero = 0;
  return Result(SendOnce(kPersonalise, NoBlock(), &zero, 1).result == 0);
}

}  // namespace

// Moves bytes within one zone; a range that would run into the next zone is refused, not split.
// The transfer starts with a one-byte probe at the same address, so a write sends its first byte
// twice.
int16_t ZoneTransfer(const SecureMemory& chip, bool write, int16_t zone, int16_t offset, int16_t length,
                     uint8_t* data) {
  SelectChip(chip.name);
  if (zone < 0 || zone >= chip.zones || !InRange(chip.zone_size, offset, length)) return kFailed;
  return ProbeThenWhole(Of(chip, write ? kWriteZone : kReadZone, write), Address(chip, zone, offset), data, length);
}

// The common path for the configuration zone, used by the field, counter and register exports and
// by the authentication code. It selects the chip itself, so its callers need no SelectChip of
// their own.
int16_t ConfigTransfer(const SecureMemory& chip, bool write, int16_t offset, int16_t length, uint8_t* data) {
  SelectChip(chip.name);
  if (!InRange(chip.config_size, offset, length)) return kFailed;
  const int32_t function_id = write ? chip.write_config_id : chip.read_config_id;
  // Offset 64 on the AT88SC1608 is read at 0x0040 and written at 0x0840. On the AT88SC153 both
  // directions use 192 + 64 - 64 = 192 for offset 0 and 255 for offset 63.
  const uint64_t address = chip.two_byte_address ? Address(chip, write ? chip.write_config_zone : 0, offset)
                                                 : static_cast<uint64_t>(chip.config_base + offset);
  return ProbeThenWhole(Of(chip, function_id, write), address, data, length);
}

int16_t ReadCounter(const SecureMemory& chip, int32_t offset, int16_t* counter) {
  uint8_t byte = 0;
  // On failure `counter` keeps its old value. On success it holds 0 to 8: a byte of 0xFC gives 6,
  // and a byte outside the pattern gives 0.
  if (ConfigTransfer(chip, false, static_cast<int16_t>(offset), 1, &byte) != kDone) return kFailed;
  *counter = EightStepCount(byte);
  return kDone;
}

int16_t SendAuthenticationMessage(const uint8_t* message, int32_t length) {
  // The message is the eight random bytes followed by the eight-byte host answer, so no other
  // length is valid.
  if (length != 16) return kFailed;
  // Sent once, without selecting a chip or retrying after a download. The caller must have made
  // the chip current, which the configuration read before it does.
  return Result(TemplateWrite(kAuthenticationMessage, NoBlock(), NoBlock(), message, length).result == 0);
}

namespace {

// The exports of both chips that differ only in the description.
int16_t Rar(const SecureMemory& c, uint8_t* d) {
  // One access register is read per zone: offsets 12 to 14 on the AT88SC153 and 16 to 23 on the
  // AT88SC1608. The buffer must hold 3 or 8 bytes accordingly.
  return ConfigTransfer(c, false, static_cast<int16_t>(c.access_registers), static_cast<int16_t>(c.zones), d);
}
int16_t Rrsc(const SecureMemory& c, int16_t index, int16_t length, uint8_t* d) {
  // Refused before any chip is selected, so a bad index leaves the current card type as it was;
  // Rwsc selects first.
  if (!ValidSet(c, index)) return kFailed;
  return Field(c, false, PasswordBase(c, index) + 5, kCodeSize, length, d);
}
int16_t Rwsc(const SecureMemory& c, int16_t index, int16_t length, uint8_t* d) {
  SelectChip(c.name);
  if (!ValidSet(c, index)) return kFailed;
  return Field(c, false, PasswordBase(c, index) + 1, kCodeSize, length, d);
}
// `select_first` matters only for a bad index: with true the chip becomes current before the
// refusal. With a good index ConfigTransfer selects it in both cases.
int16_t Rrsct(const SecureMemory& c, int16_t index, int16_t* counter, bool select_first) {
  if (counter == nullptr) return kFailed;
  if (select_first) SelectChip(c.name);
  if (!ValidSet(c, index)) return kFailed;
  return ReadCounter(c, PasswordBase(c, index) + 4, counter);
}
// A null `counter` is refused before the chip is touched, a bad index only after it has been
// selected.
int16_t Rwsct(const SecureMemory& c, int16_t index, int16_t* counter) {
  if (counter == nullptr) return kFailed;
  SelectChip(c.name);
  if (!ValidSet(c, index)) return kFailed;
  return ReadCounter(c, PasswordBase(c, index), counter);
}

}  // namespace

}  // namespace ostrel::cards

namespace cards = ostrel::cards;
using cards::k153;
using cards::k1608;

// Zones and the configuration zone.
int16_t KORVAN_STDCALL srd_153(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ZoneTransfer(k153, false, zone, offset, length, data);
}
int16_t KORVAN_STDCALL swr_153(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ZoneTransfer(k153, true, zone, offset, length, data);
}
int16_t KORVAN_STDCALL rcfg_153(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ConfigTransfer(k153, false, offset, length, data);
}
int16_t KORVAN_STDCALL wrcfg_153(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ConfigTransfer(k153, true, offset, length, data);
}
int16_t KORVAN_STDCALL srd_1608(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ZoneTransfer(k1608, false, zone, offset, length, data);
}
int16_t KORVAN_STDCALL swr_1608(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ZoneTransfer(k1608, true, zone, offset, length, data);
}
int16_t KORVAN_STDCALL rcfg_1608(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ConfigTransfer(k1608, false, offset, length, data);
}
int16_t KORVAN_STDCALL wrCfg_1608(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ConfigTransfer(k1608, true, offset, length, data);
}
// Both exports fill one byte; ReadFuse picks the request form from the chip's address width.
int16_t KORVAN_STDCALL rfuse_153(int32_t, uint8_t* fuse) { return cards::ReadFuse(k153, fuse); }
int16_t KORVAN_STDCALL rfuse_1608(int32_t, uint8_t* fuse) { return cards::ReadFuse(k1608, fuse); }

// Configuration fields.
int16_t KORVAN_STDCALL rar_153(int32_t, uint8_t* data) { return cards::Rar(k153, data); }
int16_t KORVAN_STDCALL rar_1608(int32_t, uint8_t* data) { return cards::Rar(k1608, data); }
// The single byte at offset 24, card address 216, just before the nc field.
int16_t KORVAN_STDCALL rdcr_153(int32_t, uint8_t* data) { return cards::ConfigTransfer(k153, false, 24, 1, data); }
int16_t KORVAN_STDCALL rdNc_153(int32_t, int16_t length, uint8_t* data) {
  // Seven bytes at offsets 25 to 31, ending right before the attempt counter at 32.
  return cards::Field(k153, false, k153.nc, 7, length, data);
}
int16_t KORVAN_STDCALL wrNc_153(int32_t, int16_t length, uint8_t* data) {
  return cards::Field(k153, true, k153.nc, 7, length, data);
}
int16_t KORVAN_STDCALL rdNc_1608(int32_t, int16_t, uint8_t* data) {
  // The length argument is ignored here and seven bytes are delivered, so the buffer must have
  // room for them. wrNc_1608 does check its length.
  return cards::ConfigTransfer(k1608, false, static_cast<int16_t>(k1608.nc), 7, data);
}
int16_t KORVAN_STDCALL wrNc_1608(int32_t, int16_t length, uint8_t* data) {
  return cards::Field(k1608, true, k1608.nc, 7, length, data);
}
int16_t KORVAN_STDCALL rdCi_153(int32_t, int16_t length, uint8_t* data) {
  // Seven bytes from offset 33. The byte at 32 is the attempt counter, which this export does not
  // return.
  return cards::Field(k153, false, k153.ci, k153.ci_size, length, data);
}
int16_t KORVAN_STDCALL wrCi_153(int32_t, int16_t length, uint8_t* data) {
  return cards::Field(k153, true, k153.ci, k153.ci_size, length, data);
}
int16_t KORVAN_STDCALL rdCi_1608(int32_t, int16_t, uint8_t* data) {
  // As in rdNc_1608 the length argument is ignored; the buffer must take eight bytes, offsets 40
  // to 47.
  return cards::ConfigTransfer(k1608, false, static_cast<int16_t>(k1608.ci), static_cast<int16_t>(k1608.ci_size), data);
}
int16_t KORVAN_STDCALL wrCi_1608(int32_t, int16_t length, uint8_t* data) {
  return cards::Field(k1608, true, k1608.ci, k1608.ci_size, length, data);
}
int16_t KORVAN_STDCALL wrGc_153(int32_t, int16_t length, uint8_t* data) {
  // A length other than kGcSize is refused by Field, so a partial seed is never written.
  return cards::Field(k153, true, k153.gc, cards::kGcSize, length, data);
}
int16_t KORVAN_STDCALL wrGc_1608(int32_t, int16_t length, uint8_t* data) {
  return cards::Field(k1608, true, k1608.gc, cards::kGcSize, length, data);
}
int16_t KORVAN_STDCALL rrsc_153(int32_t, int16_t index, int16_t length, uint8_t* data) {
  return cards::Rrsc(k153, index, length, data);
}
int16_t KORVAN_STDCALL rrsc_1608(int32_t, int16_t index, int16_t length, uint8_t* data) {
  return cards::Rrsc(k1608, index, length, data);
}
int16_t KORVAN_STDCALL rwsc_153(int32_t, int16_t index, int16_t length, uint8_t* data) {
  return cards::Rwsc(k153, index, length, data);
}
int16_t KORVAN_STDCALL rwsc_1608(int32_t, int16_t index, int16_t length, uint8_t* data) {
  // The index is checked without selecting the chip, unlike rwsc_153, which goes through Rwsc and
  // selects first.
  if (!cards::ValidSet(k1608, index)) return cards::kFailed;
  return cards::Field(k1608, false, cards::PasswordBase(k1608, index) + 1, cards::kCodeSize, length, data);
}
int16_t KORVAN_STDCALL rrsct_153(int32_t, int16_t index, int16_t* counter) {
  // With false, a bad index leaves the current card type alone; rrsct_1608 passes true.
  return cards::Rrsct(k153, index, counter, false);
}
int16_t KORVAN_STDCALL rrsct_1608(int32_t, int16_t index, int16_t* counter) {
  return cards::Rrsct(k1608, index, counter, true);
}
int16_t KORVAN_STDCALL rwsct_153(int32_t, int16_t index, int16_t* counter) {
  return cards::Rwsct(k153, index, counter);
}
int16_t KORVAN_STDCALL rwsct_1608(int32_t, int16_t index, int16_t* counter) {
  return cards::Rwsct(k1608, index, counter);
}
// wrsc_ changes the read code (the bytes rrsc_ reads) and wwsc_ the write
// code (the bytes rwsc_ reads), as on the AT88SC153.
int16_t KORVAN_STDCALL wrsc_1608(int32_t, int16_t index, int16_t length, uint8_t* code) {
  if (!cards::ValidSet(k1608, index)) return cards::kFailed;
  // A plain write into the configuration zone at +5 of the set. The AT88SC153 changes its codes
  // through a card program function instead.
  return cards::Field(k1608, true, cards::PasswordBase(k1608, index) + 5, cards::kCodeSize, length, code);
}
int16_t KORVAN_STDCALL wwsc_1608(int32_t, int16_t index, int16_t length, uint8_t* code) {
  if (!cards::ValidSet(k1608, index)) return cards::kFailed;
  return cards::Field(k1608, true, cards::PasswordBase(k1608, index) + 1, cards::kCodeSize, length, code);
}

// Secret codes through the card program.
int16_t KORVAN_STDCALL crsc_153(int32_t, int16_t index, int16_t length, uint8_t* code) {
  // `true` picks the read code and `false`, in cwsc_153, the write code; the reply of the card
  // program decides the result.
  return cards::PresentCode(k153, cards::kVerifyCode, index, true, length, code);
}
int16_t KORVAN_STDCALL cwsc_153(int32_t, int16_t index, int16_t length, uint8_t* code) {
  return cards::PresentCode(k153, cards::kVerifyCode, index, false, length, code);
}
int16_t KORVAN_STDCALL wrsc_153(int32_t, int16_t index, int16_t length, uint8_t* code) {
  if (!cards::ValidSet(k153, index)) {
    // The chip is selected even though the call is refused, so a bad index has the same effect on
    // the current card type as a wrong length.
    cards::SelectChip(k153.name);
    return cards::kFailed;
  }
  // Differs from crsc_153 in the function number alone: 5 stores the code where 4 presents it.
  return cards::PresentCode(k153, cards::kWriteCode153, index, true, length, code);
}
int16_t KORVAN_STDCALL wwsc_153(int32_t, int16_t index, int16_t length, uint8_t* code) {
  if (!cards::ValidSet(k153, index)) {
    cards::SelectChip(k153.name);
    return cards::kFailed;
  }
  return cards::PresentCode(k153, cards::kWriteCode153, index, false, length, code);
}
int16_t KORVAN_STDCALL crsc_1608(int32_t, int16_t index, int16_t length, uint8_t* code) {
  if (!cards::ValidSet(k1608, index)) {
    // Keeps the selection the same as on the accepted path, where PresentCode selects the chip
    // before anything else.
    cards::SelectChip(k1608.name);
    return cards::kFailed;
  }
  return cards::PresentCode(k1608, cards::kVerifyCode, index, true, length, code);
}
int16_t KORVAN_STDCALL cwsc_1608(int32_t, int16_t index, int16_t length, uint8_t* code) {
  if (!cards::ValidSet(k1608, index)) {
    cards::SelectChip(k1608.name);
    return cards::kFailed;
  }
  return cards::PresentCode(k1608, cards::kVerifyCode, index, false, length, code);
}

// Access-register bits.
int16_t KORVAN_STDCALL wronly_153(int32_t, int16_t zone, int16_t value) {
  // The third argument is the bit number within the zone's access register. The eight AT88SC153
  // exports from here on cover bits 0 to 7 once each, and AccessBit limits the value to 0 or 1.
  return cards::AccessBit(k153, zone, 0, value);
}
int16_t KORVAN_STDCALL wrprotect_153(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k153, zone, 1, value);
}
int16_t KORVAN_STDCALL enlock_153(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k153, zone, 2, value);
}
int16_t KORVAN_STDCALL pswto_153(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k153, zone, 3, value);
}
int16_t KORVAN_STDCALL wrAOW_153(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k153, zone, 4, value);
}
int16_t KORVAN_STDCALL wrATE_153(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k153, zone, 5, value);
}
int16_t KORVAN_STDCALL enrdpsw_153(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k153, zone, 6, value);
}
int16_t KORVAN_STDCALL enwrpsw_153(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k153, zone, 7, value);
}
int16_t KORVAN_STDCALL wronly_1608(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k1608, zone, 0, value);
}
int16_t KORVAN_STDCALL wrprotect_1608(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k1608, zone, 1, value);
}
int16_t KORVAN_STDCALL pswto_1608(int32_t, int16_t zone, int16_t value) {
  // Three bits can hold 0 to 7; other values are refused before the chip is selected.
  if (value < 0 || value > 7) return cards::kFailed;
  for (int k = 0; k < 3; ++k) {
    // Bits 2 to 4 take the value lowest bit first, one exchange per bit: 5 sets bit 2, clears bit
    // 3 and sets bit 4. A failure ends the loop with the earlier bits already sent.
    if (cards::AccessBit(k1608, zone, 2 + k, static_cast<int16_t>((value >> k) & 1)) != cards::kDone) {
      return cards::kFailed;
    }
  }
  return cards::kDone;
}
int16_t KORVAN_STDCALL wrATE_1608(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k1608, zone, 5, value);
}
int16_t KORVAN_STDCALL enrdpsw_1608(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k1608, zone, 6, value);
}
int16_t KORVAN_STDCALL enwrpsw_1608(int32_t, int16_t zone, int16_t value) {
  return cards::AccessBit(k1608, zone, 7, value);
}

// AT88SC153 configuration bits.
int16_t KORVAN_STDCALL setpswnums_153(int32_t, int16_t sets) {
  // Checked before anything is sent.
  if (sets != 4 && sets != 8) return cards::kFailed;
  // The bit is inverted with respect to the number: 4 sets it and 8 clears it.
  return cards::ConfigBit153(4, sets == 4 ? 1 : 0);
}
// Bits 5 to 7 take the caller's value directly, and ConfigBit153 refuses values other than 0 and
// 1.
int16_t KORVAN_STDCALL setupUAT_153(int32_t, int16_t value) { return cards::ConfigBit153(5, value); }
int16_t KORVAN_STDCALL setupUCR_153(int32_t, int16_t value) { return cards::ConfigBit153(6, value); }
int16_t KORVAN_STDCALL setsupmag_153(int32_t, int16_t value) { return cards::ConfigBit153(7, value); }

int16_t KORVAN_STDCALL psnl_153(int32_t) { return cards::Personalise(k153); }
int16_t KORVAN_STDCALL psnl_1608(int32_t) { return cards::Personalise(k1608); }
// Selects the chip and loads its program if needed, so a check can change the current card type
// even when it fails.
int16_t KORVAN_STDCALL chk_153(int32_t) { return cards::CardCheck(k153.name); }
int16_t KORVAN_STDCALL chk_1608(int32_t) { return cards::CardCheck(k1608.name); }
