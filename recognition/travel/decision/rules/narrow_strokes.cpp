// A narrow vertical stroke read as "(", ")", "1" or "I" is often the left
// part of a wider capital that segmentation cut apart, or a character of its
// own beside a fragment. These rules decide which, from the readings of the
// stroke with its next cells and of the next cell alone.
#include "recognition/travel/decision/rules/narrow_strokes.h"

#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// The cell under way, its neighbours (null where absent) and the readings
// the rules compare.
struct Stroke {
  // The index and the neighbour pointers are fixed when the object is built, so a Stroke must be
  // built anew once ctx.index has moved.
  LineContext& ctx;
  int i;
  CharCell& c;
  const CharCell* prev;
  // Not const, because two of the steps give part of the next cell to the stroke and cut it down
  // to the remainder.
  CharCell* n;
  const CharCell* n2;
  const CharCell* n3;
  const CharCell* n4;

  explicit Stroke(LineContext& context)
      : ctx(context),
        i(context.index),
        c(CurrentCell(context)),
        prev(CellAt(context, i - 1)),
        n(CellAt(context, i + 1)),
        n2(CellAt(context, i + 2)),
        n3(CellAt(context, i + 3)),
        n4(CellAt(context, i + 4)) {}

  // The accessors look into the result at each call. After a new reading they give the new values,
  // so a score needed from before has to be copied first.
  const LineResult& r() const { return *ctx.result; }
  const LineWorkState& w() const { return *ctx.work; }
  int s0() const { return r().current.score[0]; }
  int cp() const { return r().pair.extra[2]; }
  int sp() const { return r().pair.score[0]; }
  bool pair_valid() const { return r().pair.extra[3] != 0; }
  int c1() const { return r().lookahead.extra[2]; }
  int s1() const { return r().lookahead.score[0]; }
  int cls1() const { return r().lookahead.cls[0]; }
  bool look_valid() const { return r().lookahead.extra[3] != 0; }
  int text_len() const { return r().count; }
  // The second to last character of the text, or 0 when there are fewer than two. The cast keeps
  // codes above 127 from turning negative.
  int t2() const { return r().count >= 2 ? static_cast<unsigned char>(r().text[r().count - 2]) : 0; }

  // Appends the stroke itself over its own box; the index stays.
  int Keep(int ch) {
    AppendLineChar(ctx, ch, c.left, c.top, c.right, c.bottom, s0(), i, i);
    return 1;
  }
  // Appends ch over cells i..i+k with the merged top and bottom given and
  // moves the index to the last cell consumed.
  int Over(int ch, int k, int top, int bottom, int score) {
    // The caller must have made sure that cell i + k exists, as its right edge is used without a
    // test. The index ends on the last cell consumed, which is what the chain expects.
    const CharCell* last = CellAt(ctx, i + k);
    AppendLineChar(ctx, ch, c.left, top, last->right, bottom, score, i, i + k);
    ctx.index += k;
    return 1;
  }
  int OverPair(int ch, int score) { return Over(ch, 1, w().pair_top, w().pair_bottom, score); }
  int OverTriple(int ch, int score) { return Over(ch, 2, w().triple_top, w().triple_bottom, score); }
  int OverQuad(int ch, int score) { return Over(ch, 3, w().quad_top, w().quad_bottom, score); }

  // Returns the character and leaves the score in the stored pair reading, where sp() finds it.
  // The triple and quad readings below return both values together.
  int ReadPairBox() { return ReadPair(ctx, i, i + 1, c.left, w().pair_top, n->right, w().pair_bottom); }
  BoxReading ReadTriple() { return ReadBox(ctx, i, i + 2, c.left, w().triple_top, n2->right, w().triple_bottom); }
  BoxReading ReadQuad() { return ReadBox(ctx, i, i + 3, c.left, w().quad_top, n3->right, w().quad_bottom); }
};

bool Within(int a, int b, int d) { return std::abs(a - b) <= d; }
bool InRange(int ch, int lo, int hi) { return ch >= lo && ch <= hi; }
// strchr also matches the terminating zero, so without the first test an unread character would
// belong to every set.
bool IsOneOf(int ch, const char* set) { return ch != 0 && std::strchr(set, ch) != nullptr; }
// Bounds are inclusive, so one shared row is an overlap: a bottom of 10 overlaps a top of 10 but
// not one of 11.
bool VerticalOverlap(const CharCell& a, const CharCell& b) { return !(a.bottom < b.top || b.bottom < a.top); }
// Adjoining columns count as touching: a right edge of 20 touches a left edge of 21.
bool Touch(const CharCell& left, const CharCell& right) { return right.left <= left.right + 1; }
bool EndsWithNoCase(const LineResult& r, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  // A text shorter than the tail has to fail here, before the index below could go under zero.
  if (r.count < n) return false;
  for (int k = 0; k < n; ++k) {
    if (ToUpperChar(static_cast<unsigned char>(r.text[r.count - n + k])) != ToUpperChar(tail[k])) return false;
  }
  return true;
}
bool TextIsNoCase(const LineResult& r, const char* text) {
  return r.count == static_cast<int>(std::strlen(text)) && EndsWithNoCase(r, text);
}
// The width has to follow the left edge, because the rules compare it directly. With right = 49,
// moving left from 30 to 36 changes the width from 20 to 14.
void SetLeft(CharCell& cell, int left) {
  cell.left = static_cast<int16_t>(left);
  cell.width = static_cast<int16_t>(cell.right - cell.left + 1);
}

// Steps 3 to 7 of DecideNarrowStrokeCell, after the inner rules passed.
int ZeroOverTwoCells(Stroke& s) {
  const LineResult& r = s.r();
  // Relies on the pair reading the inner rules left behind. The "0" is taken when the text starts
  // with a capital and the stroke begins more than five rows below the top of that first
  // character.
  if (s.n->gap <= 3 && Within(s.c.height, s.n->height, 2) && r.count > 0 &&
      IsUpperChar(static_cast<unsigned char>(r.text[0])) != 0 && s.c.top - r.box[0].top > 5 && s.cp() == '0' &&
      s.sp() < 60) {
    return s.OverPair('0', s.sp());
  }
  return 0;
}

// The next cell's top-gap pieces go into a scratch set: the current cell's
// own piece set stays as it was for the rules after this one.
int CapitalAtNextTopGapSplit(Stroke& s) {
  const CharCell& n = *s.n;
  // The next cell counts as unread when it has no character and a score above 100, or a poor "m",
  // which several touching glyphs can resemble.
  const bool unread = (s.c1() == 0 && s.s1() > 100) || (s.c1() == 'm' && s.s1() > 90);
  if (n.gap > 3 || n.width <= 25 || !unread) return 0;
  int first[kMaxPieces] = {}, last[kMaxPieces] = {};
  // last[0] ends the first piece and first[1] starts the second. The stroke is read together with
  // the first piece, and the remainder of the next cell on its own; both must be convincing before
  // anything changes.
  const int pieces = SplitAtTopGapPeaks(s.ctx, n.left, n.top, n.right, n.bottom, s.i + 1, first, last);
  if (pieces <= 1) return 0;
  const LineWorkState& w = s.w();
  const BoxReading v = ReadBox(s.ctx, s.i, s.i + 1, s.c.left, w.pair_top, last[0], w.pair_bottom);
  const BoxReading u = ReadBox(s.ctx, s.i + 1, s.i + 1, first[1], n.top, n.right, n.bottom);
  if (IsCapWithDistinctSmall(u.ch) != 0 && (IsCapWithDistinctSmall(v.ch) != 0 || v.ch == 'L') && v.score <= 55 &&
      u.score <= 35) {
    AppendLineChar(s.ctx, v.ch, s.c.left, w.pair_top, last[0], w.pair_bottom, v.score, s.i, s.i + 1);
    // The next cell keeps only its remainder, and the index stays on the stroke so that this
    // remainder is still to be processed.
    SetLeft(*s.n, first[1]);
    return 1;
  }
  return 0;
}

int TwoSmallLetters(Stroke& s) {
  const CharCell& n = *s.n;
  const CharCell* n2 = s.n2;
  const CharCell* n3 = s.n3;
  if (s.i + 2 >= s.ctx.count || n2 == nullptr || n3 == nullptr) return 0;
  // Three touching cells that may hold two small letters sharing the middle one. A clear gap has
  // to follow, so that the group is known to end with the third cell.
  if (n.gap != 0 || n2->gap != 0 || n.top - s.c.top <= 6 || !Within(n.top, n2->top, 1) || n3->gap <= 2 ||
      n2->width >= 9 || n3->width <= 11) {
    return 0;
  }
  const LineWorkState& w = s.w();
  // The shared middle cell is halved: with left = 20 and width = 12, m is 26, so the first letter
  // ends at 26 and the second starts at 27.
  const int m = n.left + n.width / 2;
  const BoxReading a = ReadBox(s.ctx, s.i, s.i + 1, s.c.left, w.pair_top, m, w.pair_bottom);
  const BoxReading b = ReadBox(s.ctx, s.i + 1, s.i + 2, m + 1, w.triple_top, n2->right, w.triple_bottom);
  if (IsSmallWithDistinctCap(a.ch) == 0 || IsSmallWithDistinctCap(b.ch) == 0 || a.score >= 20 || b.score >= 20) {
    return 0;
  }
  AppendLineChar(s.ctx, a.ch, s.c.left, w.pair_top, m, w.pair_bottom, a.score, s.i, s.i + 1);
  AppendLineChar(s.ctx, b.ch, m + 1, w.triple_top, n2->right, w.triple_bottom, b.score, s.i + 1, s.i + 2);
  s.ctx.index += 2;
  return 1;
}

int CapitalTAtNextBottomGapPeak(Stroke& s) {
  const CharCell& n = *s.n;
  // Applies only where neither the pair nor the next cell has given a character, and the next cell
  // is wide enough to hold the rest of a T and another letter.
  if (!(s.cp() == 0 || !s.pair_valid()) || n.gap > 1 || !(s.c1() == 0 || !s.look_valid()) || n.width <= 18) {
    return 0;
  }
  const int o = n.left + FirstBottomGapPeak(s.ctx, n.left, n.top, n.right, n.bottom, s.i + 1);
  // The cut has to fall inside the next cell and leave some columns on its right for the second
  // letter.
  if (!(n.left < o && o < n.right - 4)) return 0;
  const LineWorkState& w = s.w();
  const BoxReading a = ReadBox(s.ctx, s.i, s.i + 1, s.c.left, w.pair_top, o - 1, w.pair_bottom);
  const BoxReading b = ReadBox(s.ctx, s.i + 1, s.i + 1, o + 1, n.top, n.right, n.bottom);
  if (a.ch == 'T' && IsWideCapChar(b.ch) != 0 && b.ch != 'T' && a.score < 50 && b.score < 40) {
    // Column o was left out of both readings; it goes to the T, and the next cell goes on from o +
    // 1.
    AppendLineChar(s.ctx, 'T', s.c.left, w.pair_top, o, w.pair_bottom, a.score, s.i, s.i + 1);
    SetLeft(*s.n, o + 1);
    return 1;
  }
  return 0;
}

int CapitalHBesideBrace(Stroke& s) {
  const CharCell& c = s.c;
  const CharCell& n = *s.n;
  const LineWorkState& w = s.w();
  // The geometry has to suggest an H before the pair is read: a common foot, both tops near the
  // band's top, a width within three of the height, and a poor "{" for the next cell alone. A pair
  // already read is not tried again.
  if (s.c1() != '{' || s.s1() < 76 || n.gap > 4 || c.top > 2 || n.top > 2 || s.n2 == nullptr || s.n2->top < 7 ||
      w.pair_width > 21 || c.bottom != n.bottom || c.height <= 20 || !Within(w.pair_width, c.height, 3) ||
      s.pair_valid() || s.s0() < 46) {
    return 0;
  }
  // The order inside the condition matters: sp() belongs to this reading only after ReadPairBox
  // has run.
  if (s.ReadPairBox() == 'H' && s.sp() < 50) return s.OverPair('H', s.sp());
  return 0;
}

}  // namespace

// Either keeps the stroke as a character of its own or passes; it does not merge. The next cell is
// used without a null test, which holds because DecideNarrowStrokeCell turns away the last cell of
// the line.
int KeepStrokeByNextReading(LineContext& ctx, int ch, int last_ch) {
  Stroke s(ctx);
  const CharCell& c = s.c;
  const CharCell& n = *s.n;
  // Besides serving the tests here, this fills the lookahead that ReadStrokeWithNextCell later
  // uses without reading it, so this rule has to run before that one.
  const int c1 = ReadLookahead(ctx, s.i + 1);
  const int s1 = s.s1();
  const int len = s.text_len();
  // A digit from 2 to 9 settles the matter either way. Beside it a bracket is kept at any
  // distance, but "1" or "I" needs a gap of at least 3 and is otherwise passed on without the
  // tests below.
  if (InRange(c1, '2', '9') && s1 <= 44) {
    return ch == '(' || ch == ')' || n.gap >= 3 ? s.Keep(ch) : 0;
  }
  // The next cell closes a bracket seen earlier, at nearly the same height as the stroke, so the
  // stroke is a character inside the brackets.
  if (c1 == ')' && len > 1 && s.r().paren_seen != 0 && Within(c.top, s.r().paren_top, 1) && s1 < 30 && n.gap > 3) {
    return s.Keep(ch);
  }
  if (ch != 'I' && ch != '1') return 0;
  const CharCell* n2 = s.n2;
  if (IsOneOf(c1, ",-.") && s1 < 60 && len > 1 && n2 != nullptr && n2->width <= 4 && n2->height <= 4 &&
      n.right >= n2->left) {
    // Two small marks close together vertically could be parts of one glyph. With n.top = 20 and
    // n2->bottom = 10 the distance is 10, which is more than 5, so they are separate and the
    // stroke stands alone.
    const bool close = n.top - n2->bottom <= 5 && n2->top - n.bottom < 6;
    if (!close) return s.Keep(ch);
  }
  if (c1 != 0 && s1 == 0 && n.bottom >= c.top && n.height > 2 && n.gap > 2 && n.bottom < c.bottom) {
    return s.Keep(ch);
  }
  if (c1 == 'J') {
    if (s1 < 20 && s.s0() <= 40) return s.Keep(ch);
    // The length test has to come first, as it keeps the pointer from going before the start of
    // the text.
    const bool after_be = len >= 2 && StartsWithText(s.r().text + len - 2, "BE") != 0;
    if (after_be && n2 != nullptr && n2->prepass_char == 'I' && s1 < 50 && s.s0() <= 40) return s.Keep(ch);
  }
  if (c1 == ':' && s1 < 50 && n.gap >= 2) return s.Keep(ch);
  (void)last_ch;
  return 0;
}

// Tries groups of four cells first and then groups of three, comparing the merged width with the
// widths learned for the line. The wider group goes first so that a triple does not take part of a
// four-piece letter.
int MergeStrokeIntoWideCapital(LineContext& ctx, int ch, int last_ch) {
  Stroke s(ctx);
  const CharCell& c = s.c;
  const CharCell& n = *s.n;
  const CharCell* n2 = s.n2;
  const CharCell* n3 = s.n3;
  const CharCell* n4 = s.n4;
  if (s.i + 2 >= ctx.count || n2 == nullptr || n2->gap > 4 || n.gap > 3) return 0;
  const LineWorkState& w = s.w();
  const LineResult& r = s.r();
  const int tw = r.typical_width;
  const int s0 = s.s0();

  if (n3 != nullptr && n4 != nullptr && s0 > 55 && std::abs(w.quad_width - tw) < 3 && n2->gap <= 1 && n3->gap == 0) {
    const BoxReading x = s.ReadQuad();
    // The two inner cells must be slivers. If the last one is a sliver too, a score up to 74 is
    // enough; otherwise a clear gap must follow and the score must be under 40.
    if (n.width <= 2 && n2->width <= 2 && (x.ch == 'D' || x.ch == '0') &&
        ((n3->width <= 2 && x.score <= 74) || (n4->gap > 3 && x.score < 40))) {
      return s.OverQuad(x.ch, x.score);
    }
  }
  if (n3 != nullptr && n4 != nullptr && w.quad_width < 18 && n2->gap == 0 && n3->gap == 0 && n4->gap > 2 &&
      n.gap <= 2 && s.i == 0) {
    const BoxReading x = s.ReadQuad();
    if ((x.ch == 'F' || x.ch == 'E') && x.score < 60) return s.OverQuad(x.ch, x.score);
  }
  if (s0 > 55 && w.triple_width - tw < 5 && n2->gap == 0) {
    const BoxReading x = s.ReadTriple();
    // An "L" made from a stroke and two marks in separate rows is more likely a stroke followed by
    // a colon, so the stroke is kept.
    if (x.ch == 'L' && !VerticalOverlap(n, *n2)) return s.Keep(ch);
    if ((IsLetterChar(x.ch) != 0 && x.score <= 64) || (x.ch == 'F' && x.score < 70)) {
      return s.OverTriple(x.ch, x.score);
    }
  }
  // A tiny mark that ends above the top of the stroke, with a gap after it, is not part of a
  // three-cell letter.
  if (n.width <= 2 && n.bottom <= c.top - 2 && c.width <= 2 && n2->gap >= 2 && n.gap == 0) return 0;
  const int cw = r.capital_width;
  if ((std::abs(w.triple_width - cw) < 4 && n.gap < 2 && n2->gap == 0) ||
      (tw - 4 <= w.triple_width && w.triple_width < tw + 4)) {
    const BoxReading x = s.ReadTriple();
    // The merged box must be less than one and a half times as wide as it is high: at a height of
    // 20, widths up to 29 pass. "L" is left out here and has to meet the stricter test below.
    if (x.ch != 0 && x.ch != 'L' && x.score < 60 && 2 * w.triple_width < 3 * w.triple_height) {
      return s.OverTriple(x.ch, x.score);
    }
    if (x.ch == 'H' && Within(c.top, n2->top, 1) && Within(c.height, n2->height, 1) && n.height <= 2 && x.score <= 44) {
      return s.OverTriple('H', x.score);
    }
    if (IsCapWithDistinctSmall(x.ch) != 0 && x.score < 40) return s.OverTriple(x.ch, x.score);
    if (w.triple_width <= 14 && x.ch == 'E' && (x.score <= 84 || (x.score <= 91 && Touch(n, *n2)))) {
      return s.OverTriple('E', x.score);
    }
  }
  // What remains is the shape of an H: two strokes of equal top and height, and a bar of at most
  // two rows ending more than five rows above both feet.
  if (!Within(c.height, n2->height, 1) || w.triple_width > 27 || !Within(c.top, n2->top, 1) || n.height > 2 ||
      c.bottom - n.bottom <= 5 || n2->bottom - n.bottom <= 5) {
    return 0;
  }
  const BoxReading x = s.ReadTriple();
  if (x.ch != 'H') return 0;
  // The "H" reading alone is not trusted. It also needs all three parts touching, or an opening
  // bracket before it, or an "i" or "j" after it.
  const bool touching = n.gap == 0 && n2->gap == 0 && x.score < 45;
  const bool after_paren = n.gap <= 3 && last_ch == '(' && n2->gap == 0 && w.triple_width <= 21 && x.score <= 44;
  const bool before_small = n2->gap <= 3 && n.gap == 0 && n3 != nullptr &&
                            (n3->prepass_char == 'i' || n3->prepass_char == 'j') && x.score <= 44;
  return touching || after_paren || before_small ? s.OverTriple('H', x.score) : 0;
}

// Reads the pair once and then weighs it against the two separate readings. For "I" and "1" many
// tests that keep the stroke come before the merges, so a merge moved upwards would swallow
// strokes that are kept now.
int ReadStrokeWithNextCell(LineContext& ctx, int ch, int last_ch) {
  Stroke s(ctx);
  const CharCell& c = s.c;
  const CharCell& n = *s.n;
  const CharCell* n2 = s.n2;
  const CharCell* n3 = s.n3;
  const CharCell* prev = s.prev;
  const LineWorkState& w = s.w();
  const LineResult& r = s.r();
  const int pw = w.pair_width;
  const int cw = r.capital_width;
  if (pw > 32 || n.gap > 4) return 0;
  // This reading replaces the stored pair, so the scores below must be copied after it and not
  // before.
  const int cp = s.ReadPairBox();
  const int sp = s.sp(), s0 = s.s0(), c1 = s.c1(), s1 = s.s1();
  const int d = std::abs(pw - cw);
  const int len = s.text_len();
  const CharBox* last = LastBox(ctx);

  if (ch == 'I' || ch == '1') {
    // Two strokes side by side easily read as a "U". Their heights, their own scores and the text
    // before them decide whether they stay apart.
    if (IsOneOf(c1, "I1") && cp == 'U') {
      if (c.top <= 2 && n.top <= 2 && IsAscenderSmall(last_ch) != 0 && last != nullptr && last->top <= 2) {
        return s.Keep(ch);
      }
      if (s0 < 35 && s1 < 35 && (IsShortSmall(last_ch) != 0 || last_ch == '0') && last != nullptr &&
          last->top - c.top > 4) {
        return s.Keep(ch);
      }
      // With a digit before the stroke and another before that, a weak "U" with a visible gap is
      // taken for two strokes of a number.
      if (sp > 48 && n.gap > 1 && IsDigitChar(last_ch) != 0 && last_ch != '1' && len > 1 &&
          (InRange(s.t2(), '2', '7') || s.t2() == '9')) {
        return s.Keep(ch);
      }
    }
    if (s.cls1() == 135 && s1 < 50 && s0 < 5 && cw * 3 / 2 + 2 < pw && cw > 12 && sp > 35) return s.Keep(ch);
    if ((c1 == 'J' || c1 == ':') && cp == 'U') {
      if (sp > 35 && d > 3 && prev != nullptr && c.top - prev->top < 7) return s.Keep(ch);
      if (c1 == 'J' && n2 != nullptr && n2->prepass_char == 'I' && len == 2) {
        if (TextIsNoCase(r, "SE") && sp > 60) return s.Keep(ch);
        if (std::strncmp(r.text, "BE", 2) == 0 && sp > 49) return s.Keep(ch);
      }
    }
    if (c1 == '(' && s1 <= 35 && s0 < 45 && sp > 62) return s.Keep(ch);
    // The stroke alone scores better than the "H", so a clear gap with a difference in tops or a
    // small letter before it is enough to keep it.
    if (cp == 'H' && s0 < sp) {
      if (n.gap > 2 && std::abs(c.top - n.top) > 3 && s1 + 5 < sp) return s.Keep(ch);
      if (IsSmallWithDistinctCap(last_ch) != 0 && n.gap > 2 && n2 != nullptr && n2->gap >= 4 * n.gap &&
          prev != nullptr && prev->top - c.top > 4) {
        return s.Keep(ch);
      }
    }
    if (sp >= 26 && n.gap == 3 && s0 <= 4 && s1 <= 4 && n.top - c.top >= 4) return s.Keep(ch);
    // The next cell makes no sense alone, while the touching pair reads well as a capital.
    if (IsWideCapChar(cp) != 0 && s1 >= 100 && sp <= 34 && n.gap == 0) return s.OverPair(cp, sp);
    // A stroke followed by a low mark looks like an "L", so this reading needs support from
    // position, width or the text around it.
    if (cp == 'L') {
      if (s1 > 65 && sp < 25 && n.top - c.top > 12) {
        if (n.gap > 1 && n2 != nullptr && n2->left <= n.right) return 0;
        return s.OverPair('L', sp);
      }
      if (pw < r.digit_width && pw < 10 && c1 == '.' && s1 < 5) return s.Keep(ch);
      if (len > 2 && IsDigitChar(last_ch) != 0 && n2 != nullptr && n3 != nullptr &&
          IsDigitChar(n2->prepass_char) != 0 && IsDigitChar(n3->prepass_char) != 0) {
        return s.Keep(ch);
      }
      if (n.gap > 2 && n2 != nullptr && n2->left + 1 < n.right && c.bottom - n.bottom > 7) return s.Keep(ch);
      if (len > 4 && (EndsWithNoCase(r, "C0.,") || EndsWithNoCase(r, "C0..")) && n2 != nullptr &&
          n2->prepass_char == 'T') {
        return s.OverPair(cp, sp);
      }
    }
    if (c1 == ':' && Touch(c, n) && c.top - n.top > 2 && n.bottom - c.bottom > 2 && cp != 0 && last_ch == ':') {
      return s.OverPair(cp, sp);
    }
    if (pw < 10 && c1 == '.' && s1 < 5 && IsWideCapChar(cp) != 0 && s.i + 1 == ctx.count - 1 && sp <= 60) {
      return s.OverPair(cp, sp);
    }
    if ((c1 == '.' || c1 == '-') && c.top == n.top && n.height <= 3 && IsCapWithDistinctSmall(cp) != 0 && sp <= 30 &&
        pw <= 21) {
      return s.OverPair(cp, sp);
    }
    if (IsWideCapChar(cp) != 0 && sp <= 30 && n.gap <= 1) return s.OverPair(cp, sp);
  }

  // "H" and "L" are left out, because two strokes, or a stroke and a low mark, imitate them too
  // easily; each has its own tests.
  if (IsWideCapChar(cp) != 0 && cp != 'H' && cp != 'L' && sp <= 41 && n.gap <= 1) return s.OverPair(cp, sp);
  if (cp == 'H' && sp < 50 && Within(c.top, n.top, 1) && Within(c.height, n.height, 2)) {
    if (w.pair_top == 0) return 0;
    // The strokes align like those of an "H", but this is not enough. The next cell must read
    // poorly and be wider or the scores close, or the pair must stand apart from its neighbours.
    const bool wider_next = n.width - c.width >= 2 && s1 >= 61;
    const bool close_scores = s0 >= sp - 5 && s1 >= 61;
    const bool apart = s1 >= 50 && sp <= 39 && n.gap <= 1 && c.gap >= 5 && n2 != nullptr && n2->gap >= 5 &&
                       n3 != nullptr && n3->gap >= 5;
    if (wider_next || close_scores || apart) return s.OverPair('H', sp);
  }
  if (cp == 'E' && sp < 80 && n.gap <= 1) {
    // A cell over 15 rows high is too tall for a comma, dot or colon, so such a reading counts as
    // a failed one: 90 passes the test for more than 80 below.
    const int s1e = IsOneOf(c1, ",.:") && n.height > 15 ? 90 : s1;
    if (c1 == 0 || s1e > 80) return s.OverPair('E', sp);
  }
  if (IsDigitChar(cp) != 0 && cp != '1') {
    // The limit on the score depends on the layout: up to 50 at any gap allowed here, up to 74
    // when nearly touching, and up to 79 when the columns overlap and the next cell is unreadable
    // alone.
    if ((sp <= 74 && n.gap <= 1) || (sp < 80 && n.left < c.right && s1 > 90) || sp <= 50) return s.OverPair(cp, sp);
  }
  if (cp == 'T' && n.width <= 2 && n.height <= 2 && n.top == c.top) return s.OverPair('T', sp);
  if (cp == 'D') {
    // A next cell that reaches beyond the stroke both above and below and reads as ")" is a
    // bracket and not the bow of a "D".
    if ((n.gap > 3 && sp > 55) || (c.top - n.top > 3 && c.bottom < n.bottom && c1 == ')')) return s.Keep(ch);
    if ((n.gap <= 2 && sp < s1 - 5) || sp <= 45) return s.OverPair('D', sp);
  }
  // At least three shared columns show that the cells belong together, which allows a weaker score
  // for any wide capital.
  if (sp < 60 && IsWideCapChar(cp) != 0 && c.right - n.left + 1 > 2) return s.OverPair(cp, sp);
  if (s0 >= sp && n.width <= 2 && n.height <= 2 && n.gap < 2 && IsDigitChar(cp) != 0) return s.OverPair(cp, sp);
  if (cp == 'B' && sp < s0 - 10 && n.gap <= 1 && s1 >= sp) return s.OverPair('B', sp);
  if (cp == 'P' && sp < 65 && c.bottom - n.bottom > 6 && Within(c.top, n.top, 1) && IsWideCapChar(c1) == 0) {
    return s.OverPair('P', sp);
  }
  if (cp == 'C' && (c1 == ':' || c1 == ';') && n2 != nullptr && n2->gap >= 2 && n.gap <= 2 && n.top == w.pair_top) {
    return s.OverPair('C', sp);
  }
  return 0;
}

namespace {

// Step 5 of ReadStrokePairAsCapital: the pair reading taken when it is a
// capital that the next cell alone does not read as a letter.
int AppendCapitalPair(Stroke& s) {
  const int cp = s.cp(), c1 = s.c1();
  // A next cell that reads as a letter with a score under 80 blocks the merge, since it can stand
  // alone.
  if (IsUpperChar(cp) != 0 && s.sp() < 45 && !(IsLetterChar(c1) != 0 && s.s1() < 80)) return s.OverPair(cp, s.sp());
  return 0;
}

}  // namespace

int ReadStrokePairAsCapital(LineContext& ctx, int ch, int last_ch) {
  Stroke s(ctx);
  const CharCell& c = s.c;
  const CharCell& n = *s.n;
  const CharCell* n2 = s.n2;
  const LineWorkState& w = s.w();
  const LineResult& r = s.r();
  const int pw = w.pair_width, cw = r.capital_width, tw = r.typical_width, h = c.height;

  // The tolerance grows with the size: for pw = 60 the capital width may differ by up to 5, as 60
  // / 10 = 6 is excluded.
  if (n.gap == 0 && cw > 50 && std::abs(cw - pw) < pw / 10) {
    const int cp = s.ReadPairBox();
    if (IsWideCapChar(cp) != 0 && s.sp() < 30) return s.OverPair(cp, s.sp());
  }
  if (h > 20 && c.width <= 6 && n.height <= h / 6 && HasBlankRowInUpperPart(ctx, n.left, n.top, n.right, n.bottom)) {
    if (s.ReadPairBox() == 'F' && s.sp() <= 64) return s.OverPair('F', s.sp());
  }
  if (std::abs(pw - 2 * tw) <= 3 && s.s0() > 40 && n.gap <= 8) {
    if (s.ReadPairBox() == 'B' && s.sp() < 30) return s.OverPair('B', s.sp());
  }
  // Goes on when the pair is narrower than 18 columns or narrower than the typical width; a wider
  // one is left to other rules.
  if (pw >= 18 && pw >= tw) return 0;
  // The next cell has to be at least five rows shorter than the stroke: with h = 20 it may have up
  // to 15 rows.
  if (n.height + 4 >= h || n.gap > 3) return 0;
  const int cp = s.ReadPairBox();
  const int c1 = ReadLookahead(ctx, s.i + 1);
  // Any other character is settled by the general capital test. The rest of the method decides
  // between an "L" and a stroke followed by a mark.
  if (cp != 'L') return AppendCapitalPair(s);

  const int sp = s.sp(), s1 = s.s1(), s0 = s.s0();
  if (c1 == ':' && s1 < 45) return s.Keep(ch);
  if (!(c1 == ':' || c1 == 0 || c1 == ',' || c1 == '.')) return AppendCapitalPair(s);
  const int len = r.count;
  // A long text that reads as a small-letter word after its first character, with another small
  // letter following, speaks against a capital "L" in the middle.
  if (len > 10 && IsSmallWordText(r.text + 1, len - 1) != 0 && n2 != nullptr && IsLowerChar(n2->prepass_char) != 0 &&
      n2->top - w.pair_top > 3) {
    return s.Keep(ch);
  }
  if (sp > 25 && (cw - 3 >= pw || pw < r.pair_merge_width || pw <= 2 || w.pair_height >= 2 * pw)) return s.Keep(ch);
  if (s.i > 1 && n.gap > 2 && c1 == '.' && s1 < 20 && s0 < 25 && sp > 30 && s.prev != nullptr && s.prev->gap > 1 &&
      n2 != nullptr && n2->gap > 1) {
    return s.Keep(ch);
  }
  // Without a third cell there is nothing to compare the mark with, so the cell is passed on
  // undecided.
  if (n2 == nullptr) return 0;
  // A tiny third cell that shares no row with the mark skips this block and reaches the last line:
  // the two marks lie one above the other like a colon, so the stroke is kept.
  if (n2->width > 4 || n2->height > 4 || VerticalOverlap(*n2, n)) {
    if ((n2->gap < n.gap && sp > 40 && n2->gap == 0) || (n.gap > 1 && n2->left < n.right)) return s.Keep(ch);
    if (VerticalOverlap(c, n)) {
      if (ch == '1' && InRange(last_ch, '2', '9')) return s.Keep(ch);
      return AppendCapitalPair(s);
    }
    return s.Keep(ch);
  }
  return s.Keep(ch);
}

// The order is part of the logic: the first rule fills the lookahead, and each later one sees only
// the strokes that the earlier ones passed.
const NarrowStrokeRule kNarrowStrokeRules[kNarrowStrokeRuleCount] = {
    {.name = "KeepStrokeByNextReading", .run = KeepStrokeByNextReading},
    {.name = "MergeStrokeIntoWideCapital", .run = MergeStrokeIntoWideCapital},
    {.name = "ReadStrokeWithNextCell", .run = ReadStrokeWithNextCell},
    {.name = "ReadStrokePairAsCapital", .run = ReadStrokePairAsCapital},
};

int DecideNarrowStrokeCell(LineContext& ctx, int ch) {
  // The tests on the index and on the character have to stay here, as the rules and steps below
  // use the next cell without checking that it exists.
  if (!IsOneOf(ch, "()1I") || ctx.index >= ctx.count - 1 || CurrentCell(ctx).width > 20) return 0;
  const int last_ch = LastChar(ctx);
  for (const NarrowStrokeRule& rule : kNarrowStrokeRules) {
    if (rule.run(ctx, ch, last_ch) != 0) return 1;
  }
  // Built after the rules have passed, so the steps see the pair and lookahead readings these left
  // in the result; several steps test them instead of reading again.
  Stroke s(ctx);
  using Step = int (*)(Stroke&);
  static constexpr Step kOwnSteps[] = {ZeroOverTwoCells, CapitalAtNextTopGapSplit, TwoSmallLetters,
                                       CapitalTAtNextBottomGapPeak, CapitalHBesideBrace};
  for (const Step step : kOwnSteps) {
    if (step(s) != 0) return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
