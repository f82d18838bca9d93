// The finders of the Hong Kong/Macao permit front (kind 3), the Taiwan
// permit (kind 5) and the three-line code region (kind 4).
#include <algorithm>

#include "recognition/travel/document/kinds/kind_hooks.h"
#include "recognition/travel/document/regions/region_fit.h"
#include "recognition/travel/ocr/ink_edges.h"

namespace mirrit::travel {
namespace {

constexpr int kNotFound = -1;

PixelWindow MiddleThird(int w, int h) { return {w / 3, 2 * w / 3, h / 3, 2 * h / 3}; }

// Kind 3's search box of band i (1-10) before refitting.
FinderBox PermitBandSearch(const std::vector<FinderBox>& bands, int i, bool wide) {
  const FinderBox& b = bands[i - 1];
  const int L = b.left, R = b.right, F = b.first, T = b.last;
  const int band1_first = bands[0].first;
  if (wide) {
    if (i <= 5) {
      // The right edge gets a floor, as in the narrow branches: R = 500 gives 685, R = 650 gives
      // 715.
      const int right = R >= 620 ? R + 65 : 685;
      if (i == 1) return {L - 10, right, F, T + 5};
      // Band 2 stretches upwards only if that stays out of band 1: with T = 400, a band 1 from row
      // 403 leaves 400, one from 410 allows 405.
      if (i == 2) return {L - 10, right, F - 2, band1_first < T + 5 ? T : T + 5};
      return {L - 10, right, F - 2, T + 3};
    }
    return {L - 10, R + 45, F - 2, T + 3};
  }
  if (i == 1) return {L - 10, R >= 415 ? R + 65 : 480, F, T + 2};
  if (i == 2) return {L - 10, R >= 450 ? R + 30 : 480, F - 2, band1_first >= T + 2 ? T + 2 : T};
  if (i <= 5) return {L, R >= 440 ? R + 30 : 470, F - 2, T + 2};
  return {L, R >= 385 ? R + 20 : 405, F - 2, T + 2};
}

FinderBox Widened(FinderBox b) { return {b.left - 10, b.right + 10, b.first - 1, b.last + 1}; }

}  // namespace

int FindHkMacaoPermitRegions(const uint8_t* grey, int w, int h, int32_t (*boxes)[4]) {
  if (grey == nullptr || w < 700 || h <= 0) return kNotFound;
  CodeLabels labels;
  if (!BinariseAndClean(grey, w, h, MiddleThird(w, h), &labels)) return kNotFound;
  const LabelView view = ViewOf(labels);

  // The anchor is the tallest run of inked rows in the right two thirds and upper three fifths of
  // the picture; the band window is placed from it.
  FinderBox anchor = FitBoxToInk(view, {w / 3, w - ColumnMarginFromEnd(view) - 20, 2 * h / 5,
                                        h - RowMarginFromEnd(view) - 20},
                                 10, 1, 1);
  TrimRightBlank(view, &anchor);
  // A failed fit, with left = -1, is refused here too. From 350 on, the 350 columns that box 8
  // reaches back still start inside the image.
  if (anchor.left < 350 || anchor.first < 250) return kNotFound;

  const bool wide = w > 750;
  const int S = wide ? 260 : 175, M = wide ? 18 : 12, L = wide ? 100 : 60, R = wide ? 25 : 30;
  std::vector<FinderBox> bands =
      FindRowBands(view, {anchor.left - S, anchor.left, std::max(anchor.first - 500, 10), anchor.first - 10}, 2, M,
                   L, R);
  // The picks below go by position, so a missing or extra band would shift them.
  if (bands.size() != 10) return kNotFound;
  if (bands[0].first <= bands[1].last - 2) bands[0].first -= 2;
  std::vector<FinderBox> fitted(10);
  for (int i = 1; i <= 10; ++i) fitted[i - 1] = Widened(FitBoxToInk(view, PermitBandSearch(bands, i, wide), 1, 1, 1));
  // Refitting and widening can make the two highest boxes overlap; band 2 keeps the shared rows.
  if (fitted[0].first <= fitted[1].last) fitted[0].first = fitted[1].last + 1;

  PutBox(boxes, 0, anchor);
  PutBox(boxes, 1, fitted[0]);
  PutBox(boxes, 2, fitted[1]);
  // Band 4 is split in two: with its left edge at 300, this box takes columns 300 to 345 and the
  // next starts at 350.
  FinderBox sex = fitted[3];
  sex.right = sex.left + 45;
  sex.last += 1;
  PutBox(boxes, 3, sex);
  FinderBox birth = fitted[3];
  birth.left += 50;
  PutBox(boxes, 4, birth);
  PutBox(boxes, 5, fitted[5]);
  PutBox(boxes, 6, fitted[7]);
  PutBox(boxes, 7, fitted[9]);
  PutBox(boxes, 8,
         InkExtent(view, {anchor.left - (wide ? 350 : 240), fitted[1].left - 10, fitted[9].first, fitted[0].last}));
  return 9;
}

int FindTaiwanPermitRegions(const uint8_t* grey, int w, int h, int32_t (*boxes)[4]) {
  if (grey == nullptr || w <= 0 || h <= 0) return kNotFound;
  CodeLabels labels;
  if (!BinariseAndClean(grey, w, h, {10, w - 20, h - 120, h - 20}, &labels)) return kNotFound;
  const LabelView view = ViewOf(labels);

  std::vector<FinderBox> lines = FindRowBands(view, {100, w - 100, 10, h / 2}, 4, w > 1400 ? 30 : 20, 100, 30);
  if (lines.size() < 2) return kNotFound;
  // Bands come highest first, so the last two are the picture's lowest.
  lines.erase(lines.begin(), lines.end() - 2);
  for (FinderBox& l : lines) l = FitBoxToInk(view, {30, w - 30, l.first, l.last}, 10, 1, 1);
  // lines[0] lies higher than lines[1].
  const FinderBox& lower = lines[1];
  const int code_width = lower.right - lower.left + 1;
  // The fields start 13/30 of the code line's width in from its left: 1200 columns give 480 + 40 =
  // 520.
  std::vector<FinderBox> fields = FindRowBands(
      view, {lower.left + 2 * code_width / 5 + code_width / 30, lower.right, lines[0].last + 30, h - 20}, 4, 16,
      100, 30);
  if (fields.size() > 7) fields.erase(fields.begin(), fields.end() - 7);
  for (FinderBox& f : fields) {
    f = FitBoxToInk(view, f, 1, 1, 1);
    // These limits are the search window's rows, so growth cannot reach the code lines.
    GrowRowsOverInk(view, lines[0].last + 30, h - 20, &f);
  }

  // n counts from 1 at the highest field kept; a missing field gives null and its box is left
  // unwritten.
  auto field = [&](int n) -> const FinderBox* { return n <= static_cast<int>(fields.size()) ? &fields[n - 1] : nullptr; };
  if (field(1)) PutBox(boxes, 0, *field(1));
  if (const FinderBox* f = field(4); f != nullptr && f->left >= 0 && f->first >= 0 && f->first <= f->last) {
    // Field 4 is cut by its own height: at 30, the name ends at the last ink within 124 columns,
    // and the rest is sought from 263 columns on.
    const int height = f->last - f->first;
    FinderBox name = *f;
    name.right = LastInkColumn(view.pixels, w, f->left, f->first, std::min(f->left + 4 * height + 4, w - 1), f->last + 2);
    PutBox(boxes, 1, name);
    FinderBox rest = *f;
    rest.left = FirstInkColumn(view.pixels, w, std::min(f->left + (height + 1) * 17 / 2, w - 1), f->first,
                               std::max(f->right, 0), f->last + 2);
    PutBox(boxes, 2, rest);
  }
  if (field(5)) PutBox(boxes, 3, *field(5));
  if (field(7)) PutBox(boxes, 4, *field(7));
  PutBox(boxes, 5, lines[0]);
  PutBox(boxes, 6, lines[1]);
  const FinderBox& top = lines[0];
  const int H = top.last - top.first;
  PutBox(boxes, 7,
         {top.left, top.left + (top.right - top.left + 1) / 4 + 15, top.last + 5 * H / 2,
          18 * top.last - 17 * top.first + 10});
  return 8;
}

int FindThreeLineCodeRegions(const uint8_t* grey, int w, int h, int32_t (*boxes)[4]) {
  if (grey == nullptr || w <= 0 || h <= 0) return kNotFound;
  CodeLabels labels;
  if (!BinariseAndClean(grey, w, h, MiddleThird(w, h), &labels)) return kNotFound;
  const LabelView view = ViewOf(labels);
  const bool wide = w > 750;
  std::vector<FinderBox> lines =
      FindRowBands(view, {wide ? 100 : 20, wide ? w - 100 : w - 30, 10, h / 2}, 4, wide ? 20 : 16, 100, 30);
  if (lines.size() <= 2) return kNotFound;
  lines.erase(lines.begin(), lines.end() - 3);
  for (FinderBox& l : lines) l = FitBoxToInk(view, {20, wide ? w - 50 : w - 20, l.first, l.last}, 10, 1, 1);
  // Box 0 gets the lowest line, since lines run highest first.
  for (int k = 0; k < 3; ++k) PutBox(boxes, k, lines[2 - k]);
  return 3;
}

}  // namespace mirrit::travel
