// Character-class predicates and text tests of the travel recogniser.
// Pure functions. The single-character predicates take an int and answer 1
// or 0; a value outside 0..255 is never in a set.
#pragma once

namespace mirrit::travel {

int IsAlnumChar(int c);             // a-z A-Z 0-9
int IsLetterChar(int c);            // a-z A-Z
int IsDigitChar(int c);             // 0-9
int IsLowerChar(int c);             // a-z
int IsUpperChar(int c);             // A-Z
int IsCapWithDistinctSmall(int c);  // A B D E F G H M N Q R T Y
int IsSmallWithDistinctCap(int c);  // a b d e f g h k m n q t y
int IsAscenderSmall(int c);         // b d f h i j k l
int IsShortSmall(int c);            // a e m n r
int IsDescenderSmall(int c);        // g j q y
int IsSmallLikeCap(int c);          // c o s u v w x z
int IsCapLikeSmall(int c);          // C O S U V W X Z
int IsWideCapChar(int c);           // # 0 2-9 @ A-H K-Z

// The low byte of c taken as a signed character (-128..127); a-z (A-Z) are
// mapped to the other case, every other byte is returned as that character.
int ToUpperChar(int c);
int ToLowerChar(int c);

// 1 when `text` begins with `prefix` (bytes compared exactly; an empty
// prefix matches), else 0. Both zero-terminated.
int StartsWithText(const char* text, const char* prefix);

// 1 when n > 0 and each of the first n bytes is a-z or one of
// space " # , - . / 0 1 : = @ _ ; else 0.
int IsSmallWordText(const char* text, int n);

// Looks at the first n bytes as two-byte units: 1 when every unit whose two
// bytes are both in 1..127 begins with a space, "." or "/"; units holding a
// zero byte or a byte of 0x80 and over are accepted. A trailing odd byte is
// not looked at.
int AreAsciiPairsSeparators(const char* text, int n);

// 1 when pair[0], pair[1] occur as one two-byte unit at an even offset among
// the first n bytes of text; n <= 0 gives 0.
int ContainsCharPair(const char* text, int n, const char* pair);

}  // namespace mirrit::travel
