// Cutting a span of touching print again: the columns it may be cut at,
// its cells read by the classifier and judged by their size and score,
// and the cuttings whose cells all read fairly, found by walking every
// cutting of a short span or, for a long one, by the least total for each
// number of cells. Shared by the regrouping of a few records
// (touching_print_regrouping.h) and the cutting of long runs of poor print
// (touching_print_runs.h).
#pragma once

#include <vector>

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard::touching {

// A record this much wider than the line's hanzi (tenths) holds more than
// one character; one a little wider, read no better than kPoorWholeScore,
// may.
inline constexpr int kWideTenths = 13;
inline constexpr int kPoorWideTenths = 11;
inline constexpr int kPoorWholeScore = 160;
// Cells: a hanzi 0.6-1.3 hanzi widths wide read below kGoodHanziScore, a
// digit at most 0.8 wide and at least half a hanzi high read below
// kGoodDigitScore (the heavy-print mends' limits).
inline constexpr int kGoodHanziScore = 210;
// A cutting whose hanzi read below kFairHanziScore may still win by the
// listed words it spells (a 分 read at 212 in 浦东新分局).
inline constexpr int kFairHanziScore = 260;
inline constexpr int kGoodDigitScore = 300;
// Where the records hold a number out of form, a house number's digits run
// together into one blob (2192 read 2重2, 1795 read 月195) and, cut apart,
// a digit keeps some of its neighbour's ink: such a cell reads at 300-330.
inline constexpr int kOutOfFormDigitScore = 340;
inline constexpr int kHanziLowTenths = 6, kHanziHighTenths = 13, kDigitHighTenths = 8;
// A cutting replaces the records when its cells read, on average, this much
// better than they do.
inline constexpr int kMeanMargin = 40;
// Records read this poorly, or hanzi narrower than kNarrowTenths of a
// hanzi width, may be pieces of characters.
inline constexpr int kSuspectScore = 140;
inline constexpr int kNarrowTenths = 7;

// Whether a record is wide enough (or wide and poor enough) to hold more
// than one character; `hw` is the line's hanzi width.
bool Triggers(const CharRecord& r, int hw);
// A record the classifier read poorly, or a hanzi narrower than a hanzi: a
// piece of a character, or one joined to a piece of its neighbour.
bool Suspect(const CharRecord& r, int hw);

// A letter narrower than half a hanzi: on an address line, a piece of a
// hanzi more likely than a letter of its own (河北 joined, its 北's right
// half read C).
bool LetterPiece(const CharRecord& r, int hw);
// Whether `cls` is a character a house, building, unit, room or group
// number is followed by.
bool IsNumberForm(int cls);
// Whether `cls` is what a building's, unit's or room's number follows
// (号 栋 幢 楼, the 元 of 单元).
bool IsNumberLeader(int cls);
// Whether a number may end before `next` (-1 for the line's end): a
// digit, what a number ends with, a dash between numbers, or the end.
bool NumberEndsWell(int next);
// Whether record i of an address line is a digit of a number that ends
// within the line before what no number ends with: spread ink cut a hanzi
// and a piece of it read as a digit (解 read 1晖, 小区 read 21沤).
bool NumberOutOfForm(const SegmentationContext& ctx, int i);

// One cell of a cutting: its tight box and reading.
struct Cell {
  bool read = false;
  bool good = false;
  bool fair = false;  // good, or a hanzi read below kFairHanziScore
  SegmentBox tight{};
  BoxResult result;
  int cls() const { return result.classes[0]; }
  int score() const { return result.scores[0]; }
};

// The span being cut again: the records it replaces (first_record >
// last_record when it holds none, only ink no record read: it then goes
// before first_record), its columns and rows, and the columns its cells
// may start at.
struct Span {
  int first_record = 0, last_record = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  std::vector<int> starts;  // first column of each cell boundary: left, cut + 1 ..., right + 1
};

// Columns of least ink inside the span, at most `most_cuts`: the middle of
// each run of empty columns, and each column of least ink within an eighth
// of a hanzi width either side, at least an eighth of a hanzi from the
// span's ends (a 1 is a fifth of a hanzi wide).
std::vector<int> CutColumns(const SegmentationContext& ctx, const Span& s, int hw, int most_cuts);

// Adds to `cuts` the last column of each flat run of least ink inside the
// span (two columns or more of the same ink, more on both sides and no
// less within an eighth of a hanzi; CutColumns takes only each run's
// first): a
// digit's foot touching the character after it runs low from the digit's
// stem to that character, and only the run's end parts them (1801室 read
// 11801室, the right half of the 1's foot in the 8's record; 108号1单元
// read 108弓舀单元, the 1 touching both 号 and 单).
void AddFlatRunEnds(const SegmentationContext& ctx, const Span& s, int hw, std::vector<int>& cuts);

// Fills the span's cell boundaries: its columns of least ink (at most
// `most_cuts`) and the columns cutting it at an even pitch, for about as
// many hanzi as the span is wide, one fewer and one more (hanzi are set at
// one pitch, and where spread ink joins two the column between need hold
// no least ink).
void StartsAtInkAndPitch(const SegmentationContext& ctx, int hw, int most_cuts, Span& span);

class SpanCutter {
 public:
  SpanCutter(SegmentationContext& ctx, int segment_count, const Span& span, int hw);

  // Cells read as anything but a hanzi are no fair cells (a name's value);
  // set before any cutting is looked for.
  void HanziOnly() { hanzi_only_ = true; }
  // Digit cells are good up to kOutOfFormDigitScore (the records hold a
  // number out of form); set before any cutting is looked for.
  void LooserDigits() { digit_limit_ = kOutOfFormDigitScore; }

  // A cutting: its cells' boundary indexes and their scores' total; `good`
  // when every cell is good, not only fair.
  struct Cutting {
    std::vector<int> path;
    int total = 0;
    bool good = true;
    int cells() const { return static_cast<int>(path.size()) - 1; }
  };

  // Every cutting of the span into at most six cells whose cells are all
  // fair and whose forms hold (up to a bound), the best read on average
  // first.
  std::vector<Cutting> All();
  // For each number of cells up to `most_cells`, the cutting of fair cells
  // with the least total, kept where its forms hold; the best read on
  // average first.
  std::vector<Cutting> LeastByCells(int most_cells);

  const Cell& CellAt(int p, int q) { return Read(p, q); }

 private:
  int Index(int p, int q) const { return p * static_cast<int>(span_.starts.size()) + q; }
  const Cell& Read(int p, int q);
  bool FormsHold(const std::vector<int>& path);
  void Walk(std::vector<int>& path, int total, int fair);

  SegmentationContext& ctx_;
  int segment_count_;
  const Span& span_;
  int hw_;
  bool hanzi_only_ = false;
  int digit_limit_ = kGoodDigitScore;
  std::vector<Cell> cells_;
  std::vector<Cutting> cuttings_;
};

// Replaces the span's records by the cells of `chosen`; false when the
// line's records would overflow.
bool ApplyCutting(SegmentationContext& ctx, const Span& span, SpanCutter& cutter, const SpanCutter::Cutting& chosen);

}  // namespace mirrit::idcard::touching
