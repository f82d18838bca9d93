/*
 * Classifies single characters and tests short texts by plain byte comparison, with no locale and
 * no shared state. The single-character predicates rest mostly on a range test and a set lookup
 * that both answer exactly 0 or 1, which lets results be joined with a bitwise or. Predicates
 * judge the whole int, while the case mappers look at the low byte alone: 0x161 is no letter, yet
 * maps to 'A' or 'a'.
 */
#include "recognition/travel/characters/char_predicates.h"

#include <cstring>

namespace mirrit::travel {
namespace {

int InSet(int c, const char* set) {
  // strchr also finds the terminating zero and converts its argument to char, so without this test
  // 0 would belong to every set and 0x161 would pass as 'a'.
  if (c <= 0 || c > 255) return 0;
  return std::strchr(set, c) != nullptr ? 1 : 0;
}

int InRange(int c, char lo, char hi) { return c >= lo && c <= hi ? 1 : 0; }

}  // namespace

int IsAlnumChar(int c) { return IsLetterChar(c) | IsDigitChar(c); }
int IsLetterChar(int c) { return IsLowerChar(c) | IsUpperChar(c); }
int IsDigitChar(int c) { return InRange(c, '0', '9'); }
int IsLowerChar(int c) { return InRange(c, 'a', 'z'); }
int IsUpperChar(int c) { return InRange(c, 'A', 'Z'); }
int IsCapWithDistinctSmall(int c) { return InSet(c, "ABDEFGHMNQRTY"); }
int IsSmallWithDistinctCap(int c) { return InSet(c, "abdefghkmnqty"); }
int IsAscenderSmall(int c) { return InSet(c, "bdfhijkl"); }
int IsShortSmall(int c) { return InSet(c, "aemnr"); }
int IsDescenderSmall(int c) { return InSet(c, "gjqy"); }
int IsSmallLikeCap(int c) { return InSet(c, "cosuvwxz"); }
int IsCapLikeSmall(int c) { return InSet(c, "COSUVWXZ"); }

int IsWideCapChar(int c) {
  return (c == '#' || c == '0' || InRange(c, '2', '9') || c == '@' || InRange(c, 'A', 'H') || InRange(c, 'K', 'Z')) ? 1
                                                                                                                    : 0;
}

int ToUpperChar(int c) {
  // Bytes from 0x80 up come back negative, 0xE9 as -23, so a result can't index a table directly.
  const int s = static_cast<signed char>(c & 0xFF);
  return s >= 'a' && s <= 'z' ? s - ('a' - 'A') : s;
}

int ToLowerChar(int c) {
  const int s = static_cast<signed char>(c & 0xFF);
  return s >= 'A' && s <= 'Z' ? s + ('a' - 'A') : s;
}

int StartsWithText(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (*text != *prefix) return 0;  // also stops at the end of text
  }
  return 1;
}

int IsSmallWordText(const char* text, int n) {
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    if (IsLowerChar(c) == 0 && InSet(c, " \"#,-./01:=@_") == 0) return 0;
  }
  return 1;
}

int AreAsciiPairsSeparators(const char* text, int n) {
  // Requiring i + 1 < n keeps the second byte inside the text when n is odd.
  for (int i = 0; i + 1 < n; i += 2) {
    const int a = static_cast<unsigned char>(text[i]);
    const int b = static_cast<unsigned char>(text[i + 1]);
    const bool ascii_pair = a >= 1 && a <= 127 && b >= 1 && b <= 127;
    if (ascii_pair && a != ' ' && a != '.' && a != '/') return 0;
  }
  return 1;
}

int ContainsCharPair(const char* text, int n, const char* pair) {
  for (int i = 0; i + 1 < n; i += 2) {
    if (text[i] == pair[0] && text[i + 1] == pair[1]) return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
