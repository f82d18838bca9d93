// Locating the two or three code lines of a code-line image: binarise
// around the middle, find the lines, and try the whole image and then the
// other orientation before giving up.
#include <algorithm>
#include <utility>

#include "recognition/travel/document/code_lines/code_line_steps.h"
#include "recognition/travel/document/image_prep.h"

namespace mirrit::travel {

bool FindCodeLinesInLabels(const CodeLabels& labels, CodeLineRows* rows, PixelWindow* band, bool* narrow,
                           const CardGlyphCount& card) {
  const int w = labels.width, h = labels.height;
  if (narrow != nullptr) *narrow = false;
  if (!FindCodeLineRun(labels.pixels.data(), w, h, rows, card)) return false;
  const int last_row = rows->count == 3 ? rows->rows[5] : rows->rows[3];
  int left = 0, right = 0;
  if (!CodeLineLimits(labels.pixels.data(), w, h, rows->rows[0], last_row, &left, &right)) return false;
  if (right - left < 2 * w / 3) {
    if (narrow != nullptr) *narrow = true;
    return false;
  }
  *band = {left, right, rows->rows[0], std::min(last_row, h - 1)};
  return true;
}

namespace {

// How the lines are looked for: turning the image by their place, or on
// the image as it is turned (its middle first, or only as a whole when
// the middle was looked at already).
enum class Search { kTurnByPlace, kAsTurned, kAsTurnedWhole };

int LocateLines(uint8_t* grey, int width, int height, CodeLineBox* boxes, int* line_count, Search search) {
  const bool turn_by_place = search == Search::kTurnByPlace;
  *line_count = 0;
  if (grey == nullptr || width < 1 || height < 1) return 1;
  const PixelWindow central{width / 3, 2 * width / 3, height / 5, 2 * height / 5};
  const PixelWindow whole{0, width - 1, 0, height - 1};
  CodeLabels labels;
  CodeLineRows rows;
  PixelWindow band{};
  // The windows of one way up share one smoothing of the image.
  SmoothedGrey smooth;
  Ink ink = Ink::kDarkerClass;
  bool narrow = false;
  auto find_by = [&](const PixelWindow& window, const CardGlyphCount& card = kCardGlyphs) {
    return BinariseByWindow(grey, width, height, window, &smooth, &labels, ink) &&
           FindCodeLinesInLabels(labels, &rows, &band, &narrow, card);
  };
  // Last, the print alone is taken for ink: a photo or a dark patch the
  // lines run into, which the first threshold takes for ink with them,
  // merges their rows; so does a ring drawn around them in a lighter grey.
  // Print whose horizontal strokes came out thin then parts a glyph or two
  // more of a card's lines.
  auto find_darkest = [&] {
    for (const Ink darkest : {Ink::kDarkestClass, Ink::kDarkestOfThree}) {
      ink = darkest;
      if (find_by(whole, kPartedCardGlyphs)) return true;
    }
    ink = Ink::kDarkerClass;
    return false;
  };
  bool found = search != Search::kAsTurnedWhole && find_by(central);
  const bool narrow_in_middle = narrow;
  found = found || find_by(whole);
  // Lines narrower than two thirds of the image by both thresholds: a
  // document smaller than the glass, which neither the other way up nor the
  // print alone makes wider.
  if (!found && turn_by_place && narrow_in_middle && narrow) return kCodeLinesNarrow;
  if (!found && !turn_by_place && !find_darkest()) return 1;
  if (!found && turn_by_place) {
    HalfTurnImage(grey, width, height);
    // Turned back, the image is as it was: its smoothing is kept for it.
    SmoothedGrey as_it_was = std::move(smooth);
    smooth = SmoothedGrey{};
    found = find_by(central);
    if (!found) {
      HalfTurnImage(grey, width, height);
      smooth = std::move(as_it_was);
      if (!find_darkest()) return 1;
    }
  }
  // A card's two lines without their third: print lighter than usual
  // (a printer's thin horizontal strokes) moves the first threshold until
  // it takes for ink a word printed behind the lines in a grey between the
  // print and the paper, which joins a line into a taller run of fewer
  // glyphs. The print alone gives the three when it finds them.
  if (found && rows.card_pair) {
    const CodeLineRows pair = rows;
    const PixelWindow pair_band = band;
    const Ink pair_ink = ink;
    if (!find_darkest() || rows.count != 3) {
      rows = pair;
      band = pair_band;
      ink = pair_ink;
    }
  }
  if (turn_by_place && band.first_row >= height / 2) {
    HalfTurnImage(grey, width, height);
    smooth = SmoothedGrey{};
    band = {width - 1 - band.right, width - 1 - band.left, height - 1 - band.last_row, height - 1 - band.first_row};
  }
  // Within the lines' band the print outweighs a ring around them: its
  // darkest class alone is the print.
  if (ink == Ink::kDarkestOfThree) ink = Ink::kDarkestClass;
  int count = 2;
  if (rows.count == 3) {
    if (!SplitThreeCodeLines(grey, width, height, band, &smooth, ink, &labels, boxes)) return kCodeLinesNotSplit;
    count = 3;
  } else if (!SplitTwoCodeLines(grey, width, height, band, &smooth, ink, &labels, boxes)) {
    return kCodeLinesNotSplit;
  }
  TrimLineRights(labels, boxes, count);
  *line_count = count;
  return 0;
}

}  // namespace

int LocateCodeLines(uint8_t* grey, int width, int height, CodeLineBox* boxes, int* line_count) {
  return LocateLines(grey, width, height, boxes, line_count, Search::kTurnByPlace);
}

int LocateCodeLinesAsTurned(uint8_t* grey, int width, int height, CodeLineBox* boxes, int* line_count) {
  return LocateLines(grey, width, height, boxes, line_count, Search::kAsTurned);
}

int LocateCodeLinesWhollyAsTurned(uint8_t* grey, int width, int height, CodeLineBox* boxes, int* line_count) {
  return LocateLines(grey, width, height, boxes, line_count, Search::kAsTurnedWhole);
}

}  // namespace mirrit::travel
