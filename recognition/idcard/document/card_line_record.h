// One read text line of a card: its box in the straightened image and what
// the line reader found in it (cell text, two bytes a character, and one
// box per character cell). The field locators read the lines through the
// accessors below; cells and boxes past the line's end read as absent.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "recognition/idcard/segmentation/line_reader.h"

namespace mirrit::idcard {

inline constexpr int kMaxCardLines = 20;

struct CardLineRecord {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  IdLineRecord line;

  // Text bytes (the area may be full without a terminator).
  int Bytes() const { return static_cast<int>(strnlen(line.text.data(), line.text.size())); }
  std::string Text() const { return std::string(line.text.data(), static_cast<std::size_t>(Bytes())); }
  int Cells() const { return (Bytes() + 1) / 2; }
  bool Has(int k) const { return k >= 0 && k < Cells(); }

  // Byte b of cell k (0 or 1), 0 for an absent cell.
  char Byte(int k, int b) const { return Has(k) ? line.text[static_cast<std::size_t>(2 * k + b)] : '\0'; }
  // A cell with a byte of 0x80 or above.
  bool Wide(int k) const {
    return Has(k) && (static_cast<unsigned char>(Byte(k, 0)) >= 0x80 || static_cast<unsigned char>(Byte(k, 1)) >= 0x80);
  }
  // A cell of one-byte characters (a letter, digit or sign).
  bool Ascii(int k) const { return Has(k) && !Wide(k) && Byte(k, 0) != '\0'; }
  bool DigitCell(int k) const { return Ascii(k) && Byte(k, 0) >= '0' && Byte(k, 0) <= '9'; }
  // Whether cell k holds the two bytes of `gbk` (a Chinese character) or,
  // for a one-byte text, that byte doubled.
  bool Is(int k, const char* gbk) const {
    if (!Has(k)) return false;
    if (gbk[0] != '\0' && gbk[1] == '\0') return Byte(k, 0) == gbk[0] && Byte(k, 1) == gbk[0];
    return Byte(k, 0) == gbk[0] && Byte(k, 1) == gbk[1];
  }

  // Whether `gbk` (a Chinese character) is among cell k's next candidates.
  bool Alternative(int k, const char* gbk) const {
    if (!Has(k) || k >= kMaxLineCharacters || gbk[0] == '\0' || gbk[1] == '\0') return false;
    for (int a = 0; a < kCellAlternatives; ++a) {
      const auto at = static_cast<std::size_t>(2 * (kCellAlternatives * k + a));
      if (line.alternatives[at] == gbk[0] && line.alternatives[at + 1] == gbk[1]) return true;
    }
    return false;
  }

  // Box of cell k: left, right, top, bottom (0 for an absent cell).
  int32_t L(int k) const { return Box(k, 0); }
  int32_t R(int k) const { return Box(k, 1); }
  int32_t T(int k) const { return Box(k, 2); }
  int32_t B(int k) const { return Box(k, 3); }
  int32_t W(int k) const { return R(k) - L(k); }
  int32_t H(int k) const { return B(k) - T(k); }
  // Gap before cell k: left(k) - right(k - 1).
  int32_t Gap(int k) const { return L(k) - R(k - 1); }

 private:
  int32_t Box(int k, int i) const {
    return Has(k) && k < kMaxLineCharacters ? line.boxes[static_cast<std::size_t>(4 * k + i)] : 0;
  }
};

}  // namespace mirrit::idcard
