/*
 * Turns a decided character and its box into the next entry of a LineResult, or discards it.
 * AppendLineChar first applies the discards, then the substitutions and the "(" ")" merge, and
 * stores only what is left. KeepStatistics runs last and feeds back into later calls: the capital
 * rows it records set the minimum height of the characters that follow. Characters therefore have
 * to arrive in reading order, since the trim and the merge compare with the last stored box.
 */
#include "recognition/travel/decision/line_append.h"

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/window_measures.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

constexpr int kConfident = 55;
constexpr int kMaxStoredChars = kLineTextRoom - 1;  // keeps the zero byte

bool PassesCodeLineFilter(const LineResult& r, int ch) {
  if (r.line_mode <= 0) return true;
  if (IsLetterChar(ch) || IsDigitChar(ch) || ch == '<') return true;
  return ch == ',' && EngineFlags().CommaFlag != 0;
}

// A lower score is a better one here. The width and given_top come from the box as the caller
// passed it, while b holds the tightened rows, so one_top and capital_top are measured
// differently.
void KeepStatistics(LineResult& r, int ch, int score, int width, int given_top, const CharBox& b) {
  const bool confident = score <= kConfident;
  if (ch == 'F' && confident) r.f_width = width;
  if (ch == 'M' && confident) r.m_width = width;
  if ((ch == '1' || ch == 'I') && (score < 25 || (confident && given_top == r.band_top))) {
    r.one_width = width;
    r.one_top = given_top;
  }
  bool capital_width = false;
  switch (ch) {
    case 'A':
    case 'B':
    case 'D':
    case 'F':
    case 'H':
    case 'N':
    case 'R':
    case 'T': capital_width = confident; break;
    case 'E': capital_width = (confident && width > r.capital_width) || (score >= 56 && score <= 79); break;
    case 'Y': capital_width = score < 40; break;
    default: break;
  }
  if (capital_width) r.capital_width = width;
  // A confident "E" that is no wider than the known capital leaves capital_width alone but still
  // renews capital_top.
  if (capital_width || (ch == 'M' && confident) || (ch == 'E' && confident)) {
    r.capital_top = b.top;
  }
  if ((ch == 'E' || ch == 'F' || ch == 'M' || ch == 'N' || ch == 'R') && confident) {
    r.capital_bottom = b.bottom;
  }
  if ((ch == '2' || ch == '3' || ch == '5' || ch == '6' || ch == '9') && confident) {
    r.curved_digit_top = b.top;
    r.curved_digit_bottom = b.bottom;
  }
  if ((ch == ')' && confident) || (ch == '(' && score < 35)) {
    r.paren_width = width;
    r.paren_top = b.top;
    r.paren_bottom = b.bottom;
  }
  if (ch == '(') r.paren_seen = 1;
}

}  // namespace

void AppendLineChar(LineContext& ctx, int ch, int left, int top, int right, int bottom, int score, int first,
                    int last) {
  LineResult& r = *ctx.result;
  if (!PassesCodeLineFilter(r, ch)) return;
  if (r.count < 0 || r.count >= kMaxStoredChars) return;

  const int last_ch = LastChar(ctx);
  const CharBox* last_box = LastBox(ctx);
  int trimmed_bottom = bottom;
  // The trim needs a bottom more than 5 rows below the last one: with the last bottom at 30, a
  // bottom of 36 qualifies and 35 does not.
  if (last_box != nullptr && IsDescenderSmall(last_ch) == 0 && bottom > last_box->bottom + 5 && IsShortSmall(ch) != 0 &&
      IsWideCapChar(last_ch) != 0) {
    const int up = FindBottomPartSplit(ctx, first, last, left, top, right, bottom);
    if (up > 0) trimmed_bottom = bottom - up;
  }
  int tight_top = top, tight_bottom = trimmed_bottom;
  TightenRows(ctx, left, right, &tight_top, &tight_bottom);

  const bool comma_allowed = ch == ',' && EngineFlags().CommaFlag != 0;
  // Measures the box as given, not the tightened one. With capital rows 10 to 39 the limit is 29 /
  // 3 = 9, so a mark of 10 rows or fewer is dropped.
  if (bottom - top <= (r.capital_bottom - r.capital_top) / 3 && !comma_allowed) return;

  if (ch == '5' && right - left < 4 && bottom - top > 20) return;
  // Changed before the store, so a very wide stroke never reaches one_width.
  if ((ch == '1' || ch == 'I') && right - left > 50) ch = ':';
  // Classes 8 and 22 are ")" and "7" in LatinClassChar (8 + 33 = 41, 22 + 33 = 55): a poor ")"
  // gives way to a close second "7".
  if (ch == ')' && r.current.score[0] > 95 && r.current.cls[0] == 8 && r.current.cls[1] == 22 &&
      r.current.score[1] <= 100) {
    ch = '7';
  }

  // The "(" already stands in the text, so its entry is rewritten and widened to the right while
  // count stays as it is. Returning here also keeps the pair out of the statistics.
  if (last_box != nullptr && last_ch == '(' && ch == ')' && left - last_box->right < 5) {
    r.text[r.count - 1] = '0';
    CharBox& merged = r.box[r.count - 1];
    merged.right = static_cast<int16_t>(right);
    merged.width = static_cast<int16_t>(merged.right - merged.left + 1);
    return;
  }

  CharBox& b = r.box[r.count];
  b.left = static_cast<int16_t>(left);
  b.top = static_cast<int16_t>(tight_top);
  b.right = static_cast<int16_t>(right);
  b.bottom = static_cast<int16_t>(tight_bottom);
  b.width = static_cast<int16_t>(right - left + 1);
  b.height = static_cast<int16_t>(tight_bottom - tight_top + 1);
  r.text[r.count] = static_cast<char>(ch);
  ++r.count;
  KeepStatistics(r, ch, score, right - left + 1, top, b);
}

}  // namespace mirrit::travel
