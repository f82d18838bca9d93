// Class numbers of the ID-card engine: every recognised character is one
// 16-bit class. Hanzi come first (GB2312 level 1 in its own order, then
// level 2), then the digits, the capitals without I, J and O, a few
// punctuation marks and two further hanzi that only the extra prototype set
// proposes.
#pragma once

#include <cstddef>

namespace mirrit::shared {

inline constexpr int kLevel1ClassCount = 3755;
inline constexpr int kFirstLevel2Class = 3755;
inline constexpr int kHanziClassCount = 6721;   // classes 0..6720
inline constexpr int kFirstDigitClass = 6721;   // "0" .. "9"
inline constexpr int kFirstLetterClass = 6731;  // A-H, K-N, P-Z
inline constexpr int kAlnumClassCount = 33;     // classes 6721..6753
inline constexpr int kDashClass = 6754;
inline constexpr int kCommaClass = 6757;
inline constexpr int kOpenBracketClass = 6758;
inline constexpr int kCloseBracketClass = 6759;
inline constexpr int kExtraHanziClass1 = 6760;  // 樑
inline constexpr int kExtraHanziClass2 = 6761;  // 赟
inline constexpr int kClassCount = 6762;        // entries of ClassCodeTable
inline constexpr int kPriorTableSize = 6764;    // room of ClassPriorTable

inline constexpr int DigitClass(int digit) { return kFirstDigitClass + digit; }
inline constexpr bool IsHanziClass(int c) { return c >= 0 && c < kHanziClassCount; }
inline constexpr bool IsAlnumClass(int c) { return c >= kFirstDigitClass && c < kFirstDigitClass + kAlnumClassCount; }

// A glyph vector and every prototype: 64 unsigned bytes.
inline constexpr std::size_t kVectorSize = 64;

}  // namespace mirrit::shared
