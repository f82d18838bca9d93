#include "recognition/travel/document/code_line_letter_shapes.h"

#include <algorithm>
#include <cmath>

#include "recognition/travel/document/code_line_stem_bars.h"

namespace mirrit::travel {
namespace {

// Ink of at least this weight is the glyph's, for its box.
inline constexpr float kGlyphInk = 0.5f;
// A glyph box narrower or lower than this holds too few pixels to judge.
inline constexpr int kLeastBoxSide = 8;

// The glyph's box within the cell: the widest run of columns holding
// glyph ink (a neighbour's stroke reaching over stands apart at a border)
// and the rows holding glyph ink within it.
struct GlyphBox {
  int left = 0, right = -1, top = 0, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

GlyphBox BoxOf(const InkCell& cell) {
  GlyphBox box;
  int run_start = -1;
  for (int x = 0; x <= cell.width; ++x) {
    bool inked = false;
    for (int y = 0; x < cell.width && y < cell.height && !inked; ++y) inked = cell.At(x, y) >= kGlyphInk;
    if (inked && run_start < 0) run_start = x;
    if (inked || run_start < 0) continue;
    if (x - run_start > box.Width()) {
      box.left = run_start;
      box.right = x - 1;
    }
    run_start = -1;
  }
  for (int y = 0; y < cell.height && box.Width() > 0; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (cell.At(x, y) >= kGlyphInk) {
        if (box.bottom < 0) box.top = y;
        box.bottom = y;
        break;
      }
  return box;
}

// The glyph within its box, read at shares of its width (u) and height (v).
struct Glyph {
  const InkCell& cell;
  GlyphBox box;

  // Mean ink of the part from u0 to u1 across and v0 to v1 down.
  float Mean(double u0, double u1, double v0, double v1) const {
    const int x0 = box.left + static_cast<int>(std::floor(u0 * box.Width()));
    const int x1 = box.left + std::max(static_cast<int>(std::ceil(u1 * box.Width())) - 1, 0);
    const int y0 = box.top + static_cast<int>(std::floor(v0 * box.Height()));
    const int y1 = box.top + std::max(static_cast<int>(std::ceil(v1 * box.Height())) - 1, 0);
    double sum = 0;
    int n = 0;
    for (int y = std::max(y0, box.top); y <= std::min(y1, box.bottom); ++y)
      for (int x = std::max(x0, box.left); x <= std::min(x1, box.right); ++x, ++n) sum += cell.At(x, y);
    return n > 0 ? static_cast<float>(sum / n) : 0.0f;
  }
};

// A measure of a pair: `first` when the measure is at least `first_from`,
// `second` when at most `second_to`, neither in between. The bounds lie
// well apart from what either letter's glyphs measure, soft or clean.
struct Verdict {
  double first_from;
  double second_to;
  char Of(double measure, char first, char second) const {
    if (measure >= first_from) return first;
    if (measure <= second_to) return second;
    return 0;
  }
};

// The ratio of two mean inks, a part without ink counting as a trace.
double Ratio(float part, float against) { return part / std::max(against, 0.01f); }

// The darker of the two upper corners' bands.
float UpperSides(const Glyph& g) { return std::max(g.Mean(0.0, 0.25, 0.0, 0.15), g.Mean(0.75, 1.0, 0.0, 0.15)); }

// A T's bar runs through the top centre, darkest where the stem meets it;
// a Y's arms leave a notch there (T 1.1 and more, Y 0.2 and less).
char TeeOrWye(const Glyph& g) {
  return Verdict{0.8, 0.45}.Of(Ratio(g.Mean(0.4, 0.6, 0.0, 0.15), UpperSides(g)), 'T', 'Y');
}

// Between the stems an N's diagonal lies upper left and lower right; an
// M's middle lies alike on both sides (the lean's share of the ink
// there: N 0.18 and more, M within 0.06 either way).
char EnOrEm(const Glyph& g) {
  const float upper_left = g.Mean(0.3, 0.5, 0.1, 0.5), upper_right = g.Mean(0.5, 0.7, 0.1, 0.5);
  const float lower_left = g.Mean(0.3, 0.5, 0.5, 0.9), lower_right = g.Mean(0.5, 0.7, 0.5, 0.9);
  const float level = upper_left + upper_right + lower_left + lower_right;
  if (level < 0.1f) return 0;
  const double lean = ((upper_left + lower_right) - (upper_right + lower_left)) / level;
  if (lean >= 0.12) return 'N';
  return std::fabs(lean) <= 0.09 ? 'M' : 0;
}

// Between its stems an H is open above its bar; an M's middle fills the
// upper part (the bar's ink against the part above: H 2.7 and more, M 1.8
// and less).
char AitchOrEm(const Glyph& g) {
  return Verdict{2.3, 2.0}.Of(Ratio(g.Mean(0.3, 0.7, 0.4, 0.6), g.Mean(0.3, 0.7, 0.05, 0.3)), 'H', 'M');
}

// A K's stem runs down its left side through the middle; an X's arms
// leave the left side open there (against the crossing: K 1.0 and more,
// X 0.35 and less).
char KayOrEx(const Glyph& g) {
  return Verdict{0.6, 0.45}.Of(Ratio(g.Mean(0.0, 0.25, 0.4, 0.6), g.Mean(0.35, 0.65, 0.4, 0.6)), 'K', 'X');
}

// A U is open at the top between its stems; an O closes there (against
// the upper sides: O 1.5 and more, U 0.25 and less).
char YouOrOh(const Glyph& g) {
  return Verdict{0.8, 0.5}.Of(Ratio(g.Mean(0.35, 0.65, 0.0, 0.15), UpperSides(g)), 'O', 'U');
}

// An E's bottom bar runs right of its stem as its top bar does, however
// much fainter a printer's thin horizontal strokes leave it; an F is open
// there (the bottom right against the top right: E 0.7 and more, faint
// bars among them, F 0.12 and less).
char EeOrEf(const Glyph& g) {
  return Verdict{0.35, 0.2}.Of(Ratio(g.Mean(0.45, 1.0, 0.82, 1.0), g.Mean(0.45, 1.0, 0.0, 0.18)), 'E', 'F');
}

// A T, an L or an E whose bars a printer left too faint for the classes,
// a bare stem read as an I: the faint strokes beside the stem tell which
// (code_line_stem_bars.h).
char TeeOrEye(const InkCell& cell) { return LetterOfStemByBars(cell) == 'T' ? 'T' : 0; }
char EllOrEye(const InkCell& cell) { return LetterOfStemByBars(cell) == 'L' ? 'L' : 0; }
char EeOrEye(const InkCell& cell) { return LetterOfStemByBars(cell) == 'E' ? 'E' : 0; }

// A letter and the one print makes of it. Soft print swells the first
// five's letters into the others', whose telling strokes it blurs in turn:
// either may be read for the other. A printer's thin horizontal strokes
// leave an E's bottom bar too faint for the classes, which read an F; an E
// whose bottom bar the grey glyph does not show is print gone further
// still, so an F is given back as an E and never the other way. Bars
// fainter still leave a T, an L or an E a bare stem the classes read as an
// I; such a stem is judged on the whole cell (its glyph box is the stem
// alone), and an I is never given as any of them.
struct LetterPair {
  char letter;
  char swollen;
  char (*judge)(const Glyph&);
  bool both_ways;
  char (*stem_judge)(const InkCell&) = nullptr;  // judges the cell instead of the glyph
};
constexpr LetterPair kPairs[] = {
    {'T', 'Y', TeeOrWye, true},
    {'N', 'M', EnOrEm, true},
    {'H', 'M', AitchOrEm, true},
    {'K', 'X', KayOrEx, true},
    {'U', 'O', YouOrOh, true},
    {'E', 'F', EeOrEf, false},
    {'T', 'I', nullptr, false, TeeOrEye},
    {'L', 'I', nullptr, false, EllOrEye},
    {'E', 'I', nullptr, false, EeOrEye},
};

const LetterPair* PairOf(char a, char b) {
  for (const LetterPair& p : kPairs)
    if ((p.letter == a && p.swollen == b) || (p.letter == b && p.swollen == a)) return &p;
  return nullptr;
}

}  // namespace

bool SwellsInto(char letter, char swollen) {
  const LetterPair* pair = PairOf(letter, swollen);
  return pair != nullptr && pair->letter == letter;
}

char LetterOfPairByShape(const InkCell& cell, char a, char b) {
  const LetterPair* pair = PairOf(a, b);
  if (pair == nullptr || cell.ink == nullptr || cell.width <= 0 || cell.height <= 0 ||
      cell.ink->size() < static_cast<std::size_t>(cell.width) * cell.height)
    return 0;
  if (pair->stem_judge != nullptr) return pair->stem_judge(cell);
  const GlyphBox box = BoxOf(cell);
  if (box.Width() < kLeastBoxSide || box.Height() < kLeastBoxSide) return 0;
  return pair->judge(Glyph{cell, box});
}

char OtherLetterByShape(const InkCell& cell, char read) {
  // The classes read the capital O and the zero as one character.
  if (read == '0') read = 'O';
  for (const LetterPair& p : kPairs) {
    const char other = p.letter == read && p.both_ways ? p.swollen : p.swollen == read ? p.letter : 0;
    if (other != 0 && LetterOfPairByShape(cell, read, other) == other) return other;
  }
  return 0;
}

}  // namespace mirrit::travel
