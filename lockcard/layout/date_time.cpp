/*
 * Turns date and time texts into six byte-sized fields, packs these into four bytes, and formats
 * packed values as text again. Parsing and packing are separate steps, and neither checks calendar
 * ranges, so an impossible month or hour is carried on as bits. Weekday and BCD helpers stand
 * apart from that path.
 */
#include "lockcard/layout/date_time.h"

#include <cstdio>
#include <cstring>

#include "lockcard/settings/keslo_settings.h"

namespace keslo {
namespace {

constexpr std::size_t kMaxFieldLength = 15;
// Date and time texts are short; anything beyond this is not looked at.
constexpr std::size_t kMaxDateTimeText = 63;

bool IsSeparator(char c) { return c == ' ' || c == ':' || c == '-'; }

// Stops at the first character that is no digit in the base, so an empty field gives 0. Overflow
// of the 32-bit value does no harm because only the low 8 bits are kept: decimal "300" gives 44.
uint8_t FieldValue(const std::string& text, std::size_t begin, std::size_t end, FieldBase base) {
  uint32_t value = 0;
  for (std::size_t i = begin; i < end && i < begin + kMaxFieldLength; ++i) {
    int digit = HexDigitValue(text[i]);
    if (digit < 0 || (base == FieldBase::kDecimal && digit > 9)) break;
    value = base == FieldBase::kDecimal ? value * 10 + static_cast<uint32_t>(digit)
                                        : value << 4 | static_cast<uint32_t>(digit);
  }
  return static_cast<uint8_t>(value & 0xFF);
}

std::string FormatDateTime(int year, int month, int day, int hour, int minute, int second) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d%02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}

}  // namespace

DateTimeFields ParseDateTimeText(const std::string& text, FieldBase base) {
  DateTimeFields fields{};
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (std::size_t n = 0; n < fields.size() && i < text.size(); ++n) {
    const std::size_t begin = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    // Two adjacent '-' or ':' enclose an empty field, which still uses up a position and reads as
    // 0.
    fields[n] = FieldValue(text, begin, i, base);
    if (i < text.size()) ++i;  // the separator
    while (i < text.size() && text[i] == ' ') ++i;
  }
  return fields;
}

DateTimeFields ParseDateAndTime(const char* date, const char* time) {
  // A null date leaves only the joining space, which the parser skips, so the time's first field
  // would then land in the year.
  std::string joined(date == nullptr ? "" : std::string(date, ::strnlen(date, kMaxDateTimeText)));
  joined += ' ';
  if (time != nullptr) joined.append(time, ::strnlen(time, kMaxDateTimeText));
  return ParseDateTimeText(joined, FieldBase::kDecimal);
}

// 24-11-05 14:37:20 packs to 31 65 74 AA. The casts drop the month and minute bits already placed
// in the byte before. Halving the second loses its lowest bit, so 21 comes back as 20.
PackedDateTime PackDateTime(const DateTimeFields& f) {
  const unsigned y = f[0], mo = f[1], d = f[2], h = f[3], mi = f[4], s = f[5];
  return {static_cast<uint8_t>(y << 1 | ((mo >> 3) & 1)), static_cast<uint8_t>(mo << 5 | (d & 0x1F)),
          static_cast<uint8_t>(h << 3 | ((mi >> 3) & 7)), static_cast<uint8_t>(mi << 5 | ((s >> 1) & 0x1F))};
}

std::string UnpackDateTimeText(const PackedDateTime& p) {
  return FormatDateTime(p[0] >> 1, ((p[0] & 1) << 3) + (p[1] >> 5), p[1] & 0x1F, p[2] >> 3,
                        ((p[2] & 7) << 3) + (p[3] >> 5), (p[3] & 0x1F) * 2);
}

std::string UnpackEventDateTimeText(const PackedDateTime& p) {
  // Only multiples of 16 survive the mask: byte AA gives 0x154 & 0x30 = 16, where the plain
  // variant gives 20.
  return FormatDateTime(p[0] >> 1, ((p[0] & 1) << 3) + (p[1] >> 5), p[1] & 0x1F, p[2] >> 3,
                        ((p[2] & 7) << 3) + (p[3] >> 5), (p[3] * 2) & 0x30);
}

std::string PackedDateText(uint8_t b0, uint8_t b1) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", b0 >> 1, ((b0 & 1) << 3) + (b1 >> 5), b1 & 0x1F);
  return text;
}

int DayOfWeek(int year, int month, int day) {
  int y = 2000 + year;
  int m = month;
  // Zeller's formula counts January and February as months 13 and 14 of the year before.
  if (m < 3) {
    m += 12;
    y -= 1;
  }
  const int k = y % 100;
  const int j = y / 100;
  // Zeller: 0 = Saturday, 1 = Sunday, 2 = Monday, ...
  const int h = ((day + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7 + 7) % 7;
  // Moves Monday from 2 to (2 + 5) % 7 + 1 = 1 and Sunday from 1 to 7.
  return (h + 5) % 7 + 1;
}

uint8_t DigitPairToBcd(char high, char low) { return static_cast<uint8_t>((high & 0x0F) << 4 | (low & 0x0F)); }

}  // namespace keslo
