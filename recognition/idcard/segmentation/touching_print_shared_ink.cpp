#include "recognition/idcard/segmentation/touching_print_shared_ink.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;  // NOLINT(google-build-using-namespace): the mends' own helpers

// A neighbour's ink in a record's columns is worth reading with it when it
// comes to a quarter of the record's own ink at least (the 礻 of 社 held
// 0.7-1.2 of the ink of its 土 on the tuning cards of documents
// 26001-27000; a stroke's tip reaching over is a few percent).
constexpr int kSharedInkParts = 4;
// All the ink read as a hanzi this poorly or worse is no whole character.
constexpr int kSharedInkHanziScore = 210;
// Read as another hanzi, all the ink may read this much worse than the
// record's own did: the classifier weighs a lone 土 well (社 read at 73
// where its 土 alone read 59).
constexpr int kSharedInkSlack = 20;

// The most labels counted in one column; a column of more (a tangle of
// specks) counts its first ones only.
constexpr int kLabelsPerColumn = 6;

// Per column of the line, the labels whose ink it holds and how much; per
// label, the columns its ink spans (index: label). Made in one pass over
// the line's labels.
struct LineInk {
  struct Column {
    std::array<int16_t, kLabelsPerColumn> label{};
    std::array<int16_t, kLabelsPerColumn> count{};
    int n = 0;
  };
  std::vector<Column> columns;
  std::vector<int> left, right;

  explicit LineInk(const LineReadingState& line) : columns(static_cast<std::size_t>(line.label_width)) {
    const auto width = static_cast<std::size_t>(line.label_width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(line.label_height); ++y) {
      const int16_t* row = line.labels + y * width;
      for (std::size_t x = 0; x < width; ++x)
        if (row[x] > 0) Add(columns[x], row[x]);
    }
    for (std::size_t x = 0; x < width; ++x)
      for (int k = 0; k < columns[x].n; ++k) {
        const auto at = static_cast<std::size_t>(columns[x].label[static_cast<std::size_t>(k)]);
        if (at >= left.size()) {
          left.resize(at + 1, line.label_width);
          right.resize(at + 1, -1);
        }
        left[at] = std::min(left[at], static_cast<int>(x));
        right[at] = std::max(right[at], static_cast<int>(x));
      }
  }

  static void Add(Column& c, int16_t v) {
    for (int k = 0; k < c.n; ++k)
      if (c.label[static_cast<std::size_t>(k)] == v) {
        ++c.count[static_cast<std::size_t>(k)];
        return;
      }
    if (c.n == kLabelsPerColumn) return;
    c.label[static_cast<std::size_t>(c.n)] = v;
    c.count[static_cast<std::size_t>(c.n++)] = 1;
  }
};

// The ink inside a record's columns: its own, of labels whose middle
// column lies within them, and the foreign, of labels whose middle lies
// outside (a neighbour's, which the record's reading left out).
struct WindowInk {
  int own = 0;
  int foreign = 0;
};

WindowInk InkIn(const LineInk& line, int left, int right) {
  WindowInk ink;
  for (int x = std::max(0, left); x <= std::min(right, static_cast<int>(line.columns.size()) - 1); ++x) {
    const LineInk::Column& c = line.columns[static_cast<std::size_t>(x)];
    for (int k = 0; k < c.n; ++k) {
      const auto at = static_cast<std::size_t>(c.label[static_cast<std::size_t>(k)]);
      const int middle = (line.left[at] + line.right[at]) / 2;
      (middle < left || middle > right ? ink.foreign : ink.own) += c.count[static_cast<std::size_t>(k)];
    }
  }
  return ink;
}

// Whether record i shares columns with a neighbour: its window then holds
// ink the neighbour's reading took in too (乡黄 and the 氵 of 河 read as
// one record reaching into the columns where 可 begins: read whole there,
// 河 left the cutting of that record a piece of it, 黄河 read 龚河).
bool Overlaps(const CharRecordList& list, int i) {
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  if (i > 0 && Right(list.records[static_cast<std::size_t>(i - 1)]) >= r.left) return true;
  return i + 1 < list.count && list.records[static_cast<std::size_t>(i + 1)].left <= Right(r);
}

}  // namespace

int ReadSharedInkAgain(SegmentationContext& ctx, int segment_count) {
  const LineReadingState& line = ctx.line;
  if (line.name_line || line.nation_line || line.authority_line || line.labels == nullptr || segment_count <= 0)
    return 0;
  CharRecordList& list = ctx.line.records;
  const LineInk ink_of_line(line);
  int changed = 0;
  for (int i = 0; i < list.count; ++i) {
    CharRecord& r = list.records[static_cast<std::size_t>(i)];
    if (!IsHanziClass(r.classes[0]) || Overlaps(list, i)) continue;
    const WindowInk ink = InkIn(ink_of_line, r.left, Right(r));
    if (ink.own == 0 || kSharedInkParts * ink.foreign < ink.own) continue;
    // Read over the rows of the record and its neighbours: a radical may
    // stand taller than the rest of its hanzi.
    int top = r.top, bottom = Bottom(r);
    for (const int k : {i - 1, i + 1})
      if (k >= 0 && k < list.count) {
        top = std::min(top, static_cast<int>(list.records[static_cast<std::size_t>(k)].top));
        bottom = std::max(bottom, Bottom(list.records[static_cast<std::size_t>(k)]));
      }
    BoxResult whole;
    if (ClassifySegmentRange(ctx, 0, segment_count - 1, BoxOf(r.left, top, Right(r), bottom), whole) != 1) continue;
    const int now = whole.scores[0], was = r.scores[0];
    if (!IsHanziClass(whole.classes[0]) || now >= kSharedInkHanziScore) continue;
    const bool better = now < was;
    const bool other = whole.classes[0] != r.classes[0] && now <= was + kSharedInkSlack;
    if (!better && !other) continue;
    r = RecordOf(ctx.tight_box, whole);
    ++changed;
  }
  return changed;
}

}  // namespace mirrit::idcard
