/*
 * Puts a line's records, with one span read as a hypothesis' cells, into place cells and asks
 * ListedWordReach how many of them spell listed words. SpanWordReach takes the previous line's
 * classes once, when built, but reads the current records at each call, so first and last must
 * still bound the same span by then. Column turns the reach into a column of the line, and
 * CurrentColumn sends the unchanged span down the same path, so the two answers compare directly.
 */
#include "recognition/idcard/segmentation/touching_print_words.h"

#include <array>

#include "recognition/idcard/postprocess/listed_word_reach.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
namespace {

// The next candidates a cell offers the place reading (its rule looks at
// no more than four).
constexpr int kNextCandidates = 4;

std::string CellText(int cls) {
  // Each cell's text is made two bytes long so that joined texts stay aligned cell by cell: a
  // one-byte 7 becomes 77, and any other length becomes two question marks.
  const std::string t = shared::ClassText(cls);
  if (t.size() == 1) return std::string(2, t[0]);
  return t.size() == 2 ? t : std::string("??");
}

PlaceCell CellOf(const int* classes, bool with_next) {
  PlaceCell c{CellText(classes[0]), {}};
  for (int k = 1; with_next && k <= kNextCandidates && k < kCandidateCount; ++k) {
    const std::string t = shared::ClassText(classes[k]);
    // A candidate whose text is not two bytes is left out, not doubled, so next may hold fewer
    // than kNextCandidates.
    if (t.size() == 2) c.next.push_back(t);
  }
  return c;
}

PlaceCell CellOf(const CharRecord& r) {
  std::array<int, kCandidateCount> classes{};
  for (int k = 0; k < kCandidateCount; ++k)
    classes[static_cast<std::size_t>(k)] = r.classes[static_cast<std::size_t>(k)];
  return CellOf(classes.data(), true);
}

}  // namespace

SpanWordReach::SpanWordReach(const SegmentationContext& ctx, int first, int last)
    : ctx_(ctx), first_(first), last_(last) {
  for (const int cls : ctx.line.previous_classes) {
    // Only the best class of an earlier cell was kept; passing false stops CellOf from reading
    // past this single element.
    const int classes[1] = {cls};
    before_.push_back(CellOf(classes, false));
  }
}

int SpanWordReach::Column(const std::vector<WordCell>& cells) {
  const CharRecordList& list = ctx_.line.records;
  std::vector<PlaceCell> line;
  std::vector<int> rights;
  std::string text;
  const auto add = [&](PlaceCell c, int right) {
    text += c.text;
    line.push_back(std::move(c));
    rights.push_back(right);
  };
  for (int i = 0; i < first_; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    add(CellOf(r), r.left + r.width - 1);
  }
  for (const WordCell& c : cells) add(CellOf(c.classes, true), c.right);
  for (int i = last_ + 1; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    add(CellOf(r), r.left + r.width - 1);
  }
  // The reach is remembered in cells, not as a column, because cuttings with the same text can end
  // at different columns. A reach of 3 answers rights[2], a reach of 0 answers -1.
  auto found = known_.find(text);
  if (found == known_.end()) found = known_.emplace(text, ListedWordReach(LoadedPlaceList(), before_, line)).first;
  const int reach = found->second;
  return reach > 0 ? rights[static_cast<std::size_t>(reach - 1)] : -1;
}

int SpanWordReach::CurrentColumn() {
  const CharRecordList& list = ctx_.line.records;
  std::vector<std::array<int, kCandidateCount>> classes;
  for (int i = first_; i <= last_; ++i) {
    std::array<int, kCandidateCount> c{};
    for (int k = 0; k < kCandidateCount; ++k)
      c[static_cast<std::size_t>(k)] = list.records[static_cast<std::size_t>(i)].classes[static_cast<std::size_t>(k)];
    classes.push_back(c);
  }
  // The pointers are taken only once classes is full, since a push_back that reallocates would
  // leave earlier ones dangling.
  std::vector<WordCell> cells;
  for (int i = first_; i <= last_; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    cells.push_back({classes[static_cast<std::size_t>(i - first_)].data(), r.left + r.width - 1});
  }
  return Column(cells);
}

int ListedWordRecords(const SegmentationContext& ctx) {
  std::vector<PlaceCell> before, line;
  for (const int cls : ctx.line.previous_classes) {
    const int classes[1] = {cls};
    before.push_back(CellOf(classes, false));
  }
  const CharRecordList& list = ctx.line.records;
  for (int i = 0; i < list.count; ++i) line.push_back(CellOf(list.records[static_cast<std::size_t>(i)]));
  return ListedWordReach(LoadedPlaceList(), before, line);
}

int LeadingLabelRecords(const SegmentationContext& ctx) {
  const CharRecordList& list = ctx.line.records;
  std::vector<PlaceCell> line;
  for (int i = 0; i < list.count && i < 2; ++i) line.push_back(CellOf(list.records[static_cast<std::size_t>(i)]));
  return LeadingLabelCells(line);
}

void KeepLineForWords(LineReadingState& line) {
  line.previous_classes.clear();
  for (int i = 0; i < line.records.count; ++i)
    line.previous_classes.push_back(line.records.records[static_cast<std::size_t>(i)].classes[0]);
}

}  // namespace mirrit::idcard
