/*
 * Maps each Latin class number to its character code through a table built at compile time, with a
 * bounds check at lookup. Several classes may share one code, as 15, 46, 78 and 142 do for "0", so
 * a code does not lead back to a single class.
 */
#include "recognition/travel/ocr/latin_class_codes.h"

#include <array>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {
namespace {

// A two-byte code keeps its GBK lead byte low: class 132 holds 0xF2A2 for the bytes A2 F2. An
// ASCII code has a zero high byte.
struct SymbolCode {
  int cls;
  uint16_t code;
};

// Classes 0-93 are the printable ASCII bytes from "!" on, except these
// second shapes of another character.
constexpr SymbolCode kAsciiShapes[] = {
    {6, ','},
    {46, '0'},
    {62, '-'},
    {78, '0'},
};

// Classes 94-172: GBK symbols and further ASCII shapes.
constexpr SymbolCode kUpperClasses[] = {
    {94, 0xA7A1},  {95, 0xADA1},  {96, 0xB0A1},  {97, 0xB1A1},  {98, 0xB6A1},  {99, 0xB7A1},  {100, 0xBAA1},
    {101, 0xBBA1}, {102, 0xC0A1}, {103, 'X'},    {104, 0xC2A1}, {105, 0xC6A1}, {106, 0xCCA1}, {107, 0xDCA1},
    {108, 0xDDA1}, {109, 0xE6A1}, {110, 0xEAA1}, {111, 0xECA1}, {112, 0xD9A2}, {113, 0xDAA2}, {114, 0xDBA2},
    {115, 0xDCA2}, {116, 0xDDA2}, {117, 0xDEA2}, {118, 0xDFA2}, {119, 0xE0A2}, {120, 0xE1A2}, {121, 0xE2A2},
    {122, 0xE5A2}, {123, 0xE6A2}, {124, 0xE7A2}, {125, 0xE8A2}, {126, 0xE9A2}, {127, 0xEAA2}, {128, 0xEBA2},
    {129, 0xECA2}, {130, 0xEDA2}, {131, 0xEEA2}, {132, 0xF2A2}, {133, 0xF3A2}, {134, 0xF4A2}, {135, 0xF6A2},
    {136, 0xF7A2}, {137, 0xF8A2}, {138, 0xF9A2}, {139, 0xFBA2}, {140, 0xFCA2}, {141, 0xA2A1}, {142, '0'},
    {143, 0xAEA1}, {144, ','},    {145, ':'},    {146, 0xA4A3}, {147, '%'},    {148, '&'},    {149, ','},
    {150, ';'},    {151, 0xA9A1}, {152, 0xF9A1}, {153, 0xF8A1}, {154, 0xBEA1}, {155, 0xBFA1}, {156, 0xF7A1},
    {157, 0xCAA1}, {158, 0xCEA1}, {159, 0xF2A1}, {160, 0xF4A1}, {161, 0xD6A1}, {162, 0xD7A1}, {163, 0xF3A1},
    {164, 0xD9A1}, {165, 0xDAA1}, {166, 0xDBA1}, {167, 0xDEA1}, {168, 0xEBA1}, {169, 0xEDA1}, {170, 0xEEA1},
    {171, 0xEFA1}, {172, '%'},
};

constexpr std::array<uint16_t, kLatinClassCount> MakeCodes() {
  std::array<uint16_t, kLatinClassCount> codes{};
  // The plain run goes first because the later steps overwrite parts of it: class 46 starts as "O"
  // (33 + 46 = 79) and ends as "0".
  for (int c = 0; c <= 93; ++c) codes[c] = static_cast<uint16_t>('!' + c);
  codes[63] = 0xA2A1;  // the ideographic comma
  for (const SymbolCode& s : kAsciiShapes) codes[s.cls] = s.code;
  for (const SymbolCode& s : kUpperClasses) codes[s.cls] = s.code;
  return codes;
}

constexpr std::array<uint16_t, kLatinClassCount> kCodes = MakeCodes();
// Fixed points of the run: a shift by one class, or an override landing on one of these, stops the
// build.
static_assert(kCodes[27] == '<' && kCodes[32] == 'A' && kCodes[57] == 'Z' && kCodes[91] == '|');
static_assert(kCodes[1] == '"' && kCodes[60] == ']' && kCodes[93] == '~');

}  // namespace

int LatinClassCode(int cls) {
  // 0 doubles as "no character", so callers need no range check of their own.
  if (cls < 0 || cls >= kLatinClassCount) return 0;
  return kCodes[cls];
}

}  // namespace mirrit::travel
