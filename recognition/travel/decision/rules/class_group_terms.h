// The terms the class-group rules test, over one classified box: its tight
// box, the candidates, the decided text with its last and first characters,
// the line statistics, the column margins and the neighbour cells.
//
// Column and cell terms answer std::nullopt outside the band or the cells;
// every comparison through the helpers below is false when a side is
// absent, so a test that needs an absent value fails.
#pragma once

#include <initializer_list>
#include <optional>

#include "recognition/travel/decision/line_text_view.h"
#include "recognition/travel/decision/rules/class_group_rules.h"

namespace mirrit::travel {

// An int that may be absent. Unlike std::optional<int>, an absent value
// holds a defined 0: the compiler may compare the values of two terms before
// it has tested that both are present (the outcome is the same either way),
// and such a comparison must not read memory never written.
class Opt {
 public:
  constexpr Opt() = default;
  constexpr Opt(std::nullopt_t) {}
  constexpr Opt(int value) : value_(value), present_(true) {}
  constexpr Opt(const std::optional<int>& o) : value_(o.value_or(0)), present_(o.has_value()) {}
  constexpr explicit operator bool() const { return present_; }
  constexpr int operator*() const { return value_; }

 private:
  int value_ = 0;
  bool present_ = false;
};

// Comparisons that fail when either side is absent.
inline bool Lt(Opt a, Opt b) { return a && b && *a < *b; }
inline bool Le(Opt a, Opt b) { return a && b && *a <= *b; }
inline bool Eq(Opt a, Opt b) { return a && b && *a == *b; }
inline bool Gt(Opt a, Opt b) { return Lt(b, a); }
inline bool Ge(Opt a, Opt b) { return Le(b, a); }
// |a - b| < limit.
inline bool Near(Opt a, Opt b, int limit) { return a && b && (*a - *b < limit) && (*b - *a < limit); }
inline Opt Minus(Opt a, Opt b) { return a && b ? Opt(*a - *b) : std::nullopt; }

struct ClassTerms {
  explicit ClassTerms(ClassGroupBox& box);

  ClassGroupBox& box;
  LineContext& ctx;
  CandidateList& list;
  int16_t* c;  // classes c0..c9
  int16_t* s;  // scores s0..s9
  int L, T, R, B, W, H;
  int S, bandLast;
  int i1, i2;
  LineTextView view;
  int len;
  bool has_prev;
  int prev, prevT, prevB, prevL, prevR, prevH;
  int first, firstT, firstB;
  int capTop, capBottom, capWidth;
  int digitTop, digitBottom, digitWidth, digitHeight;
  int oneWidth, parenWidth, parenTop, parenBottom, parenSeen;
  int maxCellWidth, pairMergeWidth, mode;

  // char(c) of the class-to-character table.
  static int Char(int cls);
  int ch(int k) const { return Char(c[k]); }

  // Column margins and measures at band column x, row y.
  Opt topRow(int x) const;
  Opt bottomGap(int x) const;
  Opt lastInk(int x) const;
  Opt span(int x) const;
  Opt rowInk(int y) const;
  // Pre-pass character, gap and top of cell k.
  Opt pre(int k) const;
  Opt gap(int k) const;
  Opt top(int k) const;

  int holes() const;
  int fullCols() const;
  int twoEntryCols() const;
  int blankUpperRow() const;  // HasBlankRowInUpperPart over the box

  // The decided text, zero-terminated, and its last n characters (fewer
  // when shorter).
  const char* text();
  const char* lastChars(int n);

  bool c1In(std::initializer_list<int> set) const;
  // Exchanges the first two candidates.
  void Swap();
  // c0 becomes the first of the first eight candidates whose character is
  // not in `chars` (FirstCandidateNotInSet); its index.
  int Pick(const char* chars);
  // First position 1..9 whose class is not in the set (with the classes
  // lo..hi of the range as well when lo <= hi); -1 when all nine are.
  int Scan(std::initializer_list<int> set, int lo = 1, int hi = 0) const;
};

// One entry of a class-group rule: its best class, the class's character
// (or what the class stands for) and its tests.
struct ClassEntry {
  int cls;
  const char* gloss;
  void (*revise)(ClassTerms& t);
};

// Runs the entry of the box's best class; a class without one leaves the
// list unchanged.
void RunClassEntry(const ClassEntry* entries, int n, ClassGroupBox& box);

// The entry tables of the four rules, in class order.
extern const ClassEntry kSymbolDigitEntries[];
extern const int kSymbolDigitEntryCount;
extern const ClassEntry kCapitalEntries[];
extern const int kCapitalEntryCount;
extern const ClassEntry kSmallLetterEntries[];
extern const int kSmallLetterEntryCount;
extern const ClassEntry kExtraClassEntries[];
extern const int kExtraClassEntryCount;

}  // namespace mirrit::travel
