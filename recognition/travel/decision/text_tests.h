// Tests on the decided text of a line and on candidate lists, shared by the
// line rules. Texts are zero-terminated byte strings unless a length is
// given; searches "up to the first zero byte" stop at the end of the line's
// text room as well.
#pragma once

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// 1 when the text is at least as long as the prefix and its first bytes
// equal the prefix's after both are made capitals; 0 when the text's first
// byte is 0x80 or over and the prefix is not empty.
int StartsWithTextNoCase(const char* text, const char* prefix);

// Position of the first occurrence of the pattern, each text byte matching
// the pattern's byte or that byte's small form; -1 for an empty pattern, one
// longer than 20 bytes, or an empty text.
int FindTextNoCase(const char* text, const char* pattern);

// For every even i below n: bytes i and i+1 below 0x80 and byte i neither a
// digit nor "@".
int IsDigitFreePairText(const char* text, int n);
// n > 0 and each byte a digit or one of # ( ) , - . : ]
int IsNumericText(const char* text, int n);
// n > 0 and each byte A-Z or one of ( ) , .
int IsCapitalText(const char* text, int n);
// n > 0 and no byte a digit or 0x80 and over.
int IsDigitFreeText(const char* text, int n);

// Index 0-7 of the first of the first eight candidates whose class is 15 or
// 17-24 (a digit other than "1"); 0 when none is.
int FirstDigitCandidateIndex(const CandidateList& list);
// Index 0-7 of the first of the first eight candidates (class 167 skipped)
// whose character does not occur in `text`; 0 when every one does.
int FirstCandidateNotInSet(const CandidateList& list, const char* text);

// Nearest position before `pos` (down to 0) or after it (up to the first
// zero byte) holding a character of the set; -1 when none.
//   reference capitals  A B E F G H L M N Q R T
//   short small         a e m n r
//   descender small     g j q y
//   ascender small      b d f h i j k
int PrevReferenceCapital(const char* text, int pos);
int NextReferenceCapital(const char* text, int pos);
int PrevShortSmall(const char* text, int pos);
int NextShortSmall(const char* text, int pos);
int PrevDescenderSmall(const char* text, int pos);
int NextDescenderSmall(const char* text, int pos);
int PrevAscenderSmall(const char* text, int pos);
int NextAscenderSmall(const char* text, int pos);

}  // namespace mirrit::travel
