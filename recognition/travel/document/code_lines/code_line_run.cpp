// Finding the code lines on a label image: text rows, their runs, and the
// pair (or triple) of runs of code-line height with many glyphs.
#include <algorithm>
#include <vector>

#include "recognition/travel/document/code_lines/code_line_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kLeastRowInk = 10;
inline constexpr int kMostGlyphs = 60;
inline constexpr int kWidestMiddleGap = 80;
inline constexpr int kLeastLineGlyphs = 21;

// A row holds text when it has ink in its middle and its ink does not sit
// only at one edge.
bool IsTextRow(const LabelView& labels, int y) {
  const int w = labels.width;
  int n = 0;
  for (int x = 100; x <= w - 101; ++x) n += labels.At(x, y) != 0;
  if (n < kLeastRowInk) return false;
  int first = -1, last = -1;
  for (int x = 20; x <= w - 20 && x < w; ++x)
    if (labels.At(x, y) != 0) {
      first = x;
      break;
    }
  for (int x = std::min(w - 20, w - 1); x >= 20; --x)
    if (labels.At(x, y) != 0) {
      last = x;
      break;
    }
  const int e = first < 0 ? 0 : first - 20;
  const int f = last < 0 ? 0 : (w - 20) - last;
  return std::max(e, f) <= w / 2 || std::min(e, f) < w / 5 || e + f < 0.85 * w;
}

struct RowRun {
  int first;
  int height;
  int glyphs = -1;  // set on a run cut from a taller one: the glyphs of the line beside it
};

// Text-row runs from row 0 upwards.
std::vector<RowRun> TextRowRuns(const LabelView& labels) {
  std::vector<RowRun> runs;
  int start = -1;
  for (int y = 0; y <= labels.height; ++y) {
    const bool text = y < labels.height && IsTextRow(labels, y);
    if (text && start < 0) start = y;
    if (!text && start >= 0) {
      runs.push_back({start, y - start});
      start = -1;
    }
  }
  return runs;
}

int RunGlyphs(const LabelView& labels, const RowRun& run) {
  if (run.glyphs >= 0) return run.glyphs;
  return CountLineGlyphs(labels.pixels, labels.width, 50, run.first, labels.width - 30, run.first + run.height - 1);
}

// The next run after runs[from - 1] that passes for a partner of `line`:
// shorter runs are passed over; the first other must start within 2c rows
// of `after`'s end and be about as high as `line`. -1 when none.
int PartnerOf(const std::vector<RowRun>& runs, std::size_t from, const RowRun& line, const RowRun& after, int c) {
  for (std::size_t i = from; i < runs.size(); ++i) {
    if (runs[i].height < 3 * c / 5) continue;
    const int end = after.first + after.height - 1;
    if (runs[i].first - end > 2 * c) return -1;
    if (std::abs(runs[i].height - line.height) > line.height / 4) return -1;
    return static_cast<int>(i);
  }
  return -1;
}

bool CardGlyphs(int glyphs, const CardGlyphCount& card) { return glyphs >= card.least && glyphs <= card.most; }

// The lines of one card count about as many glyphs.
bool SameCardGlyphs(int a, int b, const CardGlyphCount& card) {
  return CardGlyphs(a, card) && CardGlyphs(b, card) && std::abs(a - b) <= card.most_difference;
}

}  // namespace

int CountLineGlyphs(const int16_t* labels, int width, int left, int first_row, int right, int last_row) {
  left = std::max(left, 0);
  right = std::min(right, width - 1);
  if (right < left || last_row < first_row) return 0;
  const int n = right - left + 1;
  std::vector<int> sums(static_cast<std::size_t>(n), 0);
  for (int y = first_row; y <= last_row; ++y) {
    const int16_t* row = labels + static_cast<std::size_t>(y) * width;
    for (int x = left; x <= right; ++x) sums[x - left] += row[x] != 0;
  }
  struct Run {
    int start, length;
    bool ink;
  };
  std::vector<Run> runs;
  for (int i = 0; i < n;) {
    const bool ink = sums[i] > 0;
    const int start = i;
    while (i < n && (sums[i] > 0) == ink) ++i;
    runs.push_back({start, i - start, ink});
  }
  int glyphs = 0;
  for (const Run& r : runs) glyphs += r.ink && r.length > 3;
  // The widest inner blank run in the middle three fifths of the band.
  const int from = n / 5, to = 4 * n / 5;
  int widest = 0, widest_start = -1;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    if (r.ink || i == 0 || i + 1 == runs.size()) continue;
    if (r.start < from || r.start >= to) continue;
    if (r.length > widest) {
      widest = r.length;
      widest_start = r.start;
    }
  }
  if ((widest > kWidestMiddleGap && widest_start != from) || glyphs > kMostGlyphs) return 0;
  return glyphs;
}

namespace {

// The first line run of the runs with a partner, as FindCodeLineRun
// answers it; `card_pair` is set when the lines found are two of a card's
// glyph count without a third, which no two-line code has.
bool SearchRuns(const LabelView& labels, const std::vector<RowRun>& runs, int c, const CardGlyphCount& card,
                CodeLineRows* found, bool* card_pair) {
  *card_pair = false;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RowRun& line = runs[i];
    if (line.height < 3 * c / 5 || line.height > 2 * c) continue;
    const int glyphs = RunGlyphs(labels, line);
    if (glyphs < kLeastLineGlyphs) continue;
    const int p = PartnerOf(runs, i + 1, line, line, c);
    if (p < 0) continue;
    const RowRun& partner = runs[p];
    *found = CodeLineRows{};
    found->rows[0] = line.first;
    found->rows[1] = line.first + line.height;
    found->rows[2] = partner.first;
    found->rows[3] = std::min(partner.first + partner.height, labels.height - 1);
    found->count = 2;
    const int partner_glyphs = RunGlyphs(labels, partner);
    if (SameCardGlyphs(glyphs, partner_glyphs, card)) {
      *card_pair = true;
      const int t = PartnerOf(runs, p + 1, line, partner, c);
      if (t >= 0) {
        const int third_glyphs = RunGlyphs(labels, runs[t]);
        if (SameCardGlyphs(glyphs, third_glyphs, card)) {
          found->rows[4] = runs[t].first;
          found->rows[5] = std::min(runs[t].first + runs[t].height, labels.height - 1);
          found->count = 3;
          *card_pair = false;
        }
      }
    }
    return true;
  }
  return false;
}

// Ink of a row between columns 100 and width - 101, as IsTextRow counts it.
int MiddleRowInk(const LabelView& labels, int y) {
  int n = 0;
  for (int x = 100; x <= labels.width - 101; ++x) n += labels.At(x, y) != 0;
  return n;
}

// Printed text a few rows above the first code line joins it into one
// taller run. Beside a run of a code line's height (up to 7/4 of the
// expected) and glyphs, within two line heights of it, a run up to twice
// as tall is cut where the line would end: at the row of least ink within
// a quarter of the line's height of it, the line's side kept, when the
// rows kept hold about as many glyphs as the line beside it (and then
// count as many).
std::vector<RowRun> CutMergedRuns(const LabelView& labels, const std::vector<RowRun>& runs, int c) {
  std::vector<RowRun> cut = runs;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RowRun& run = runs[i];
    const int run_last = run.first + run.height - 1;
    for (const std::size_t j : {i + 1, i - 1}) {
      if (j >= runs.size()) continue;
      const RowRun& line = runs[j];
      if (run.height <= line.height + line.height / 4 || run.height >= 2 * line.height) continue;
      if (line.height < 3 * c / 5 || line.height > 7 * c / 4) continue;
      const bool line_after = j > i;
      const int gap = line_after ? line.first - (run_last + 1) : run.first - (line.first + line.height);
      if (gap > 2 * c) continue;
      const int line_glyphs = RunGlyphs(labels, line);
      if (line_glyphs < kLeastLineGlyphs) continue;
      const int expected = line_after ? run_last - line.height : run.first + line.height;
      int split = expected, least = MiddleRowInk(labels, expected);
      for (int d = 1; d <= line.height / 4; ++d)
        for (const int y : {expected - d, expected + d}) {
          if (y <= run.first || y >= run_last) continue;
          const int ink = MiddleRowInk(labels, y);
          if (ink < least) {
            least = ink;
            split = y;
          }
        }
      RowRun kept = line_after ? RowRun{split + 1, run_last - split} : RowRun{run.first, split - run.first};
      if (std::abs(RunGlyphs(labels, kept) - line_glyphs) > std::max(2, line_glyphs / 10)) continue;
      // The print's ends beside the line may add a glyph or two; the line
      // holds what the line beside it holds.
      kept.glyphs = line_glyphs;
      cut[i] = kept;
      break;
    }
  }
  return cut;
}

}  // namespace

bool FindCodeLineRun(const int16_t* label_pixels, int width, int height, CodeLineRows* found,
                     const CardGlyphCount& card) {
  const LabelView labels{label_pixels, width, height};
  const int c = ExpectedLineHeight(width);
  const std::vector<RowRun> runs = TextRowRuns(labels);
  bool card_pair = false;
  const bool first = SearchRuns(labels, runs, c, card, found, &card_pair);
  if (first && !card_pair) return true;
  found->card_pair = card_pair;
  // Nothing found, or a card's lines short of their third: a run may hold
  // a line joined with the print beside it.
  CodeLineRows cut_found;
  bool cut_card_pair = false;
  if (!SearchRuns(labels, CutMergedRuns(labels, runs, c), c, card, &cut_found, &cut_card_pair)) return first;
  if (first && cut_found.count != 3) return true;
  *found = cut_found;
  found->card_pair = cut_card_pair;
  return true;
}

}  // namespace mirrit::travel
