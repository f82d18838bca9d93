// Date and time texts and the 4-byte packed date-time the locks read.
//
// Packed layout (two-digit year): byte 0 = year << 1 | month bit 3;
// byte 1 = month bits 2-0 << 5 | day; byte 2 = hour << 3 | minute bits 5-3;
// byte 3 = minute bits 2-0 << 5 | second / 2.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace keslo {

using DateTimeFields = std::array<uint8_t, 6>;  // year, month, day, hour, minute, second
using PackedDateTime = std::array<uint8_t, 4>;

enum class FieldBase { kDecimal, kHexadecimal };

// Splits at spaces, ':' and '-' (spaces after a separator, and before the
// first field, are skipped) and reads up to six fields; each field's low 8
// bits become the next byte. Missing fields and fields without digits are 0;
// a field's digits count up to its 15th character.
DateTimeFields ParseDateTimeText(const std::string& text, FieldBase base);

// date + " " + time, parsed with decimal fields.
DateTimeFields ParseDateAndTime(const char* date, const char* time);

PackedDateTime PackDateTime(const DateTimeFields& f);

// "YY-MM-DDhh:mm:ss" (16 characters for valid values; more when a field
// needs a third digit). The event-record variant takes the second as
// (byte 3 * 2) & 0x30, because bits 2-0 of its byte 3 carry other data.
std::string UnpackDateTimeText(const PackedDateTime& p);
std::string UnpackEventDateTimeText(const PackedDateTime& p);

// "YY-MM-DD" of the packed date (bytes 0 and 1).
std::string PackedDateText(uint8_t b0, uint8_t b1);

// 1 = Monday ... 7 = Sunday for the Gregorian date 2000 + year, month, day.
int DayOfWeek(int year, int month, int day);

// Two digit characters as one BCD byte ('1', '2' -> 0x12).
uint8_t DigitPairToBcd(char high, char low);

}  // namespace keslo
