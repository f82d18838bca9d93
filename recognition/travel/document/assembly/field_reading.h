// What the permit and card assemblies share: reading one finder box as a
// field region, the characters of its first line, the slot text they build
// (bounded by characters and by the slot's room, never cut inside a GBK
// pair) and the engine flags set around a reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recognition/travel/document/travel_doc_slots.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {

// One character of a read field line. An "ASCII" character is stored with
// both bytes at most 0x7F and is its low byte; any other is a GBK pair,
// lead byte in the low byte.
struct FieldChar {
  bool ascii = false;
  char ch = 0;            // the ASCII character
  uint16_t code = 0;      // the first code (an ASCII character as its byte)
  uint16_t second = 0;    // the second-ranked code
  uint16_t third = 0;
  int left = 0, right = 0, top = 0, bottom = 0, width = 0, height = 0;
};

inline constexpr uint16_t Gbk(const char* pair) {
  return static_cast<uint16_t>(static_cast<uint8_t>(pair[0]) | static_cast<uint8_t>(pair[1]) << 8);
}
bool IsAsciiCode(uint16_t code);
bool IsDigitCode(uint16_t code);

// A box of the finder lower than 8 rows (or, `negative_too`, with a
// negative coordinate) is zeroed: true when it was.
bool DropLowBox(int32_t* box, bool negative_too);

// The classifier option a box is read with: with kDigitsAndCapitals the
// Latin cells of a field choose among digits and capitals only; with
// kAllLatinShapes brackets, commas and the other marks compete as well,
// for fields whose rules repair what those marks are read as.
inline constexpr int kDigitsAndCapitals = 0;
inline constexpr int kAllLatinShapes = 1;

// Reads the box (left, right, first row, last row) with the region code and
// the classifier option; the characters of the result's first line,
// characters of code 0 left out (nothing can print them). nullopt when the
// reading fails.
std::optional<std::vector<FieldChar>> ReadFieldBox(const uint8_t* grey, int width, int height, const int32_t* box,
                                                   int region_code, int option = kDigitsAndCapitals);

// The text of one slot as it is built.
class SlotText {
 public:
  explicit SlotText(int max_chars, std::string start = {});
  // Each answers false once the field is full (nothing written then).
  bool Put(char c);
  bool PutCode(uint16_t code);
  bool PutGbk(const char* pair) { return PutCode(Gbk(pair)); }
  int Count() const { return count_; }
  // The character written k places from the end (1 = the last); 0 when none
  // or when it is not ASCII.
  char Back(int k) const;
  // The code written k places from the end, ASCII or GBK; 0 when none.
  uint16_t CodeBack(int k) const;
  void ReplaceLast(char c);
  bool Contains(char c) const { return text_.find(c) != std::string::npos; }
  const std::string& Text() const { return text_; }
  // Copies the text into the slot and the box beside it.
  void WriteTo(TravelDocSlot* slot, const int32_t* box) const;

 private:
  int max_chars_;
  int count_ = 0;
  std::string text_;
  std::vector<std::size_t> starts_;  // byte offset of each character
};

// Sets an engine flag for the life of the scope and clears it on every way
// out of it.
class FlagScope {
 public:
  explicit FlagScope(int32_t RecogFlags::*flag) : flag_(flag) { EngineFlags().*flag_ = 1; }
  ~FlagScope() { EngineFlags().*flag_ = 0; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  int32_t RecogFlags::*flag_;
};

// First of the character's first three codes whose first byte is a digit,
// or 0.
uint16_t FirstDigitCandidate(const FieldChar& c);

}  // namespace mirrit::travel
