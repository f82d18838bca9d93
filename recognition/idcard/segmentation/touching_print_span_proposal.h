// A span of a few neighbouring records of touching print cut again as
// one: the cuttings whose cells all read well, best read first, how far
// each makes the line spell listed words (weighed on demand), and which of
// them, if any, reads clearly enough better than the records to take their
// place by its reading alone.
#pragma once

#include <memory>
#include <vector>

#include "recognition/idcard/segmentation/segmentation_context.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/idcard/segmentation/touching_print_words.h"

namespace mirrit::idcard::touching {

// Records first..last cut again as one span: the cuttings whose cells are
// all good, best read first, and how far each makes the line spell listed
// words (weighed on demand).
class SpanProposal {
 public:
  // With `out_of_form` (the records hold a number no address ends so) its
  // digit cells are judged by the looser limit.
  // With `letter_pieces` a letter narrower than half a hanzi may stand in
  // the span as a piece of a hanzi.
  SpanProposal(SegmentationContext& ctx, int segment_count, int hw, int first, int last, bool out_of_form,
               bool digits_place = false, bool letter_pieces = false);

  bool empty() const { return cuttings_.empty(); }

  // The best read of the cuttings that make the line spell listed words
  // furthest, past `beyond` (a column); nullptr when none reaches past it.
  const SpanCutter::Cutting* Furthest(int beyond, int* column);

  // The best read cutting when it reads, on average, kMeanMargin better
  // than the records and spells listed words no less far than they do
  // (`now`); nullptr otherwise.
  // With `out_of_form` (the records hold a number no address ends so)
  // the cutting, whose forms hold, need read only no worse than
  // kOutOfFormSlack above the records' mean.
  const SpanCutter::Cutting* ByScore(int now, bool out_of_form);

  // The records the span replaces, and their scores' total.
  int FirstRecord() const { return span_.first_record; }
  int LastRecord() const { return span_.last_record; }
  int RecordsTotal() const { return current_; }

  // The records replaced by the cutting's cells.
  bool Apply(const SpanCutter::Cutting& chosen) { return ApplyCutting(ctx_, span_, *cutter_, chosen); }

 private:
  const SpanCutter::Cutting* UnevenPairOfFairCells(int now);
  const SpanCutter::Cutting* TwoHanziWide(int now);
  const SpanCutter::Cutting* PiecesOfFairCells(int now);
  int Column(std::size_t k);
  void TakeRecordsWithin(const CharRecordList& list);
  void Take(const CharRecord& r);
  bool Unbroken(const CharRecordList& list, int hw) const;
  bool BesideDigits(const CharRecordList& list) const;
  bool PoorPairAroundDigit(const CharRecordList& list, int hw) const;
  bool UnevenPair(const CharRecordList& list, int hw) const;

  static constexpr int kUnweighed = -2;
  SegmentationContext& ctx_;
  int hw_;
  Span span_;
  int current_ = 0;
  std::unique_ptr<SpanCutter> cutter_;
  std::vector<SpanCutter::Cutting> cuttings_;
  std::unique_ptr<SpanWordReach> words_;
  std::vector<int> columns_;
  bool uneven_ = false;
  bool digits_place_ = false;
  bool digit_piece_ = false;  // the records hold a digit read no better than a digit cell may be
};

}  // namespace mirrit::idcard::touching
