#include "recognition/idcard/segmentation/touching_print_span_proposal.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_number_places.h"
#include "recognition/idcard/segmentation/touching_print_pitch.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::touching {
using shared::IsHanziClass;
using namespace mends;  // NOLINT(google-build-using-namespace): the mends' own helpers

namespace {

// The widest span tried, in tenths of a hanzi width: four hanzi joined
// (城北街道 read 黼) and a part of a neighbour.
constexpr int kWidestSpanTenths = 64;
constexpr int kMostCuts = 20;
// The best cuttings (by their cells' mean) the listed words' weighing
// looks at.
constexpr std::size_t kWeighedCuttings = 12;
// A cutting whose forms hold where the records hold a number out of form
// may read this much worse than they do on average.
constexpr int kOutOfFormSlack = 40;
// Cells read only fairly replace a digit's piece when they read this much
// better on average.
constexpr int kFairCellsMargin = 2 * kMeanMargin;
// A hanzi with a share of a digit beside it: this wide (tenths of a hanzi).
constexpr int kOverHanziLowTenths = 12, kOverHanziHighTenths = 14;

// Lines of places: an address, or the back's bureau.
bool PlaceLine(const SegmentationContext& ctx) { return ctx.line.address_line || ctx.line.authority_line; }

}  // namespace

SpanProposal::SpanProposal(SegmentationContext& ctx, int segment_count, int hw, int first, int last, bool out_of_form,
                           bool digits_place, bool letter_pieces)
    : ctx_(ctx), hw_(hw), digits_place_(digits_place) {
  const CharRecordList& list = ctx.line.records;
  if (first < 0 || last >= list.count || first > last) return;
  span_.first_record = first;
  span_.last_record = last;
  span_.left = 1 << 20;
  span_.top = 1 << 20;
  for (int k = first; k <= last; ++k) {
    const CharRecord& r = list.records[static_cast<std::size_t>(k)];
    if (!IsHanziClass(r.classes[0]) && !IsDigit(r.classes[0]) && !(letter_pieces && LetterPiece(r, hw))) return;
    span_.left = std::min(span_.left, static_cast<int>(r.left));
    span_.right = std::max(span_.right, Right(r));
    span_.top = std::min(span_.top, static_cast<int>(r.top));
    span_.bottom = std::max(span_.bottom, Bottom(r));
    current_ += r.scores[0];
    digit_piece_ = digit_piece_ || (IsDigit(r.classes[0]) && r.scores[0] >= kGoodDigitScore);
  }
  TakeRecordsWithin(list);
  uneven_ = UnevenPair(list, hw);
  if (10 * (span_.right - span_.left + 1) > kWidestSpanTenths * hw) return;
  std::vector<int> cuts = CutColumns(ctx, span_, hw, kMostCuts);
  // On a name line, and on a line of places where the span's print runs
  // at one pitch, the span is also cut into hanzi at the hanzi pitch
  // (heavy ink joins 文 into 梅, or leaves a gap inside 杜 and none
  // between it and 集: 杜集区 read 柑垒区, records 32 and 45 columns wide
  // beside hanzi of 39); on a line of places also at the line's own
  // pitch from either end, where the span's ends are no hanzi's (延庆区
  // 延庆镇 read 延庆团瞳谰, 区 joined to a piece of 延: the span's even
  // cuts fall 5-9 columns off the hanzi). A house, unit or room number's
  // digits joined to each other or to what follows them (19号 read 鲥,
  // 152号 read 鲥, 19 read 剪) are cut at a digit's pitch: a joined
  // digit's ink runs on into its neighbour's.
  const bool one_pitch = PlaceLine(ctx) && Unbroken(list, hw);
  if (ctx.line.name_line || one_pitch) AddPitchColumns(span_, hw, cuts);
  if (one_pitch) AddLinePitchColumns(span_, LineHanziPitch(list, hw), hw, cuts);
  // Two hanzi about as wide, each a hanzi and half a digit, are a digit
  // between two hanzi cut in its middle (楼4单 read 樱瘅): a hanzi from
  // either end leaves the digit between them, which no even cut does.
  if (one_pitch && ctx.line.address_line && PoorPairAroundDigit(list, hw)) AddHanziFromEachEnd(span_, hw, cuts);
  if (span_.first_record == span_.last_record && DigitsMayStandAt(ctx, span_.first_record, hw))
    AddDigitPitchColumns(span_, hw, cuts);
  // A number's digit on a wide foot touches the character after it.
  if (ctx.line.address_line && BesideDigits(list)) AddFlatRunEnds(ctx, span_, hw, cuts);
  span_.starts.push_back(span_.left);
  for (int x : cuts) span_.starts.push_back(x + 1);
  span_.starts.push_back(span_.right + 1);
  cutter_ = std::make_unique<SpanCutter>(ctx, segment_count, span_, hw);
  if (out_of_form) cutter_->LooserDigits();
  cuttings_ = cutter_->All();
}

// The best read of the cuttings that make the line spell listed words
// furthest, past `beyond` (a column); nullptr when none reaches past it.
const SpanCutter::Cutting* SpanProposal::Furthest(int beyond, int* column) {
  const SpanCutter::Cutting* furthest = nullptr;
  *column = beyond;
  for (std::size_t k = 0; k < cuttings_.size() && k < kWeighedCuttings; ++k) {
    const int c = Column(k);
    if (c > *column) {
      furthest = &cuttings_[k];
      *column = c;
    }
  }
  return furthest;
}

// The best read cutting when it reads, on average, kMeanMargin better
// than the records and spells listed words no less far than they do
// (`now`); nullptr otherwise.
// With `out_of_form` (the records hold a number no address ends so)
// the cutting, whose forms hold, need read only no worse than
// kOutOfFormSlack above the records' mean.
const SpanCutter::Cutting* SpanProposal::ByScore(int now, bool out_of_form) {
  if (const SpanCutter::Cutting* c = TwoHanziWide(now); c != nullptr) return c;
  if (const SpanCutter::Cutting* c = UnevenPairOfFairCells(now); c != nullptr) return c;
  const auto good =
      std::find_if(cuttings_.begin(), cuttings_.end(), [](const SpanCutter::Cutting& c) { return c.good; });
  if (good == cuttings_.end()) return PiecesOfFairCells(now);
  const SpanCutter::Cutting& best = *good;
  const int records = span_.last_record - span_.first_record + 1;
  // Mean of the cells plus the margin below the mean of the records.
  // A record wider than a hanzi may be beside a narrow one took the
  // narrow one's ink (街社 read 斟土, 70 and 30 columns beside a hanzi
  // width of 48): a cutting into as many cells sets their boundary
  // again, and need only read better.
  // Where an address allows no hanzi, digits need only read better too.
  int margin = kMeanMargin;
  if (out_of_form)
    margin = -kOutOfFormSlack;
  else if (digits_place_ || (best.cells() == records && uneven_))
    margin = 0;
  if ((best.total + best.cells() * margin) * records >= current_ * best.cells()) return nullptr;
  return Column(static_cast<std::size_t>(good - cuttings_.begin())) >= now ? &best : nullptr;
}

// On an address line a record wider than a hanzi beside a narrow one
// that lost its ink to it (甘棠社区 read 甘嘉土区, 社's 礻 joined to 棠,
// 57 and 24 columns beside hanzi 40 high): the best read cutting into
// as many cells, whose cells all read fairly, replaces them when they
// read better on average at all, though not every cell reads well (棠
// read 某 at 211, 社 at 41, against 嘉 at 298 and 土 at 31); the place
// list weighs the address's hanzi later.
const SpanCutter::Cutting* SpanProposal::UnevenPairOfFairCells(int now) {
  if (!ctx_.line.address_line || !uneven_) return nullptr;
  const int records = span_.last_record - span_.first_record + 1;
  const auto same = std::find_if(cuttings_.begin(), cuttings_.end(),
                                 [records](const SpanCutter::Cutting& c) { return c.cells() == records; });
  if (same == cuttings_.end() || same->total >= current_) return nullptr;
  return Column(static_cast<std::size_t>(same - cuttings_.begin())) >= now ? &*same : nullptr;
}

// Where no cutting of good cells stands and the span holds a digit read no
// better than a digit cell may be (a hanzi's piece: 号 cut into two stems
// read 1 at 459 and 400), the best read cutting whose cells all read
// fairly replaces the records when it reads kFairCellsMargin better on
// average, though not every cell reads well (号 read at 224).
const SpanCutter::Cutting* SpanProposal::PiecesOfFairCells(int now) {
  if (!digit_piece_ || cuttings_.empty()) return nullptr;
  const SpanCutter::Cutting& best = cuttings_.front();
  const int records = span_.last_record - span_.first_record + 1;
  if ((best.total + best.cells() * kFairCellsMargin) * records >= current_ * best.cells()) return nullptr;
  return Column(0) >= now ? &best : nullptr;
}

// On an address line a single record kTwoHanziTenths of a hanzi wide or
// wider holds more than one character (a hanzi is about as wide as
// high): the best read cutting into two cells or more, whose cells all
// read fairly, replaces it when they read better on average than it
// does, without the margin and though not every cell reads well (内蒙古
// read 内骷, 71 columns beside hanzi 34 high: 蒙 at 222 and 古 at 35
// against 骷 at 149); the place list weighs the address's hanzi later.
// Elsewhere a cell read only fairly never wins by its reading alone.
const SpanCutter::Cutting* SpanProposal::TwoHanziWide(int now) {
  if (!ctx_.line.address_line || span_.first_record != span_.last_record ||
      10 * (span_.right - span_.left + 1) < kTwoHanziTenths * hw_)
    return nullptr;
  const auto several =
      std::find_if(cuttings_.begin(), cuttings_.end(), [](const SpanCutter::Cutting& c) { return c.cells() >= 2; });
  if (several == cuttings_.end() || several->total >= current_ * several->cells()) return nullptr;
  return Column(static_cast<std::size_t>(several - cuttings_.begin())) >= now ? &*several : nullptr;
}

int SpanProposal::Column(std::size_t k) {
  if (columns_.empty()) columns_.assign(cuttings_.size(), kUnweighed);
  if (columns_[k] != kUnweighed) return columns_[k];
  if (!words_) words_ = std::make_unique<SpanWordReach>(ctx_, span_.first_record, span_.last_record);
  std::vector<WordCell> cells;
  const SpanCutter::Cutting& c = cuttings_[k];
  for (std::size_t j = 0; j + 1 < c.path.size(); ++j) {
    const Cell& cell = cutter_->CellAt(c.path[j], c.path[j + 1]);
    cells.push_back({cell.result.classes.data(), cell.tight.right});
  }
  return columns_[k] = words_->Column(cells);
}

// A neighbouring record whose columns lie within the span's is a piece
// of the span's print (the top of 省 read as a 2 above the rest of it
// joined to 松): the span's cells read all ink between their columns, so
// it is replaced with the span's records, else its ink would be read
// twice.
void SpanProposal::TakeRecordsWithin(const CharRecordList& list) {
  const auto within = [&](int k) {
    const CharRecord& r = list.records[static_cast<std::size_t>(k)];
    return r.left >= span_.left && Right(r) <= span_.right;
  };
  while (span_.first_record > 0 && within(span_.first_record - 1)) {
    --span_.first_record;
    Take(list.records[static_cast<std::size_t>(span_.first_record)]);
  }
  while (span_.last_record + 1 < list.count && within(span_.last_record + 1)) {
    ++span_.last_record;
    Take(list.records[static_cast<std::size_t>(span_.last_record)]);
  }
}
void SpanProposal::Take(const CharRecord& r) {
  span_.top = std::min(span_.top, static_cast<int>(r.top));
  span_.bottom = std::max(span_.bottom, Bottom(r));
  current_ += r.scores[0];
}

// Whether the span is two hanzi read poorly, each wider than a hanzi by a
// share of a digit's width: a digit between two hanzi cut in its middle
// (楼4单 read 樱瘅, 56 and 56 columns beside hanzi of 45).
bool SpanProposal::PoorPairAroundDigit(const CharRecordList& list, int hw) const {
  if (span_.last_record != span_.first_record + 1) return false;
  for (int k = span_.first_record; k <= span_.last_record; ++k) {
    const CharRecord& r = list.records[static_cast<std::size_t>(k)];
    if (!IsHanziClass(r.classes[0]) || r.scores[0] < kPoorWholeScore || 10 * r.width < kOverHanziLowTenths * hw ||
        10 * r.width > kOverHanziHighTenths * hw)
      return false;
  }
  // The digit cut in its middle leaves the two about as wide.
  const int a = list.records[static_cast<std::size_t>(span_.first_record)].width;
  const int b = list.records[static_cast<std::size_t>(span_.last_record)].width;
  return 10 * std::abs(a - b) <= std::max(a, b);
}

// Whether the span holds a digit or follows one.
bool SpanProposal::BesideDigits(const CharRecordList& list) const {
  for (int k = std::max(0, span_.first_record - 1); k <= span_.last_record; ++k)
    if (IsDigit(list.records[static_cast<std::size_t>(k)].classes[0])) return true;
  return false;
}

// Whether the span's records stand with no gap wider than an eighth of a
// hanzi between them: print at one pitch. Across a wider gap the pitch
// cuts would make a cell of the gap (a speck before 山西省 read 国, a
// cell 40 columns wide holding a speck and half the gap).
bool SpanProposal::Unbroken(const CharRecordList& list, int hw) const {
  for (int k = span_.first_record; k < span_.last_record; ++k)
    if (8 * (list.records[static_cast<std::size_t>(k + 1)].left - Right(list.records[static_cast<std::size_t>(k)]) -
             1) >
        hw)
      return false;
  return true;
}

// Whether the span's records hold a record as wide as two hanzi may be
// joined beside a hanzi narrower than kNarrowTenths.
bool SpanProposal::UnevenPair(const CharRecordList& list, int hw) const {
  for (int k = span_.first_record; k < span_.last_record; ++k) {
    const CharRecord& a = list.records[static_cast<std::size_t>(k)];
    const CharRecord& b = list.records[static_cast<std::size_t>(k + 1)];
    const auto wide = [hw](const CharRecord& r) { return 10 * r.width >= kWideTenths * hw; };
    const auto narrow = [hw](const CharRecord& r) {
      return IsHanziClass(r.classes[0]) && 10 * r.width < kNarrowTenths * hw;
    };
    if ((wide(a) && narrow(b)) || (narrow(a) && wide(b))) return true;
  }
  return false;
}

}  // namespace mirrit::idcard::touching
