/*
 * Turns one box of labelled pixels into a character and a ranked candidate list.
 * ClassifyCellInContext tightens the box, samples it into a glyph and takes raw candidates from
 * the class cache or the classifier; the group rules, the main-part retry, the position
 * preferences and CharacterOfReading then revise them in that order. Slot 0 of the list is the
 * current reading, and a lower score is a better one. The line result steers the later steps
 * through its mode, character count and capital rows, and gets the digit width back.
 */
#include "recognition/travel/decision/cell_classification.h"

#include <algorithm>
#include <cstring>

#include "recognition/shared/numeric_helpers.h"
#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_glyph_sampling.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/class_cache.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/main_part_reclassification.h"
#include "recognition/travel/decision/rules/class_group_rules.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
using shared::RoundToInt;

namespace {

// The sampler fills a square of kSampledGlyphSide into buffers sized by kGlyphSide, and the step
// of 1/61 in NormaliseCellGlyph fits only 62 samples, so a change of either has to stop the build.
static_assert(kGlyphSamples == 62 && kGlyphSide == kSampledGlyphSide);
constexpr int kMaxTightWidth = 130;
constexpr int kMaxTightHeight = 150;
constexpr int kMaxWidthInLowBand = 105;
constexpr int kLowBandHeight = 75;
// Lower cells, such as dots and dashes, keep their reading on lines of mode 1 and 2.
constexpr int kCodeLineMinHeight = 15;
constexpr int kScoreDivisor = 5;
// The best score up to which AppendLineChar lets a capital set the line's
// capital statistics.
constexpr int kTrustedScore = 55;

// Labels are counted from 0 but stored from 1: first = last = 4 accepts only pixels of value 5.
bool Holds(int value, int first, int last) { return value >= first + 1 && value <= last + 1; }

int Char(int cls) { return LatinClassChar(cls); }

// Candidate scans of the code-line position preferences: each answers the
// class the best class becomes for candidate k, or -1 when k does not match.
int CapitalScan(int cls) {
  const int ch = Char(cls);
  // Look-alikes of a capital answer a fixed class instead of -1, so a digit ranked first settles
  // the position before a lower-ranked capital is looked at.
  if (ch == '1' || ch == 'l' || ch == '|') return 40;
  if (ch == '0' || ch == 'o' || cls == 142) return 46;
  if (ch == '<') return 27;
  return IsUpperChar(ch) ? cls : -1;
}

int DigitScan(int cls) {
  const int ch = Char(cls);
  if (ch == 'l' || ch == 'I' || ch == '|') return 16;
  if (ch == 'O' || ch == 'o' || cls == 142) return 15;
  if (ch == '<') return 27;
  return IsDigitChar(ch) ? cls : -1;
}

int CodeScan(int cls) {
  const int ch = Char(cls);
  return IsUpperChar(ch) || ch == '<' || IsDigitChar(ch) ? cls : -1;
}

// Accepts fewer look-alikes than DigitScan: "l", "o" and "<" are passed over, while "Z" counts as
// a digit only here.
int PlainDigitScan(int cls) {
  const int ch = Char(cls);
  if (IsDigitChar(ch)) return cls;
  if (ch == 'O') return 15;
  if (ch == 'I') return 16;
  if (ch == 'Z') return 17;
  return -1;
}

// The first candidate in rank order that matches wins. Only the best class is replaced: its score
// stays that of the old best, and the lower ranks stay as they are. Without a match the list is
// unchanged, so a preference cannot reject a cell.
void RunScan(CandidateList* list, int (*scan)(int)) {
  for (int k = 0; k < kCandidateCount; ++k) {
    const int becomes = scan(list->cls[k]);
    if (becomes >= 0) {
      list->cls[0] = static_cast<int16_t>(becomes);
      return;
    }
  }
}

// The document number after its first two characters: mostly digits, but
// several states put letters anywhere in it. A letter read best stays unless
// a digit candidate scores within kCloseDigitScore of it; "O" and "I" are
// left to the code-line finish and the check digit.
constexpr int kCloseDigitScore = 12;

void PreferCloseDigit(CandidateList* list) {
  const int best = Char(list->cls[0]);
  if (!IsUpperChar(best)) {
    RunScan(list, DigitScan);
    return;
  }
  for (int k = 1; k < kCandidateCount; ++k) {
    // The search ends at the first candidate too far behind, which counts on scores rising with
    // rank. With a best score of 20, a digit at 32 is taken and one at 33 is not.
    if (list->score[k] - list->score[0] > kCloseDigitScore) return;
    if (IsDigitChar(Char(list->cls[k]))) {
      list->cls[0] = list->cls[k];
      return;
    }
  }
}

// Which preference a mode-2 line applies at a position of its code line.
void ApplyCodeLinePosition(CandidateList* list, int position) {
  if (position == 20) {
    const int ch = Char(list->cls[0]);
    // Only "F" and "<" keep their reading at this position. Anything else is forced to class 44,
    // and the score of 30 keeps it below the reject limit whatever the classifier gave.
    if (ch != 'F' && ch != '<') {
      list->cls[0] = 44;
      list->score[0] = 30;
    }
    return;
  }
  if (position >= 10 && position <= 12) {
    RunScan(list, CapitalScan);
  } else if (position >= 2 && position <= 5) {
    PreferCloseDigit(list);
  } else if (position == 9 || (position >= 13 && position <= 19) ||
             (position >= 21 && position <= 27)) {
    RunScan(list, DigitScan);
  } else {
    // Positions 0, 1, 6 to 8 and from 28 on may hold a capital, a digit or "<", so look-alikes are
    // not converted here.
    RunScan(list, CodeScan);
  }
}

void ApplyPositionPreferences(const LineContext& ctx, CandidateList* list, int h) {
  const RecogFlags& flags = EngineFlags();
  const LineResult& r = *ctx.result;
  if (r.line_mode == 1 && h >= kCodeLineMinHeight && flags.MixedCaseFlag == 0) {
    RunScan(list, CapitalScan);
  } else if (r.line_mode == 2 && h >= kCodeLineMinHeight) {
    // The number of characters appended so far is the position, counted from 0. A cell dropped or
    // split earlier in the line therefore shifts the preference used for later ones.
    ApplyCodeLinePosition(list, r.count);
  } else if (r.line_mode == 0 && flags.DigitFieldFlag != 0 && r.count <= 16) {
    RunScan(list, PlainDigitScan);
  }
}

// Decides by class how bad a score has to be before the main part is read again. A score of 70
// sends class 5 back but not class 0, which needs 75; class 111 goes back at any score. Class 79
// at 65 goes back only if the box as given ends at least 8 rows below the line's capitals.
bool NeedsMainPartRetry(const LineContext& ctx, const CandidateList& list, int given_bottom) {
  const int c = list.cls[0];
  const int s = list.score[0];
  if (s > 80 || c == 111) return true;
  if ((c == 5 || c == 21 || c == 64 || c == 78 || c == 83) && s >= 70) return true;
  if (s >= 75 && (c == 0 || c == 39 || c == 41 || c == 47 || c == 70 || c == 71 || c == 80 || c == 81)) {
    return true;
  }
  if (c == 156 && s > 65) return true;
  if ((c == 31 || c == 84) && s > 55) return true;
  return c == 79 && s > 60 && given_bottom - ctx.result->capital_bottom >= 8;
}

// Works on the final list and answers a character that may differ from the best class, which is
// not updated to match. Callers that need the character must use the return value; the score in
// the list may change too.
int CharacterOfReading(LineContext& ctx, CandidateList* list, int w, int h, int given_top) {
  LineResult& r = *ctx.result;
  int ch = Char(list->cls[0]);
  if (ch == '.') {
    // A flat stroke becomes a dash and then meets the dash test below: 12 wide and 3 high ends as
    // "-" with score 0. A box over 20 both ways is too large for a dot and reads as no character.
    if (w > 8 && h <= 4) {
      ch = '-';
    } else if (w > 20 && h > 20) {
      ch = 0;
    }
  }
  // A perfect score for an "i" under 4 rows high is not believed; 90 marks it doubtful but still
  // within the reject limit.
  if (ch == 'i' && h < 4 && list->score[0] == 0) list->score[0] = 90;
  // Only well-read digits and "O" set the line's digit width. "1" and "5" do not count, and "O"
  // must score below 40 where a digit needs below 45.
  if ((IsDigitChar(ch) && ch != '1' && ch != '5' && list->score[0] < 45) ||
      ((ch == 'o' || ch == 'O') && list->score[0] < 40)) {
    r.digit_width = w;
  }
  if (ch == '-') {
    // Long flat marks are dashes beyond doubt: 19 by 5 passes because 20 >= 4 * 5. A mark under 4
    // both ways and taller than wide, such as 2 by 3, becomes a dot.
    if ((w >= 10 && h <= 3) || (w + 1 >= 4 * h && h <= 6)) {
      list->score[0] = 0;
    } else if (w < 4 && h < 4 && h > w) {
      ch = '.';
    }
  }
  // A "(" that starts more than 6 rows below the capitals' top is too low for a bracket, so a
  // runner-up of class 83 or 81 supplies the character. A second place of class 7 is skipped to
  // look at the third.
  if (ch == '(' && given_top - r.capital_top > 6 && r.capital_top > 0) {
    if (list->cls[1] == 7 && (list->cls[2] == 83 || list->cls[2] == 81)) {
      ch = Char(list->cls[2]);
    } else if (list->cls[1] == 83 || list->cls[1] == 81) {
      ch = Char(list->cls[1]);
    }
  }
  return ch;
}

}  // namespace

void ReduceRawCandidates(const int16_t* classes, const int16_t* scores, CandidateList* list) {
  *list = CandidateList{};
  for (int k = 0; k < kCandidateCount; ++k) {
    list->cls[k] = static_cast<int16_t>(classes[k] - kLatinClassBase);
    // The division drops the remainder: a raw 404 becomes 80 and stays within the retry limit of
    // 80, while 405 becomes 81 and exceeds it.
    list->score[k] = static_cast<int16_t>(scores[k] / kScoreDivisor);
  }
}

int ClassifyGlyphRaw(const LineContext& ctx, uint8_t* glyph, int first, int last, int left, int top, int right,
                     int bottom, int width, int height, int16_t* classes, int16_t* scores) {
  const LatinGlyphRequest request = {.pixels = ctx.band,
                                     .stride = ctx.width,
                                     .first = first,
                                     .last = last,
                                     .left = left,
                                     .top = top,
                                     .right = right,
                                     .bottom = bottom,
                                     .glyph = glyph,
                                     .width = width,
                                     .height = height,
                                     .option = ctx.option};
  return ctx.ops->classify_latin_glyph(request, classes, scores);
}

void RejectCandidates(CandidateList* list) {
  *list = CandidateList{};
  list->score[0] = kLatinRejectScore;
}

int NormaliseCellGlyph(const LineContext& ctx, uint8_t* glyph, int first, int last, int left, int top, int right,
                       int bottom, int* width, int* height) {
  // Cleared before the checks, so a return of 0 leaves an empty glyph. Width and height are not
  // written on the returns up to the ink count.
  std::memset(glyph, 0, kGlyphBytes);
  if (bottom < top) return 0;
  // A box reaching outside the band is refused, not clipped, so callers clip first.
  if (left < 0 || top < 0 || right >= ctx.width || bottom >= ctx.height) return 0;
  // A box with at most two ink pixels reads as nothing; counting stops at
  // the third.
  int ink = 0;
  for (int y = top; y <= bottom && ink <= 2; ++y) {
    for (int x = left; x <= right; ++x) {
      ink += Holds(ctx.band[static_cast<long>(y) * ctx.width + x], first, last) ? 1 : 0;
    }
  }
  if (ink <= 2) return 0;
  *width = right - left + 1;
  *height = bottom - top + 1;
  if (*height <= 0) return 0;
  constexpr float kStep = 1.0f / 61.0f;
  int column[kGlyphSamples], row[kGlyphSamples];
  for (int k = 0; k < kGlyphSamples; ++k) {
    // Both edges are sampled: k = 0 gives left and k = 61 gives right. Columns and rows are scaled
    // separately, which loses the proportions, so the box's width and height go to the classifier
    // beside the glyph.
    column[k] = left + RoundToInt(static_cast<float>(k * (right - left)) * kStep);
    row[k] = top + RoundToInt(static_cast<float>(k * (bottom - top)) * kStep);
  }
  SampleLabelGlyph(ctx.band, ctx.width, row, column, nullptr, first, last, glyph);
  return 1;
}

int ClassifyGlyph(const LineContext& ctx, uint8_t* glyph, int first, int last, int left, int top, int right, int bottom,
                  int width, int height, CandidateList* list) {
  int16_t classes[kCandidateCount], scores[kCandidateCount];
  if (ClassifyGlyphRaw(ctx, glyph, first, last, left, top, right, bottom, width, height, classes, scores) == 0) {
    return 0;
  }
  ReduceRawCandidates(classes, scores, list);
  return 1;
}

int ClassifyCellInContext(LineContext& ctx, int first, int last, int left, int top, int right, int bottom,
                          CandidateList* list, CharBox* tight) {
  // Kept from before clipping and tightening, because the later rules compare the box as given
  // with the line's capital rows.
  const int given_top = top, given_bottom = bottom;
  if (!ClipToBand(ctx, &left, &top, &right, &bottom)) {
    RejectCandidates(list);
    return 0;
  }
  const int16_t* px = ctx.band;
  const int l = FirstLabelColumn(px, ctx.width, left, top, right, bottom, first, last);
  const int r = LastLabelColumn(px, ctx.width, left, top, right, bottom, first, last);
  const int t = FirstLabelRow(px, ctx.width, left, top, right, bottom, first, last);
  const int b = LastLabelRow(px, ctx.width, left, top, right, bottom, first, last);
  tight->left = static_cast<int16_t>(l);
  tight->top = static_cast<int16_t>(t);
  tight->right = static_cast<int16_t>(r);
  tight->bottom = static_cast<int16_t>(b);
  const int w = r - l + 1, h = b - t + 1;

  uint8_t glyph[kGlyphBytes];
  int gw = 0, gh = 0;
  // The glyph is sampled first, so a box with too little ink is rejected before its measured size
  // counts. On a reject *tight already holds the new edges but not the width and height.
  if (NormaliseCellGlyph(ctx, glyph, first, last, l, t, r, b, &gw, &gh) == 0 || w > kMaxTightWidth ||
      h > kMaxTightHeight || (w > kMaxWidthInLowBand && ctx.height < kLowBandHeight)) {
    RejectCandidates(list);
    return 0;
  }
  tight->width = static_cast<int16_t>(w);
  tight->height = static_cast<int16_t>(h);

  int16_t classes[kCandidateCount], scores[kCandidateCount];
  // The cache holds raw candidates from before the rules. The rules depend on the state of the
  // line, so they run again on a cached reading too.
  if (LookupClassCache(*ctx.work, l, t, r, b, classes, scores) == 0) {
    if (ClassifyGlyphRaw(ctx, glyph, first, last, l, t, r, b, gw, gh, classes, scores) == 0) {
      RejectCandidates(list);
      return 0;
    }
    StoreClassCache(*ctx.work, classes, scores, l, t, r, b);
  }
  ReduceRawCandidates(classes, scores, list);

  DispatchClassGroupRules(ctx, list, *tight, first, last, glyph);
  if (NeedsMainPartRetry(ctx, *list, given_bottom)) {
    ReclassifyMainPart(ctx, first, last, list, tight);
  }
  // The retry is handed the tight box and may change it, so from here on its own sizes are used
  // instead of w and h.
  ApplyPositionPreferences(ctx, list, tight->height);
  const int ch = CharacterOfReading(ctx, list, tight->width, tight->height, given_top);

  // A "P" that opens a mode-1 line is accepted even with a score beyond the reject limit.
  if (ctx.result->line_mode == 1 && ctx.result->count == 0 && ch == 'P') return ch;
  return list->score[0] <= kLatinRejectScore ? ch : 0;
}

void DispatchClassGroupRules(LineContext& ctx, CandidateList* list, const CharBox& tight, int first, int last,
                             const uint8_t* glyph) {
  // At most one rule runs, the first whose range holds the best class. Leaving the loop keeps a
  // class changed by that rule from setting off a second one.
  for (const ClassGroupEntry& entry : kClassGroupRules) {
    if (list->cls[0] < entry.first_class || list->cls[0] > entry.last_class) continue;
    ClassGroupBox box{.ctx = ctx, .list = *list, .glyph = glyph, .tight = tight, .first = first, .last = last};
    entry.rule(box);
    break;
  }

  const int ch = Char(list->cls[0]);
  const int w = tight.width, h = tight.height;
  if (ch == 0 && Char(list->cls[1]) == '@') {
    list->cls[0] = list->cls[1];
    return;
  }
  // At this size the shape decides, so a poor score is replaced: a 3 by 3 dot at 75 becomes 10.
  if ((ch == '.' || ch == ',') && w <= 4 && h < 4 && list->score[0] > 60) {
    list->score[0] = 10;
    return;
  }
  if (w > 10 && h <= 3) {
    list->cls[0] = 12;
    list->score[0] = 30;
    return;
  }
  // Too small for a capital, so the first candidate that is neither letter nor digit takes over. A
  // "-" more than twice as high as wide is an upright stroke instead: 3 by 8 gives class 40. If
  // every candidate is a letter or digit, the later checks still run.
  if (((h <= 4 && w <= 8) || (h <= 8 && w <= 4)) && IsWideCapChar(ch)) {
    for (int k = 1; k < kCandidateCount; ++k) {
      const int other = Char(list->cls[k]);
      if (IsAlnumChar(other)) continue;
      list->cls[0] = other == '-' && 2 * w < h ? 40 : list->cls[k];
      return;
    }
  }
  // An "H" on the band's top row with the diaeresis second is doubtful. The
  // band is cut to its inked rows, so every capital starts on that row: a
  // reading the line trusts (the capital statistics' limit) keeps its score.
  if (list->cls[0] == 39 && tight.top == 0 && list->cls[1] == 94 && list->score[0] > kTrustedScore) {
    // At 80 this class is past the limit of 75 in NeedsMainPartRetry, so the main part is read
    // again.
    list->score[0] = 80;
  }
  const int c = list->cls[0];
  if ((c == 91 || c == 40 || c == 16 || c == 75 || c < 15) && w >= 20) {
    // Looks at the middle third only: a box of 30 rows from row 0 gives rows 11 to 19. Ink
    // spanning nearly the whole width there does not suit the narrow best class, so the first
    // candidate from the listed classes replaces it. With a width of 24 the outer ink columns must
    // lie at least 20 apart.
    const int from = tight.top + h / 3 + 1;
    const int to = tight.bottom - h / 3;
    if (from > to) return;
    const int16_t* px = ctx.band;
    const int a = FirstLabelColumn(px, ctx.width, tight.left, from, tight.right, to, first, last);
    const int b = LastLabelColumn(px, ctx.width, tight.left, from, tight.right, to, first, last);
    if (b - a < 15 || b - a < w - 4) return;
    for (int k = 0; k < kCandidateCount; ++k) {
      const int k_cls = list->cls[k];
      if (k_cls == 15 || (k_cls >= 17 && k_cls <= 24) || k_cls == 27 || (k_cls >= 32 && k_cls <= 39) ||
          (k_cls >= 41 && k_cls <= 58)) {
        list->cls[0] = static_cast<int16_t>(k_cls);
        return;
      }
    }
  }
}

}  // namespace mirrit::travel
