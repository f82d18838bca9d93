/*
 * Packs the numbered arguments into a 48-byte record and writes it to the three data blocks of
 * sector 15 under the transport key. A failed write ends the call at once, with the blocks before
 * it already replaced. After the beep, a further write under the caller's key zeroes blocks from
 * 64 on.
 */
#include <array>
#include <cstring>

#include "lockcard/card/card_access.h"
#include "lockcard/layout/date_time.h"
#include "lockcard/layout/hex_number.h"
#include "lockcard/link/exchange.h"
#include "lockcard/service/service_cards.h"

namespace keslo {
namespace {

constexpr uint8_t kInstallationBlocks[] = {60, 61, 62};
// The first data block after sector 15; present on 4K cards only.
constexpr uint8_t kFirstBlockAfterSector15 = 64;
// Arguments (1-based) holding the eight 24-bit codes, in record order.
constexpr int kCodeArguments[8] = {7, 8, 9, 10, 14, 11, 12, 13};

// "hh:mm:ss" or "yy-mm-dd" as eight characters, missing ones as '0'.
std::array<char, 8> EightChars(const char* text) {
  std::array<char, 8> out;
  out.fill('0');
  if (text != nullptr) std::memcpy(out.data(), text, ::strnlen(text, out.size()));
  return out;
}

// The low four bits of an ASCII digit are its value, so '2' and '5' give 25.
int TwoDigits(char high, char low) { return (high & 0x0F) * 10 + (low & 0x0F); }

std::array<uint8_t, 2> InstallationOptionBytes(const InstallationArgs& a) {
  auto arg = [&a](int n) { return a.value[static_cast<std::size_t>(n - 1)]; };
  const bool arg20_low_zero = (arg(20) & 0xFF) == 0;
  // When the low byte of argument 20 is zero, argument 23 counts as 1 and bit 0x40 stays clear.
  // All-zero arguments thus give 0x03; with argument 20 at 5 they give 0x43.
  const int32_t arg23 = arg20_low_zero ? 1 : arg(23);
  uint8_t i1 = 0;
  if (arg(22) == 0) i1 |= 0x01;
  if ((arg(29) & 1) == 0) i1 |= 0x02;
  if (arg(24) != 0) i1 |= 0x04;
  if (arg(30) & 1) i1 |= 0x08;
  if (arg(28) > 0) i1 |= 0x10;
  if (arg(32) != 0) i1 |= 0x20;
  if (arg23 == 0) i1 |= 0x40;
  uint8_t i2 = 0;
  if (arg(29) & 4) i2 |= 0x04;
  if (arg(30) & 0x10) i2 |= 0x08;
  if (arg(30) & 0x20) i2 |= 0x10;
  return {i1, i2};
}

void PutLe16(std::array<uint8_t, 48>& r, int offset, uint32_t value) {
  r[offset] = static_cast<uint8_t>(value);
  r[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

std::array<uint8_t, 48> BuildInstallationRecord(const InstallationArgs& a) {
  auto arg = [&a](int n) { return a.value[static_cast<std::size_t>(n - 1)]; };
  auto text = [&a](int n) { return a.text[static_cast<std::size_t>(n - 1)]; };
  std::array<uint8_t, 48> r{};
  const auto options = InstallationOptionBytes(a);
  r[0] = 0xAA;
  r[1] = options[0];
  PutLe16(r, 2, HexTextToNumber(text(5)));
  // The codes fill bytes 4 to 27, three bytes each with the high byte first. The second code,
  // 0x123456, puts 12 34 56 in bytes 7 to 9.
  for (int i = 0; i < 8; ++i) {
    const uint32_t code = HexTextToNumber(text(kCodeArguments[i]));
    r[4 + 3 * i] = static_cast<uint8_t>(code >> 16);
    r[5 + 3 * i] = static_cast<uint8_t>(code >> 8);
    r[6 + 3 * i] = static_cast<uint8_t>(code);
  }
  // Argument 28 decides the meaning of bytes 28 to 31. When positive, arguments 27 and 28 are
  // stored; otherwise argument 21 and the low byte of argument 20, with zero replaced by 0xFF. So
  // 0x100 in argument 20 stores FF 00.
  const bool count_given = arg(28) > 0;
  PutLe16(r, 28, static_cast<uint32_t>(count_given ? arg(27) : arg(21)));
  const uint32_t low20 = static_cast<uint32_t>(arg(20)) & 0xFF;
  PutLe16(r, 30, count_given ? static_cast<uint32_t>(arg(28)) : (low20 == 0 ? 0xFF : low20));
  const KeyBytes key = PlainCardKey(text(4));
  std::memcpy(&r[32], key.data(), key.size());
  r[38] = static_cast<uint8_t>(arg(2));
  const auto time = EightChars(text(16));
  const auto date = EightChars(text(15));
  // Time and date run from the smallest unit up: second, minute, hour, day, month, year. The
  // indexes skip the separators at positions 2 and 5.
  r[39] = DigitPairToBcd(time[6], time[7]);
  r[40] = DigitPairToBcd(time[3], time[4]);
  r[41] = DigitPairToBcd(time[0], time[1]);
  r[42] = DigitPairToBcd(date[6], date[7]);
  r[43] = DigitPairToBcd(date[3], date[4]);
  r[44] = DigitPairToBcd(date[0], date[1]);
  const int weekday = DayOfWeek(TwoDigits(date[0], date[1]), TwoDigits(date[3], date[4]), TwoDigits(date[6], date[7]));
  // The weekday takes the low three bits and leaves the top three for flags. Weekday 3 with
  // argument 3 at 1 and argument 30 at 4 gives 0xA3.
  r[45] = static_cast<uint8_t>((weekday & 7) | (arg(3) == 1 ? 0x80 : 0) | (arg(30) & 8 ? 0x40 : 0) |
                               (arg(30) & 4 ? 0x20 : 0));
  r[46] = options[1];
  r[47] = arg(32) != 0 ? static_cast<uint8_t>(arg(31)) : 6;
  return r;
}

int32_t IssueInstallationCard(LinkContext* ctx, const InstallationArgs& a) {
  ctx->current_port = a.value[0];
  const auto record = BuildInstallationRecord(a);
  const KeyBytes transport = TransportCardKey();
  for (int i = 0; i < 3; ++i) {
    const std::span<const uint8_t, 16> block(record.data() + 16 * i, 16);
    const int32_t rc = WriteCardBlock(*ctx, ctx->current_port, transport, kInstallationBlocks[i], block);
    if (rc != 0) return rc;
  }
  // The beep confirms the record in sector 15, so it comes before the optional clearing.
  Beep(*ctx, 1);
  // Clears the data blocks after sector 15 (4K cards); its outcome does not
  // change the answer.
  const std::array<uint8_t, 48> zeros{};
  (void)WriteCardBlocks(*ctx, (a.value[2] & 0xFF) != 0, a.text[3], kFirstBlockAfterSector15, zeros);
  return 0;
}

}  // namespace keslo
