// The first two rules of the line chain: screening every cell before the
// other rules see it (specks and isolated dots dropped, dot runs and comma
// pairs joined, badly scored cells retried with a trimmed box, glyph
// classes without a Latin character turned into letters, and a list of
// confusions corrected from the neighbours and the decided text), then a
// retry without a detached part above or below the main body.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_screening_steps.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {

// What a screening step is handed: the context, the record and the cells
// around the current one (null where absent: before the first cell or past
// the copies after the last, and every test naming an absent cell fails).
struct Screen {
  LineContext& ctx;
  // A reference, so a character corrected by a step reaches the following steps and the caller.
  CurrentCharRecord& record;
  CharCell& c;
  CharCell* prev;
  CharCell* next;
  CharCell* next2;
  CharCell* next3;
  int i;
  int last_ch;          // last decided character, 0 when none
  const CharBox* last;  // its box
  int second_last_ch;   // the one before, 0 when none

  int best_cls(int k) const { return ctx.result->current.cls[k]; }
  int best_score(int k = 0) const { return ctx.result->current.score[k]; }
  // Lower scores are better, so this is the margin of the best candidate over the runner-up: 20
  // against 23 gives 3, a near tie. Steps that swap in another character mostly ask for a small
  // margin.
  int second_lead() const { return best_score(1) - best_score(0); }
  int cand_char(int k) const { return LatinClassChar(best_cls(k)); }
  // Takes the box from the cell as it stands, so a step that trims the cell has to do so before
  // appending.
  void AppendCell(int ch, int score) { AppendLineChar(ctx, ch, c.left, c.top, c.right, c.bottom, score, i, i); }
};

namespace {

bool Within(int a, int b, int d) { return std::abs(a - b) <= d; }
bool IsDigitTwoToNine(int c) { return c >= '2' && c <= '9'; }

// Edges are inclusive, so left 10 and right 19 make width 10. Width is recomputed here to keep it
// in step with the edge.
void SetRight(CharCell& c, int right) {
  c.right = static_cast<int16_t>(right);
  c.width = static_cast<int16_t>(c.right - c.left + 1);
}
void SetTop(CharCell& c, int top) {
  c.top = static_cast<int16_t>(top);
  c.height = static_cast<int16_t>(c.bottom - c.top + 1);
}

// Drops a cell of at most 5 by 5 that lies clear of the text: kHandled without an append leaves no
// character behind. Rows count downwards, so d is how far the cell starts below the bottom of the
// last decided box. It needs a decided character and a next cell to compare with.
ScreenAnswer Speck(Screen& s) {
  const CharCell& c = s.c;
  if (c.width > 5 || c.height > 5 || s.i < 1 || s.last == nullptr) return ScreenAnswer::kGoOn;
  const int d = c.top - s.last->bottom;
  const CharCell* n = s.next;
  const CharCell* p = s.prev;
  if (n == nullptr) return ScreenAnswer::kGoOn;
  // With both neighbours ending at row 30, a speck starting at 35 is dropped (d is 5). One
  // starting at 34 falls to the next test, where the following cell would have to end at 25 or
  // higher up.
  const bool a = d >= 5 && c.top - n->bottom > 4;
  const bool b = d == 4 && c.top - n->bottom > 8;
  const bool small = IsShortSmall(s.last_ch) != 0 || IsSmallLikeCap(s.last_ch) != 0;
  const bool cc = small && d > 2 && c.top > n->bottom;
  // A dot of at most 2 by 2 that reaches back over the previous cell, well above the last
  // baseline, and ends on the row where the next cell begins.
  const bool dd = p != nullptr && c.width <= 2 && c.height <= 2 && c.left <= p->right && d <= -4 && c.bottom == n->top;
  // Floats at least 8 rows above the tops of both neighbours.
  const bool e = p != nullptr && n->top - c.bottom >= 8 && p->top - c.bottom >= 8;
  return a || b || cc || dd || e ? ScreenAnswer::kHandled : ScreenAnswer::kGoOn;
}

// A cell's gap is the space before it, so the space after the dot is read from the next cell. With
// 18 after, the dot is dropped if 30 lies before it but kept if 20 does.
ScreenAnswer IsolatedDot(Screen& s) {
  if (s.c.width > 2 || s.c.height > 2 || s.next == nullptr) return ScreenAnswer::kGoOn;
  const int after = s.next->gap;
  return after > 20 || (after > 15 && s.c.gap > 25) ? ScreenAnswer::kHandled : ScreenAnswer::kGoOn;
}

// A badly scored cell may carry one stray column at its right edge. The shorter box is accepted on
// a score under 30, and the cell itself is narrowed so that the appended box matches what was
// read.
ScreenAnswer TrimRightColumn(Screen& s) {
  CharCell& c = s.c;
  if (s.best_score() <= 85 || c.width > 100) return ScreenAnswer::kGoOn;
  const int ch = s.record.ch;
  const BoxReading r = ReadBox(s.ctx, s.i, s.i, c.left, c.top, c.right - 1, c.bottom);
  if ((r.ch == ch || ch == 0) && r.score < 30 && IsWideCapChar(r.ch) != 0 && r.ch != 'L') {
    SetRight(c, c.right - 1);
    s.ctx.result->current.score[0] = static_cast<int16_t>(r.score);
    s.AppendCell(ch, r.score);
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kGoOn;
}

// Retries a badly scored cell without the part split off at its top. With top 10 and a split of 5
// rows the second reading starts at row 15; splits of 3 rows or fewer are ignored. The next cell
// must already have a usable prepass character.
ScreenAnswer CutDetachedTop(Screen& s) {
  CharCell& c = s.c;
  if (s.best_score() <= 85 || c.width > 100 || s.next == nullptr) return ScreenAnswer::kGoOn;
  const int t = FindTopPartSplit(s.ctx, s.i, s.i, c.left, c.top, c.right, c.bottom);
  if (t <= 3 || IsWideCapChar(s.next->prepass_char) == 0) return ScreenAnswer::kGoOn;
  const BoxReading r = ReadBox(s.ctx, s.i, s.i, c.left, c.top + t, c.right, c.bottom);
  if (IsWideCapChar(r.ch) == 0 || r.score >= 20) return ScreenAnswer::kGoOn;
  s.record.ch = r.ch;
  SetTop(c, c.top + t);
  s.AppendCell(r.ch, s.best_score());
  return ScreenAnswer::kHandled;
}

// Consumes the cell without appending, so it leaves no character in the line.
ScreenAnswer CircledOne(Screen& s) {
  return s.best_cls(0) == 112 && s.best_score() < 20 ? ScreenAnswer::kHandled : ScreenAnswer::kGoOn;
}

// Two narrow cells that overlap sideways but lie one above the other follow the stroke, so the 'I'
// is accepted as read before either of them is considered.
ScreenAnswer StrokeBeforeStackedPair(Screen& s) {
  const CharCell* n = s.next;
  const CharCell* n2 = s.next2;
  if (s.record.ch != 'I' || n == nullptr || n2 == nullptr) return ScreenAnswer::kGoOn;
  const bool stacked = n->top > n2->bottom || n2->top > n->bottom;
  // The index test is needed besides the null tests, because CellAt also hands out the copies
  // after the last cell.
  if (n->width < 8 && n2->width < 8 && n2->left < n->right && stacked && s.i + 2 < s.ctx.count) {
    s.AppendCell('I', s.best_score());
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kGoOn;
}

ScreenAnswer ThreeDotsDash(Screen& s) {
  const CharCell& c = s.c;
  const CharCell* n = s.next;
  const CharCell* n2 = s.next2;
  const CharCell* n3 = s.next3;
  if (n == nullptr || n2 == nullptr || n3 == nullptr || s.i + 2 >= s.ctx.count) return ScreenAnswer::kGoOn;
  for (const CharCell* k : {&c, n, n2}) {
    if (k->width > 2 || k->height != 1) return ScreenAnswer::kGoOn;
  }
  // The dots must be close to each other and clear of their surroundings: gaps of 6, 2, 3 and 8
  // pass. The fourth cell supplies just the closing gap, which is why the index test stops at i +
  // 2.
  if (n->gap <= 2 && n2->gap <= 4 && c.gap >= 5 && n3->gap >= 7) {
    AppendLineChar(s.ctx, '-', c.left, c.top, n2->right, c.bottom, 100, s.i, s.i + 2);
    // Two of the three cells are skipped here; the current one is accounted for by kHandled.
    s.ctx.index += 2;
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kGoOn;
}

// A '.' that reaches as high as the previous cell and shares its baseline is too tall for a dot,
// so the second candidate replaces it.
ScreenAnswer TallPeriod(Screen& s) {
  const CharCell* p = s.prev;
  if (s.record.ch != '.' || s.i < 1 || IsWideCapChar(s.last_ch) == 0 || p == nullptr) return ScreenAnswer::kGoOn;
  if (s.c.top <= p->top && Within(s.c.bottom, p->bottom, 1)) {
    s.record.ch = s.cand_char(1);
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

// Swaps B for a close runner-up when the cell sits at small-letter height. After a short small
// letter it is compared with the previous cell; otherwise with the box two characters back, where
// it must start at least 5 rows below a capital's top.
ScreenAnswer CapitalBAtXHeight(Screen& s) {
  if (s.record.ch != 'B' || (s.best_cls(1) != 77 && s.best_cls(1) != 64) || s.second_lead() >= 3) {
    return ScreenAnswer::kGoOn;
  }
  const CharCell& c = s.c;
  bool change = false;
  if (IsShortSmall(s.last_ch) != 0) {
    change = s.prev != nullptr && s.prev->top - c.top <= 1 && Within(s.prev->bottom, c.bottom, 1);
  } else if (s.ctx.result->count >= 2 && IsCapWithDistinctSmall(s.second_last_ch) != 0) {
    const CharBox& b = s.ctx.result->box[s.ctx.result->count - 2];
    change = c.top - b.top >= 5 && Within(b.bottom, c.bottom, 1);
  }
  if (change) s.record.ch = s.cand_char(1);
  // Ends the screening even when B stays, so the later step that turns B into 8 sees a B with
  // other runner-up classes than these, or with a wider margin.
  return ScreenAnswer::kPass;
}

// An L that hangs far below a short small letter, or starts well below the top of an ascender,
// keeps its character but gets score 80, a poor one by the limits used here. Once a character has
// been decided, an L does not get past this step.
ScreenAnswer CapitalL(Screen& s) {
  if (s.record.ch != 'L' || s.last == nullptr) return ScreenAnswer::kGoOn;
  const CharCell& c = s.c;
  const bool a =
      IsShortSmall(s.last_ch) != 0 && s.prev != nullptr && c.bottom - s.prev->bottom > 6 && s.best_score() > 60;
  const bool b = c.top - s.last->top >= 5 && IsAscenderSmall(s.last_ch) != 0;
  if (a || b) {
    s.ctx.result->current.score[0] = 80;
    return ScreenAnswer::kPass;
  }
  // The prepass characters of the next two cells confirm the L, which is then appended with its
  // own score.
  if (s.next != nullptr && s.next2 != nullptr && s.next->prepass_char == 'T' && s.next2->prepass_char == 'D' &&
      s.i + 2 < s.ctx.count) {
    s.AppendCell('L', s.best_score());
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kPass;
}

// Z becomes 2 when it follows a digit from 2 to 9 and lines up, within one row at top and bottom,
// with both neighbours. A next cell read as a capital speaks for Z and blocks the change.
ScreenAnswer ZAmongDigits(Screen& s) {
  if (s.record.ch != 'Z' || s.best_cls(1) != 17) return ScreenAnswer::kGoOn;
  const CharCell& c = s.c;
  const CharCell* p = s.prev;
  const CharCell* n = s.next;
  if (IsDigitTwoToNine(s.last_ch) && p != nullptr && n != nullptr && IsUpperChar(n->prepass_char) == 0 &&
      Within(c.top, p->top, 1) && Within(c.top, n->top, 1) && Within(c.bottom, p->bottom, 1) &&
      Within(c.bottom, n->bottom, 1)) {
    s.record.ch = '2';
  }
  return ScreenAnswer::kPass;
}

ScreenAnswer AmpersandAfterDash(Screen& s) {
  const CharCell& c = s.c;
  if (s.record.ch != '&' || s.i < 1 || c.top < 5 || s.next == nullptr) return ScreenAnswer::kGoOn;
  if (s.last_ch == '-' && c.top == s.ctx.result->curved_digit_top && s.best_cls(1) == 23 &&
      Within(c.top, s.next->top, 1) && s.second_lead() <= 5) {
    s.record.ch = '8';
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

// A second '@' at most half as wide and two thirds as high as the first is doubted: beside a 30 by
// 30 cell the limits are 15 and 20. The fourth candidate is taken if the second and third are
// unusable.
ScreenAnswer SmallAtSign(Screen& s) {
  if (s.record.ch != '@' || s.i < 1 || s.last_ch != '@') return ScreenAnswer::kGoOn;
  const CharCell* p = s.prev;
  if (p != nullptr && s.c.width <= p->width / 2 && s.c.height <= p->height * 2 / 3 &&
      IsWideCapChar(s.cand_char(1)) == 0 && IsWideCapChar(s.cand_char(2)) == 0 && IsWideCapChar(s.cand_char(3)) != 0) {
    s.record.ch = s.cand_char(3);
  }
  return ScreenAnswer::kPass;
}

ScreenAnswer CapitalGBeforeDigit(Screen& s) {
  if (s.record.ch != 'G' || s.second_lead() > 5 || s.i + 1 >= s.ctx.count) return ScreenAnswer::kGoOn;
  const CharCell* n = s.next;
  // The lookahead reading comes last in the condition, so the next cell is read only after the
  // cheaper class and size tests have passed.
  if (s.best_cls(1) == 21 && n != nullptr && Within(s.c.top, n->top, 1) && Within(s.c.height, n->height, 1) &&
      IsDigitTwoToNine(ReadLookahead(s.ctx, s.i + 1))) {
    s.record.ch = '6';
  }
  return ScreenAnswer::kPass;
}

// A '1' as wide as the line's digits and over 10 columns is too broad for a plain stroke, so T is
// taken if it trails by less than 25.
ScreenAnswer OneAsCapitalT(Screen& s) {
  if (s.record.ch != '1' || s.best_cls(1) != 51) return ScreenAnswer::kGoOn;
  if (Within(s.c.width, s.ctx.result->digit_width, 1) && s.c.width > 10 && s.second_lead() < 25) {
    s.record.ch = 'T';
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

// First settles what the T is: 3 columns or fewer make it an I, and one starting over 5 rows below
// a preceding capital may become f or r by its third candidate. The outcome is then tested
// together with the next cell.
ScreenAnswer CapitalT(Screen& s) {
  if (s.record.ch != 'T') return ScreenAnswer::kGoOn;
  const CharCell& c = s.c;
  if (c.width <= 3) {
    s.record.ch = 'I';
  } else if (s.i >= 1 && IsCapWithDistinctSmall(s.last_ch) != 0 && s.prev != nullptr && c.top - s.prev->top > 5 &&
             s.best_cls(1) == 22 && (s.best_cls(2) == 69 || s.best_cls(2) == 81)) {
    s.record.ch = s.best_cls(2) == 69 ? 'f' : 'r';
  }
  const CharCell* n = s.next;
  // A small letter or 0 starting over 4 rows lower may sit under the bar of the T. If both cells
  // scored well alone they are appended separately here, before a later rule could read them as
  // one.
  if (n != nullptr && (IsSmallWithDistinctCap(n->prepass_char) != 0 || n->prepass_char == '0') && n->top - c.top > 4 &&
      s.best_score() < 30 && n->best_score < 40 && s.i < s.ctx.count - 1) {
    s.AppendCell(s.record.ch, s.best_score());
    AppendLineChar(s.ctx, n->prepass_char, n->left, n->top, n->right, n->bottom, n->best_score, s.i + 1, s.i + 1);
    s.ctx.index += 1;
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kPass;
}

// Gives a cell without a character a '+' if it ends at least 4 rows below the next cell. The score
// is set to 20 so that it counts as a good reading.
ScreenAnswer PlusMinusSign(Screen& s) {
  if (s.record.ch != 0 || s.best_cls(0) != 102 || s.next == nullptr) return ScreenAnswer::kGoOn;
  if (s.c.bottom - s.next->bottom >= 4) {
    s.record.ch = '+';
    s.ctx.result->current.score[0] = 20;
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

// Changes nothing: kPass ends the screening, which keeps such a '1' from the detached-foot retry
// at the end of the table.
ScreenAnswer OneWithRunnerUpT(Screen& s) {
  const int third = s.best_cls(2);
  if (s.record.ch == '1' && s.best_cls(1) == 83 && third != 91 && third != 75 && third != 40) {
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

// Applies to the last cell alone, where a '6' as wide as a capital that follows a capital is read
// as G.
ScreenAnswer SixAsCapitalG(Screen& s) {
  if (s.record.ch != '6' || s.best_cls(1) != 38 || s.i != s.ctx.count - 1) return ScreenAnswer::kGoOn;
  if (Within(s.c.width, s.ctx.result->capital_width, 1) && IsUpperChar(s.last_ch) != 0) {
    s.record.ch = 'G';
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

// One cell yields two characters, both with the whole cell as their box and a fixed score of 100.
ScreenAnswer RomanNine(Screen& s) {
  if (s.best_cls(0) != 138 || s.best_score() >= 55) return ScreenAnswer::kGoOn;
  s.AppendCell('I', 100);
  s.AppendCell('X', 100);
  return ScreenAnswer::kHandled;
}

ScreenAnswer ElementSign(Screen& s) {
  if (s.best_cls(0) != 157 || s.best_score() >= 55) return ScreenAnswer::kGoOn;
  s.record.ch = 'E';
  s.AppendCell('E', s.best_score());
  return ScreenAnswer::kHandled;
}

ScreenAnswer ZeroAfterAD(Screen& s) {
  const CharCell& c = s.c;
  // Nearly round but slightly taller than wide: at width 12 the height must be 13 or 14. A
  // narrower zero is left as it is.
  if (s.record.ch != '0' || c.height <= c.width || c.height >= c.width + 3 || s.best_cls(1) != 35 ||
      s.second_lead() >= 20) {
    return ScreenAnswer::kGoOn;
  }
  if (s.ctx.result->count >= 2 && s.last_ch == 'D' && s.second_last_ch == 'A') s.record.ch = 'D';
  return ScreenAnswer::kPass;
}

// In "://" the first slash is appended as soon as the next cell also reads as a slash.
ScreenAnswer SlashAfterColon(Screen& s) {
  const CharCell* n = s.next;
  if (s.last_ch != ':' || s.record.ch != '/' || s.i + 1 >= s.ctx.count || n == nullptr || n->bottom <= s.c.top) {
    return ScreenAnswer::kGoOn;
  }
  if (ReadLookahead(s.ctx, s.i + 1) == '/') {
    s.AppendCell('/', s.best_score());
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kGoOn;
}

ScreenAnswer CommasDoubleQuote(Screen& s) {
  const CharCell* n = s.next;
  if (s.c.prepass_char != ',' || n == nullptr || n->prepass_char != ',') return ScreenAnswer::kGoOn;
  const LineWorkState& w = *s.ctx.work;
  // The pair must end in the top third of the line image to be a quote mark: at height 60, by row
  // 20. Commas on the baseline fail this.
  if (w.pair_bottom <= s.ctx.height / 3 && n->gap <= 2) {
    AppendLineChar(s.ctx, '"', s.c.left, w.pair_top, s.c.right, w.pair_bottom, 50, s.i, s.i + 1);
    s.ctx.index += 1;
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kGoOn;
}

ScreenAnswer CapitalBAsEight(Screen& s) {
  if (s.record.ch != 'B' || s.i < 1 || IsDigitChar(s.last_ch) == 0) return ScreenAnswer::kGoOn;
  const CharCell* n = s.next;
  const CharCell* p = s.prev;
  // p->gap lies before the previous cell, so the digit and this cell must stand together as a
  // group between two wide gaps.
  if (s.best_cls(1) == 23 && s.best_score(1) < 30 && n != nullptr && n->gap > 12 && s.second_lead() < 5 &&
      p != nullptr && p->gap > 12) {
    s.record.ch = '8';
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

ScreenAnswer AmpersandBeforeWideGap(Screen& s) {
  const CharCell* n = s.next;
  if (s.record.ch != '&' || n == nullptr || n->gap <= 10 || s.best_score() >= 75) return ScreenAnswer::kGoOn;
  const BoxReading r = ReadBox(s.ctx, s.i + 1, s.i + 1, n->left, n->top, n->right, n->bottom);
  // Leaves the reading in the slot that the cell-pair tests use as the next cell's character. A
  // ':' there sends the '&' on to the remaining steps instead of accepting it.
  s.ctx.result->lookahead.extra[2] = static_cast<int16_t>(r.ch);
  if (r.ch != ':') {
    s.AppendCell('&', s.best_score());
    return ScreenAnswer::kHandled;
  }
  return ScreenAnswer::kGoOn;
}

ScreenAnswer CapitalSAsFive(Screen& s) {
  const CharCell* n = s.next;
  if (s.record.ch != 'S' || (s.best_cls(1) != 50 && s.best_cls(1) != 82) || n == nullptr || n->gap <= 12 ||
      s.best_cls(2) != 20) {
    return ScreenAnswer::kGoOn;
  }
  // Needs '$' and a digit from 2 to 9 directly before, so "$4S" followed by a wide gap becomes
  // "$45".
  if (s.ctx.result->count >= 2 && IsDigitTwoToNine(s.last_ch) && s.second_last_ch == '$') {
    s.record.ch = '5';
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

ScreenAnswer SmallSAsFive(Screen& s) {
  if (s.record.ch != 's' || s.best_cls(1) != 21 || s.second_lead() >= 3) return ScreenAnswer::kGoOn;
  const LineResult& r = *s.ctx.result;
  if (r.count == 2 && r.text[0] == ':' && r.text[1] == 'z' && s.prev != nullptr && s.c.top == s.prev->top) {
    s.record.ch = '5';
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

// Fills in the character and still answers kGoOn, unlike the other steps that change record.ch.
// Placed this late, the new '3' is not examined by the steps before it.
ScreenAnswer MissingThree(Screen& s) {
  if (s.record.ch == 0 && s.best_cls(0) == 18) s.record.ch = '3';
  return ScreenAnswer::kGoOn;
}

// A poorly scored stroke is read again without the rows split off at its foot. On success the
// candidate list and record.ch change together so that they agree, while the cell keeps its full
// box.
ScreenAnswer StrokeWithDetachedFoot(Screen& s) {
  const CharCell& c = s.c;
  if ((s.record.ch != 'I' && s.record.ch != '1') || s.best_score() <= 70) return ScreenAnswer::kGoOn;
  const int b = FindBottomPartSplit(s.ctx, s.i, s.i, c.left, c.top, c.right, c.bottom);
  if (b <= 0) return ScreenAnswer::kGoOn;
  const BoxReading r = ReadBox(s.ctx, s.i, s.i, c.left, c.top, c.right, c.bottom - b);
  if (r.score <= 65 && IsWideCapChar(r.ch) != 0) {
    TakeCandidates(s.ctx, r);
    s.record.ch = r.ch;
    return ScreenAnswer::kPass;
  }
  return ScreenAnswer::kGoOn;
}

}  // namespace

// Order matters, because the first answer other than kGoOn ends the run. Specks and dots go first
// so that the character steps do not judge them. The entries must fill kScreenStepCount: a short
// list would leave null functions for the loop to call.
const ScreenStep kScreenSteps[kScreenStepCount] = {
    {.name = "speck", .run = Speck},
    {.name = "isolated dot", .run = IsolatedDot},
    {.name = "trim right column", .run = TrimRightColumn},
    {.name = "cut detached top", .run = CutDetachedTop},
    {.name = "circled one", .run = CircledOne},
    {.name = "I before a stacked pair", .run = StrokeBeforeStackedPair},
    {.name = "three dots make a dash", .run = ThreeDotsDash},
    {.name = "tall period", .run = TallPeriod},
    {.name = "B at x-height", .run = CapitalBAtXHeight},
    {.name = "L", .run = CapitalL},
    {.name = "Z among digits", .run = ZAmongDigits},
    {.name = "& after -", .run = AmpersandAfterDash},
    {.name = "small @ after @", .run = SmallAtSign},
    {.name = "G before a digit", .run = CapitalGBeforeDigit},
    {.name = "1 as T", .run = OneAsCapitalT},
    {.name = "T", .run = CapitalT},
    {.name = "plus-minus as +", .run = PlusMinusSign},
    {.name = "1 with runner-up t", .run = OneWithRunnerUpT},
    {.name = "6 as G", .run = SixAsCapitalG},
    {.name = "Roman nine", .run = RomanNine},
    {.name = "element sign", .run = ElementSign},
    {.name = "0 after AD", .run = ZeroAfterAD},
    {.name = "/ after :", .run = SlashAfterColon},
    {.name = "two commas make a double quote", .run = CommasDoubleQuote},
    {.name = "B as 8 after a digit", .run = CapitalBAsEight},
    {.name = "& before a wide gap", .run = AmpersandBeforeWideGap},
    {.name = "S as 5 after $ and a digit", .run = CapitalSAsFive},
    {.name = "s as 5", .run = SmallSAsFive},
    {.name = "missing 3", .run = MissingThree},
    {.name = "I or 1 with a detached foot", .run = StrokeWithDetachedFoot},
};

// Answers 1 when a step has appended or dropped the cell, and 0 when the other rules should go on
// with the possibly corrected record.
int PrescreenLineCell(LineContext& ctx, CurrentCharRecord& record) {
  const int i = ctx.index;
  const LineResult& r = *ctx.result;
  // Index, neighbours and last characters are captured once, so a step that appends or moves
  // ctx.index has to answer kHandled; a step after it would work from outdated values.
  Screen s{.ctx = ctx,
           .record = record,
           .c = CurrentCell(ctx),
           .prev = CellAt(ctx, i - 1),
           .next = CellAt(ctx, i + 1),
           .next2 = CellAt(ctx, i + 2),
           .next3 = CellAt(ctx, i + 3),
           .i = i,
           .last_ch = LastChar(ctx),
           .last = LastBox(ctx),
           .second_last_ch = r.count >= 2 ? static_cast<unsigned char>(r.text[r.count - 2]) : 0};
  for (const ScreenStep& step : kScreenSteps) {
    switch (step.run(s)) {
      case ScreenAnswer::kHandled: return 1;
      case ScreenAnswer::kPass: return 0;
      case ScreenAnswer::kGoOn: break;
    }
  }
  return 0;
}

// Answers 0 on every path: it may correct the record and the candidates, but does not consume the
// cell.
int RetryWithoutDetachedPart(LineContext& ctx, CurrentCharRecord& record) {
  const CandidateList& cur = ctx.result->current;
  const int ch = record.ch;
  if (cur.cls[0] < 65 && ch != 'Z' && ch != '9') return 0;
  // A Z is retried if it scored 60 or worse, a 9 if its best class is 50 or above.
  if ((ch == 'Z' && cur.score[0] < 60) || (ch == '9' && cur.cls[0] < 50)) return 0;
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  // Both splits are measured on the whole cell before either retry, and the cell is not trimmed
  // afterwards. The second retry therefore starts from the full box again and, if it succeeds,
  // replaces the result of the first.
  const int t = FindTopPartSplit(ctx, i, i, c.left, c.top, c.right, c.bottom);
  const int b = FindBottomPartSplit(ctx, i, i, c.left, c.top, c.right, c.bottom);
  if (b >= 4 && (IsDigitChar(record.ch) != 0 || record.ch == 'Z')) {
    const BoxReading r = ReadBox(ctx, i, i, c.left, c.top, c.right, c.bottom - b);
    if (IsWideCapChar(r.ch) != 0 && r.score < 35) {
      record.ch = r.ch;
      TakeCandidates(ctx, r);
    }
  }
  const CharBox* last = LastBox(ctx);
  // Looks for something above a digit: a cell over 30 rows high starting more than 12 rows above
  // the preceding digit, say at row 4 against row 20. The part above the split is left out of the
  // reading.
  if (c.height > 30 && last != nullptr && IsDigitChar(LastChar(ctx)) != 0 && last->top - c.top > 12 && t > 0) {
    const BoxReading r = ReadBox(ctx, i, i, c.left, c.top + t, c.right, c.bottom);
    if (IsWideCapChar(r.ch) != 0 && r.score < 50) {
      record.ch = r.ch;
      TakeCandidates(ctx, r);
    }
  }
  return 0;
}

}  // namespace mirrit::travel
