// A read-and-write view of one text line of a RegionTextLines record as
// two-byte units, for the word marks, the Latin re-reading and the
// character fixes of text regions.
//
// A unit is the first code of a character entry: a Chinese character is its
// GBK pair (lead byte in the low half), a Latin character holds itself in
// both bytes. A unit before or after the line (index < 0 or >= count) reads
// as absent: no bytes, neither ASCII nor Chinese, marks 0 and an empty box,
// and writes to it are dropped, so rules that look a few units ahead never
// reach past the entries the line holds.
#pragma once

#include <algorithm>
#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// The stored code of a GBK character written lead byte first (0xA3BA for
// the full-width colon).
constexpr uint16_t Gbk(unsigned written) { return static_cast<uint16_t>((written >> 8) | ((written & 0xFF) << 8)); }

// The stored code of an ASCII character (the character in both bytes).
constexpr uint16_t AsciiCode(int c) { return static_cast<uint16_t>((c & 0xFF) | ((c & 0xFF) << 8)); }

// The characters a slot can hold: the header's count limited to the room.
inline int SlotCharCount(const TextLineSlot& slot) { return std::min(slot.char_count & 0xFF, kTextLineCharRoom); }

class LineUnits {
 public:
  explicit LineUnits(TextLineSlot& slot) : slot_(&slot), n_(SlotCharCount(slot)) {}

  int Count() const { return n_; }
  bool In(int k) const { return k >= 0 && k < n_; }
  TextLineSlot& Slot() const { return *slot_; }

  uint16_t Code(int k) const { return In(k) ? static_cast<uint16_t>(slot_->ch[k].code[0]) : 0; }
  int First(int k) const { return Code(k) & 0xFF; }
  int Second(int k) const { return Code(k) >> 8; }
  // The byte a test on an earlier unit looks at, and one on a later unit.
  int Before(int k) const { return Second(k); }
  int After(int k) const { return First(k); }

  bool Ascii(int k) const { return In(k) && First(k) < 0x80 && Second(k) < 0x80; }
  bool Chinese(int k) const { return In(k) && (First(k) >= 0x80 || Second(k) >= 0x80); }
  bool Pair(int k) const { return In(k) && First(k) == Second(k); }
  bool Is(int k, uint16_t code) const { return In(k) && Code(k) == code; }
  // An ASCII unit holding c, and a pair unit holding c.
  bool AsciiIs(int k, int c) const { return Ascii(k) && First(k) == c; }
  bool PairIs(int k, int c) const { return Pair(k) && First(k) == c; }

  int M(int k) const { return In(k) ? slot_->ch[k].marks : 0; }
  int L(int k) const { return In(k) ? slot_->ch[k].left : 0; }
  int R(int k) const { return In(k) ? slot_->ch[k].right : 0; }
  int T(int k) const { return In(k) ? slot_->ch[k].top : 0; }
  int B(int k) const { return In(k) ? slot_->ch[k].bottom : 0; }
  int W(int k) const { return In(k) ? slot_->ch[k].width : 0; }
  int H(int k) const { return In(k) ? slot_->ch[k].height : 0; }
  int Kind(int k) const { return In(k) ? slot_->ch[k].kind : 0; }

  int LineHeight() const { return slot_->line_height; }
  int LineTop() const { return slot_->top; }

  void SetCode(int k, uint16_t code) {
    if (In(k)) slot_->ch[k].code[0] = static_cast<int16_t>(code);
  }
  void SetAscii(int k, int c) { SetCode(k, AsciiCode(c)); }
  void SetMarks(int k, int marks) {
    if (In(k)) slot_->ch[k].marks = marks;
  }

  // The line text: two bytes per unit, in storage order; `room` bytes at
  // least 2 * Count() + 1; zero-terminated.
  void Text(char* out) const {
    for (int k = 0; k < n_; ++k) {
      out[2 * k] = static_cast<char>(First(k));
      out[2 * k + 1] = static_cast<char>(Second(k));
    }
    out[2 * n_] = '\0';
  }

 private:
  TextLineSlot* slot_;
  int n_;
};

inline constexpr int kLineTextBytes = 2 * kTextLineCharRoom + 1;

}  // namespace mirrit::travel
