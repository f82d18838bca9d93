// Rules of the Latin path: a cell the pre-pass read as a Latin mark is read
// with its neighbours as one character (often a hanzi whose stroke looked
// like "1", "|" or "n"), dropped as a speck, or kept as the pre-pass read it.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

bool IsWideCap(int ch) { return IsWideCapChar(ch) != 0; }

// A span reading that exists for the current cell; an unread span fails
// every test on its score or class.
const SpanResult* ReadOf(const SpanRecord* span) {
  return span != nullptr && span->result.valid != 0 ? &span->result : nullptr;
}

// Class 8847 is left out, so a pair read as that class does not pass as a digit.
bool IsDigitClassExceptOne(int cls) { return cls == 8846 || (cls >= 8848 && cls <= 8855); }

// The range test has to come first: the cast to char would keep only the low byte of a two-byte
// code, which could then match an ASCII mark by chance.
bool OneOf(int ch, std::string_view set) { return ch > 0 && ch < 0x80 && set.find(static_cast<char>(ch)) != set.npos; }

// The pair reading of cells i..i+1, read now unless it exists.
const SpanResult* ReadPair(FieldContext& ctx, const SpanMeasures** measures) {
  // `measures` is written whenever the span exists, even if its reading is invalid, so a non-null
  // result guarantees that it is set.
  const SpanRecord* pair = ReadSpan(ctx, 1);
  if (pair == nullptr) return nullptr;
  *measures = &pair->measures;
  return ReadOf(pair);
}

}  // namespace

// Returns 0 to pass the cell on. Cells i + 1 and i + 2 are used without a count check, so the
// array must reach that far past the current cell.
int MergeSmallLatinCellWithNext(FieldContext& ctx) {
  const int i = ctx.index;
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& c1 = ctx.cells[i + 1];
  const int ch0 = c.prepass_char;
  const int ch1 = c1.prepass_char;
  const int g1 = c1.gap;
  const int lw = ctx.state->last_width;
  const SpanMeasures* pm = nullptr;
  // Requires an overlap of at least 2 columns: with c.right = 40 the next cell has to start at 38
  // or before.
  if (c1.left < c.right - 1 && c.width <= 6 && c.height <= 8) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr && IsDigitClassExceptOne(p->cls[0]) && p->norm_score <= 75) return AppendSpan(ctx, 1, *p);
  }
  // A thin mark with a gap of at most 1 can be the left part of a digit or bracket. The digit
  // limit is tighter than above, 50 against 75, because closeness is weaker evidence than overlap.
  if (g1 <= 1 && OneOf(ch0, "(1<Il|")) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr) {
      const int pc = p->cls[0];
      const int ps = p->norm_score;
      if ((IsDigitClassExceptOne(pc) && ps <= 50) || (pc == 8838 && ps <= 50) ||
          (pc == 8929 && ps < 70 && OneOf(ch1, "(<"))) {
        return AppendSpan(ctx, 1, *p);
      }
    }
  }
  // From here on the pair's measures are consulted first, and a reading is asked for only if the
  // sizes are plausible.
  const SpanRecord* pair = SpanAt(ctx, 1);
  if (pair == nullptr) return 0;
  const int pair_dl = pair->measures.last_width_diff;
  // A bracket, colon or equals sign with a clearly wider gap after it than before it stays out of
  // this merge. After a gap of 4 the next must be at least 8, after a gap of 1 at least 6. Testing
  // i > 0 first protects the access to cells[i - 1].
  const bool spaced_mark = i > 0 && OneOf(ch0, "(:=") && g1 >= 2 * ctx.cells[i - 1].gap && g1 > 5;
  // The first cell must be less than half as wide as the next and shorter than it. lw / 5
  // truncates, so lw = 24 allows a width difference up to 3.
  if (2 * c.width < c1.width && c.height < c1.height && pair_dl < lw / 5 && !spaced_mark) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr) {
      const int pc = p->cls[0];
      const int ps = p->norm_score;
      if (ch0 == ':' && g1 > 2 && ps > 70) return 0;
      // The first three candidates count, not just the best one, so the width, the score and the
      // gap after the pair have to agree as well.
      const bool has_dian = p->cls[0] == 540 || p->cls[1] == 540 || p->cls[2] == 540;  // "电"
      if ((ps <= 71 && IsHanziClass(pc)) || (pc == 1049 && pm->width == lw) ||
          (pair_dl <= 1 && ps < 80 && ctx.cells[i + 2].gap > 10 && has_dian)) {
        return AppendSpan(ctx, 1, *p);
      }
    }
  }
  if ((ch0 == '0' || ch0 == 'n') && g1 <= 3 && ch1 == 0 && pair_dl < 5) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr && p->norm_score <= 50 && IsHanziClass(p->cls[0])) return AppendSpan(ctx, 1, *p);
  }
  return 0;
}

// Cases where the mark should stand are settled first, and only then is the pair tried under
// several conditions of shape. Reading the pair earlier could turn a real digit or capital into
// part of a hanzi.
int ResolveConfusableLatinCell(FieldContext& ctx) {
  const int i = ctx.index;
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& c1 = ctx.cells[i + 1];
  const CharCell& c2 = ctx.cells[i + 2];
  const int ch0 = c.prepass_char;
  const int ch1 = c1.prepass_char;
  const int ch2 = c2.prepass_char;
  const int g1 = c1.gap;
  const int g2 = c2.gap;
  const int lw = ctx.state->last_width;
  const bool stroke = OneOf(ch0, "1Il|");
  // A stroke stands as a mark if a digit from 2 to 9 follows at a gap over 2, or if the next two
  // cells are both capitals accepted by the predicate.
  if (stroke && ((ch1 >= '2' && ch1 <= '9' && g1 > 2) ||
                 (IsCapWithDistinctSmall(ch1) != 0 && IsCapWithDistinctSmall(ch2) != 0))) {
    return KeepPrePassMark(ctx);
  }
  if (ch0 >= '2' && ch0 <= '8' && ch1 >= '2' && ch1 <= '9' && g1 > 1) {
    const FieldCell* last = LastOutput(ctx);
    const CharCell* prev = FieldCellAt(ctx, i - 1);
    if (last != nullptr && prev != nullptr && last->cls[0] < 3755 && last->score[0] < 240 &&
        prev->bottom - last->bottom > 4) {
      return KeepPrePassMark(ctx);
    }
  }
  if (ch0 == 'J' && IsWideCap(ch1) && ch1 != 'L' && (IsUpperChar(ch1) != 0 || IsCapLikeSmall(ch1) != 0) && g1 > 1) {
    return KeepPrePassMark(ctx);
  }
  if (!InLatinList(kLatinListL14, ch0)) return 0;
  const SpanRecord* pair = SpanAt(ctx, 1);
  if (pair == nullptr) return 0;
  const SpanMeasures& m = pair->measures;
  const int squareness = std::abs(m.width - m.height);
  const SpanMeasures* pm = nullptr;
  // One sign of fit is enough to try a reading: a width near the last one, a height that tolerates
  // the difference (60 high allows 6), a width near the estimate, or a nearly square box.
  if (m.last_width_diff < 5 || m.height / 10 >= m.last_width_diff || m.estimate_diff < 4 || squareness < 3) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr) {
      const int pc = p->cls[0];
      const int ps = p->norm_score;
      if (OneOf(ch0, "14Il|")) {
        if (pc == 210 && ps > 40 && ((OneOf(ch1, "-.") && g1 > 4) || (g1 > 10 && g2 < 2))) {
          return KeepPrePassMark(ctx);  // a stroke and a dot, not "卜"
        }
        if (pc == 110 && ps > 70 && ch1 == '2' && g1 > 1) return KeepPrePassMark(ctx);
      }
      const auto one_of = [pc](std::initializer_list<int> classes) {
        return std::find(classes.begin(), classes.end(), pc) != classes.end();
      };
      // The score limit rises with the other evidence: 60 for classes up to 8830, 65 if the pair
      // is nearly square, below 80 for six listed classes, and up to 105 for four that also need
      // an unmarked next cell.
      if ((ps <= 60 && pc <= 8830) || (ps <= 65 && pc < 3755 && squareness < 3) ||
          (ps < 80 && one_of({110, 609, 886, 1822, 2770, 3532})) || (ps <= 75 && pc == 3290 && ch1 == 0) ||
          (ps <= 105 && ch1 == 0 && one_of({1048, 2249, 2449, 2961}))) {
        return AppendSpan(ctx, 1, *p);
      }
    }
  }
  // A second chance by squareness, open also to pairs that the block above did not read. The marks
  // to keep are tested before the append, or such a pair could be merged on its score alone.
  if (squareness < 5 || (squareness == 5 && g1 <= 1)) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr) {
      if (p->cls[0] == 210 && ((g1 > 5 && g2 == 0) || (g1 > 9 && (g2 < 3 || c1.width + c1.height < 5)))) {
        return KeepPrePassMark(ctx);
      }
      if (stroke && ch1 == 'B') return KeepPrePassMark(ctx);
      if (p->norm_score <= 60 && (p->cls[0] < kLatinClassBase || p->cls[0] > 9197)) return AppendSpan(ctx, 1, *p);
    }
  }
  // The third cell serves as a yardstick for character width, so the count test makes sure that it
  // belongs to the field.
  if (i + 2 < ctx.count && std::abs(m.width - c2.width) <= 4) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr) {
      if (p->cls[0] == 210 && g1 > 5 && g2 == 0) return KeepPrePassMark(ctx);
      // Class 110 gets the looser limit of 90 only if the first cell is tall for the pair's width:
      // a pair 12 wide needs a height of at least 22.
      if ((p->norm_score <= 55 && p->cls[0] < 3755) ||
          (p->cls[0] == 110 && p->norm_score < 90 && c.height + 2 >= 2 * m.width && (ch1 == 0 || ch1 == '['))) {
        return AppendSpan(ctx, 1, *p);
      }
    }
  }
  if ((ch0 == 'f' || ch0 == 'r') && g1 == 0 && m.width < lw && (m.width < c2.width || m.width < 20)) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr && p->cls[0] == 3716 && p->norm_score <= 60) return AppendSpan(ctx, 1, *p);  // "子"
  }
  if (ch0 == 'E' && m.width < lw && m.width < c2.width) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr && p->cls[0] == 3290 && p->norm_score <= 40) return AppendSpan(ctx, 1, *p);  // "印"
  }
  // A short, thin first cell, at least 11 lower than its neighbour, is tried as the small part of
  // this one hanzi only.
  if (g1 <= 1 && c.height + 10 < c1.height && m.width < lw && c.width <= 7) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr && p->cls[0] == 540 && p->norm_score <= 75) return AppendSpan(ctx, 1, *p);  // "电"
  }
  return 0;
}

int ResolveStrokeCell(FieldContext& ctx) {
  const int i = ctx.index;
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& c1 = ctx.cells[i + 1];
  const int ch0 = c.prepass_char;
  // A thin mark followed by a flat cell, such as one 14 wide and 4 high, is kept, so a dash after
  // it is not read as part of the same character.
  if (OneOf(ch0, "()1Il|") && 2 * c1.height < c1.width && c1.height < 6) return KeepPrePassMark(ctx);
  const SpanRecord* pair = SpanAt(ctx, 1);
  if (pair == nullptr) return 0;
  const SpanMeasures& m = pair->measures;
  const SpanMeasures* pm = nullptr;
  constexpr int16_t kIdeographicComma = GbkCharCode(0xA1, 0xA2);  // "、"
  // The height limits together imply a tall stroke: a comma at least 13 high that stays under a
  // third of the stroke puts the stroke at 40 or more.
  if (ch0 == '|' && c1.gap <= 1 && 3 * c1.height < c.height && c1.height > 12 && m.width >= 21 && m.width <= 39 &&
      c1.prepass_char == kIdeographicComma) {
    const SpanResult* p = ReadPair(ctx, &pm);
    if (p != nullptr && p->cls[0] == 210 && p->norm_score <= 50) return AppendSpan(ctx, 1, *p);  // "卜"
  }
  if (ch0 != 'n') return 0;
  // Sizes are checked before the pair is read: it must stay below 1.4 last widths, and a next cell
  // with an area under 7 is too small to be the other half.
  if (m.width * 10 >= ctx.state->last_width * 14 || c1.width * c1.height < 7) return 0;
  const SpanResult* p = ReadPair(ctx, &pm);
  if (p == nullptr) return 0;
  const int pc = p->cls[0];
  const int ps = p->norm_score;
  if (((pc == 8907 || pc == 1023) && ps <= 50) || (ps <= 60 && m.last_width_diff <= 1 && pc < 3755)) {
    return AppendSpan(ctx, 1, *p);
  }
  return 0;
}

int DecideLatinCellDefault(FieldContext& ctx) {
  // Apart from the early 'T' pair, spans are tried from five cells down to two, because a shorter
  // match would use up cells of a longer character. What no span claims is dropped or keeps its
  // mark; a bare return of 1 is the drop, since nothing is stored.
  const int i = ctx.index;
  const CharCell& c = CurrentFieldCell(ctx);
  const auto ch = [&](int k) { return static_cast<int>(ctx.cells[i + k].prepass_char); };
  const auto gap = [&](int k) { return static_cast<int>(ctx.cells[i + k].gap); };
  const auto exists = [&](int k) { return i + k < ctx.count; };
  const int w = c.width;
  const int h = c.height;
  const int lw = ctx.state->last_width;
  if (IsWideCap(ch(0)) && IsWideCap(ch(1))) return KeepPrePassMark(ctx);

  const FieldCell* last = LastOutput(ctx);
  // Drops a low cell that starts more than 1 below the last hanzi: with the hanzi ending at 40,
  // one that starts at 42 goes.
  if (last != nullptr && last->cls[0] < 3755 && h < 8 && c.top - last->bottom > 1) return 1;
  if (ch(0) == 'r' && w <= 2 && h < 6) return 1;

  if (ch(0) == 'T' && exists(1)) {
    const SpanRecord* pair = ReadSpan(ctx, 1);
    const SpanResult* p = ReadOf(pair);
    if (p != nullptr && p->cls[0] < kLatinClassBase && p->norm_score < 72 && pair->measures.last_width_diff <= 3 &&
        ch(1) == 0) {
      return AppendSpan(ctx, 1, *p);
    }
  }
  if (exists(4)) {
    const SpanRecord* five = ReadSpan(ctx, 4);
    const SpanResult* f5 = ReadOf(five);
    // SpanAt is only a lookup here, so the four-cell result takes part if it has already been
    // read; without it known_word is false. The shorter spans in the next two blocks are fetched
    // in the same way.
    const SpanResult* q4 = ReadOf(SpanAt(ctx, 3));
    if (f5 != nullptr) {
      const SpanMeasures& m = five->measures;
      const int g5 = ctx.cells[i + 5].gap;  // a copy after the last cell at most
      const bool known_word = (f5->cls[0] == 1049 || f5->cls[0] == 2096) && ch(4) != ':' && q4 != nullptr &&
                              q4->cls[0] != f5->cls[0] && m.last_width_diff <= 2 && q4->norm_score > 90;
      // The space behind the five cells must be about a character wide or more: for a width of 24,
      // from 22 to 79.
      const bool fits = m.last_width_diff < 2 && m.width > 20 && g5 >= m.width - 2 && g5 <= 79 && f5->norm_score < 85;
      if (known_word || fits) return AppendSpan(ctx, 4, *f5);
    }
  }
  if (exists(3)) {
    const SpanRecord* four = ReadSpan(ctx, 3);
    const SpanResult* q4 = ReadOf(four);
    const SpanResult* t = ReadOf(SpanAt(ctx, 2));
    // Four cells win here only where the triple is plainly bad: it must score over 110 while the
    // four stay under 110.
    if (q4 != nullptr && q4->cls[0] == 1049 && ch(3) != ':' && four->measures.last_width_diff <= 5 && t != nullptr &&
        t->norm_score > 110 && q4->norm_score < 110) {
      return AppendSpan(ctx, 3, *q4);
    }
  }
  if (exists(2)) {
    const SpanRecord* triple = ReadSpan(ctx, 2);
    const SpanResult* t = ReadOf(triple);
    const SpanResult* p = ReadOf(SpanAt(ctx, 1));
    if (t != nullptr) {
      const int dl = triple->measures.last_width_diff;
      const CharCell& c1 = ctx.cells[i + 1];
      const CharCell& c2 = ctx.cells[i + 2];
      const int ts = t->norm_score;
      const int tc = t->cls[0];
      // One alternative is enough. The second has no score or class limit: it relies on the first
      // two cells overlapping by more than 2, the second reaching the third, and a total width
      // within 3 of the last one.
      if ((tc == 1049 && ch(2) != ':' && dl <= 5 && p != nullptr && ts < p->norm_score) ||
          (dl <= 3 && c.right - c1.left > 2 && c1.right >= c2.left) || (dl <= 4 && ts < 100 && tc == 1298) ||
          (dl <= 1 && ts < 80 && IsHanziClass(tc) && ch(0) != 'a') ||
          (dl <= 1 && gap(3) >= 2 * gap(2) && ts <= 104 && !IsWideCap(ch(0)) && gap(2) <= 2 && tc <= 8902 &&
           ch(0) != '(') ||
          (tc == 8926 && ts <= 40)) {
        return AppendSpan(ctx, 2, *t);
      }
    }
  }
  if (exists(1)) {
    const SpanRecord* pair = ReadSpan(ctx, 1);
    const SpanResult* p = ReadOf(pair);
    if (p != nullptr) {
      const int dl = pair->measures.last_width_diff;
      const CharCell& c1 = ctx.cells[i + 1];
      const int ps = p->norm_score;
      const int pc = p->cls[0];
      if (dl <= 3 && gap(1) == 0 && pc >= 8832 && pc <= 8910 && ps <= 30) return AppendSpan(ctx, 1, *p);
      if (IsDigitClassExceptOne(pc) && ps <= 50) return AppendSpan(ctx, 1, *p);
      // a, b and d each list reasons against the pair, which is appended as soon as one list comes
      // up empty. For dl = 2, c1.left = 30, c.right = 32, ps = 70 and pc = 900, a is false and the
      // pair is taken.
      const bool a = dl > 4 || c1.left >= c.right || ps >= 100 || (pc > 3754 && pc != 8900);
      const bool b = dl > 4 || c1.left > c.right || gap(2) <= 50 || ps >= 100 || pc > 3754;
      // d looks at neither score nor width: overlapping cells that end the field are joined for
      // any class up to 6762.
      const bool d = c1.left >= c.right || i + 1 != ctx.count - 1 || pc > 6762;
      if (!(a && b && d)) return AppendSpan(ctx, 1, *p);
      if (i == 0 && pc == 1370 && ps < 90 && dl <= 2) return AppendSpan(ctx, 1, *p);
    }
  }
  if (last != nullptr) {
    // Rows grow downward, so a positive difference means that the mark ends above the bottom of
    // the last output. The second flag asks for a larger distance but accepts any class, provided
    // the output is over 40 wide and 30 high.
    const bool far_below_hanzi = last->cls[0] < kLatinClassBase && last->bottom - c.bottom > 15;
    const bool below_large = last->bottom - c.bottom > 20 && last->width > 40 && last->height > 30;
    if (ch(0) == ':' && (far_below_hanzi || below_large)) return 1;
    if (ch(0) == '!' && below_large) return 1;
    // The next cell's width hints whether the run of hanzi goes on. With lw = 26 a next cell of 24
    // is near enough to drop a flat speck, while one of 20 also needs gaps over 8 on both sides of
    // the speck.
    const int next_diff = std::abs(ctx.cells[i + 1].width - lw);
    if (last->cls[0] < kLatinClassBase && last->score[0] < 200 && w <= 4 && h <= 1 && lw > 20 &&
        (next_diff < 4 || (next_diff <= 8 && gap(1) > 8 && gap(0) > 8))) {
      return 1;
    }
  }
  return KeepPrePassMark(ctx);
}

}  // namespace mirrit::travel
