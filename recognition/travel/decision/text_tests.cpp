/*
 * Answers small questions about decided line text and candidate lists by plain scans that change
 * nothing. The eight nearest-letter searches pair Prev or Next with one of four letter sets, so a
 * change to either scan reaches four of them. Position searches report a miss as -1, while the two
 * candidate searches report it as 0.
 */
#include "recognition/travel/decision/text_tests.h"

#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/latin_class_chars.h"

namespace mirrit::travel {
namespace {

constexpr int kMaxPattern = 20;

// strchr also matches the terminating zero of the set, so c > 0 keeps a zero byte from counting as
// a member.
bool InSet(int c, const char* set) { return c > 0 && c < 128 && std::strchr(set, c) != nullptr; }

int Prev(const char* text, int pos, const char* set) {
  for (int k = pos - 1; k >= 0; --k) {
    // A start beyond the text room is walked down without reading until k is back inside it; zero
    // bytes on the way do not stop the scan.
    if (k >= kLineTextRoom) continue;
    if (InSet(static_cast<unsigned char>(text[k]), set)) return k;
  }
  return -1;
}

int Next(const char* text, int pos, const char* set) {
  for (int k = pos + 1; k >= 0 && k < kLineTextRoom && text[k] != '\0'; ++k) {
    if (InSet(static_cast<unsigned char>(text[k]), set)) return k;
  }
  return -1;
}

constexpr char kReferenceCapitals[] = "ABEFGHLMNQRT";
constexpr char kShortSmall[] = "aemnr";
constexpr char kDescenderSmall[] = "gjqy";
constexpr char kAscenderSmall[] = "bdfhijk";

}  // namespace

int StartsWithTextNoCase(const char* text, const char* prefix) {
  if (prefix[0] != '\0' && static_cast<unsigned char>(text[0]) >= 0x80) return 0;
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (*text == '\0' || ToUpperChar(*text) != ToUpperChar(*prefix)) return 0;
  }
  return 1;
}

int FindTextNoCase(const char* text, const char* pattern) {
  const int n = static_cast<int>(std::strlen(pattern));
  if (n == 0 || n > kMaxPattern || text[0] == '\0') return -1;
  for (int start = 0; text[start] != '\0'; ++start) {
    int k = 0;
    // The match is one-sided: a capital in the pattern takes both forms, a small letter just
    // itself. The pattern NO finds NO and no, but the pattern no does not find NO.
    while (k < n && text[start + k] != '\0' &&
           (text[start + k] == pattern[k] || text[start + k] == ToLowerChar(pattern[k]))) {
      ++k;
    }
    if (k == n) return start;
  }
  return -1;
}

int IsDigitFreePairText(const char* text, int n) {
  for (int i = 0; i < n; i += 2) {
    const int a = static_cast<unsigned char>(text[i]);
    // With an odd n the last byte has no partner; 0 stands in for it and passes the test.
    const int b = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (a >= 0x80 || b >= 0x80 || IsDigitChar(a) || a == '@') return 0;
  }
  return 1;
}

int IsNumericText(const char* text, int n) {
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    if (!IsDigitChar(c) && !InSet(c, "#(),-.:]")) return 0;
  }
  return 1;
}

int IsCapitalText(const char* text, int n) {
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    if (!IsUpperChar(c) && !InSet(c, "(),.")) return 0;
  }
  return 1;
}

int IsDigitFreeText(const char* text, int n) {
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    if (IsDigitChar(c) || c >= 0x80) return 0;
  }
  return 1;
}

int FirstDigitCandidateIndex(const CandidateList& list) {
  for (int k = 0; k < 8; ++k) {
    const int c = list.cls[k];
    if (c == 15 || (c >= 17 && c <= 24)) return k;
  }
  // 0 also stands for a hit at index 0, so a caller that must tell the two apart has to look at
  // cls[0] itself.
  return 0;
}

int FirstCandidateNotInSet(const CandidateList& list, const char* text) {
  for (int k = 0; k < 8; ++k) {
    if (list.cls[k] == 167) continue;
    const int ch = LatinClassChar(list.cls[k]);
    // The test for 0 comes first because strchr would find the zero that ends the text and take a
    // class without a character as present.
    if (ch == 0 || std::strchr(text, ch) == nullptr) return k;
  }
  return 0;
}

int PrevReferenceCapital(const char* text, int pos) { return Prev(text, pos, kReferenceCapitals); }
int NextReferenceCapital(const char* text, int pos) { return Next(text, pos, kReferenceCapitals); }
int PrevShortSmall(const char* text, int pos) { return Prev(text, pos, kShortSmall); }
int NextShortSmall(const char* text, int pos) { return Next(text, pos, kShortSmall); }
int PrevDescenderSmall(const char* text, int pos) { return Prev(text, pos, kDescenderSmall); }
int NextDescenderSmall(const char* text, int pos) { return Next(text, pos, kDescenderSmall); }
int PrevAscenderSmall(const char* text, int pos) { return Prev(text, pos, kAscenderSmall); }
int NextAscenderSmall(const char* text, int pos) { return Next(text, pos, kAscenderSmall); }

}  // namespace mirrit::travel
