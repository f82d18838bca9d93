// The passes of the character fixes of a text line by context, and what
// their rules share. Each pass walks the units once from left to right;
// its rules are tried in table order and the first that answers ends the
// work on the unit. Later units see the changed text.
#pragma once

#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/ocr/region_line_units.h"

namespace mirrit::travel {

// What a rule did with a unit: nothing (the next rule is tried), or it
// answered (changed the unit or decided to leave it).
enum class RuleAnswer { kNotMine, kDone };

struct UnitRule {
  const char* name;
  RuleAnswer (*apply)(LineUnits& u, int i);
};

// Runs `rules` in order on unit i.
template <std::size_t N>
RuleAnswer RunRules(const UnitRule (&rules)[N], LineUnits& u, int i) {
  for (const UnitRule& rule : rules)
    if (rule.apply(u, i) == RuleAnswer::kDone) return RuleAnswer::kDone;
  return RuleAnswer::kNotMine;
}

void FixAsciiChars(LineUnits& u);
void FixMixedChars(LineUnits& u);
void FixDigitLetterChars(LineUnits& u);
void FixBracketsAndColons(LineUnits& u);

namespace fix {

constexpr uint16_t kPostal = Gbk(0xA893);    // 〒
constexpr uint16_t kLeftLens = Gbk(0xA1BE);  // 【
constexpr uint16_t kRightLens = Gbk(0xA1BF);
constexpr uint16_t kOmega = Gbk(0xA6D8);
constexpr uint16_t kPause = Gbk(0xA1A2);   // 、
constexpr uint16_t kStop = Gbk(0xA1A3);    // 。
constexpr uint16_t kBullet = Gbk(0xA1F1);  // ●
constexpr int kMarkKnown = 8192;
constexpr int kMarkApartUnit = 4096;
constexpr int kMarkContact = 2;
constexpr int kMarkLoweredDigit = 32;

inline bool CharIn(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
inline int Abs(int v) { return std::abs(v); }

// Tests on the unit itself (its first byte), an earlier unit (its second
// byte) and a later one (its first byte); "Ascii" variants also ask that
// both bytes be ASCII, "Pair" variants that both be equal.
inline int Self(const LineUnits& u, int i) { return u.First(i); }
inline bool SelfIs(const LineUnits& u, int i, const char* set) { return u.Ascii(i) && CharIn(u.First(i), set); }
inline bool PrevIs(const LineUnits& u, int k, const char* set) { return CharIn(u.Before(k), set); }
inline bool NextIs(const LineUnits& u, int k, const char* set) { return CharIn(u.After(k), set); }
inline bool AsciiPrevIs(const LineUnits& u, int k, const char* set) { return u.Ascii(k) && PrevIs(u, k, set); }
inline bool AsciiNextIs(const LineUnits& u, int k, const char* set) { return u.Ascii(k) && NextIs(u, k, set); }
inline bool PairIn(const LineUnits& u, int k, const char* set) { return u.Pair(k) && CharIn(u.First(k), set); }

inline bool PrevDigit(const LineUnits& u, int k) { return IsDigitChar(u.Before(k)); }
inline bool NextDigit(const LineUnits& u, int k) { return IsDigitChar(u.After(k)); }
inline bool AsciiPrevDigit(const LineUnits& u, int k) { return u.Ascii(k) && PrevDigit(u, k); }
inline bool AsciiNextDigit(const LineUnits& u, int k) { return u.Ascii(k) && NextDigit(u, k); }
inline bool PairDigit(const LineUnits& u, int k) { return u.Pair(k) && IsDigitChar(u.First(k)); }
inline bool PairUpper(const LineUnits& u, int k) { return u.Pair(k) && IsUpperChar(u.First(k)); }
inline bool PairLower(const LineUnits& u, int k) { return u.Pair(k) && IsLowerChar(u.First(k)); }
inline bool PairLetter(const LineUnits& u, int k) { return u.Pair(k) && IsLetterChar(u.First(k)); }
inline bool AsciiUpper(const LineUnits& u, int k, bool before) {
  return u.Ascii(k) && IsUpperChar(before ? u.Before(k) : u.After(k));
}

// The line text of `units` units from unit k (absent units as zero bytes).
inline void UnitBytes(const LineUnits& u, int k, int units, char* out) {
  for (int j = 0; j < units; ++j) {
    out[2 * j] = static_cast<char>(u.First(k + j));
    out[2 * j + 1] = static_cast<char>(u.Second(k + j));
  }
}

}  // namespace fix
}  // namespace mirrit::travel
