/*
 * Adapts the segmentation context to the line post-processing: each step hands on the current
 * sub-line's records with a state built afresh at the call. The line's index, number mode, pitch
 * and statistics must therefore be set before a step runs. Trimming and correcting get the record
 * array and a pointer to its count, so they can change how many records the line holds; the two
 * tests and the re-ranking see a span of fixed length.
 */
#include "recognition/idcard/segmentation/line_checks.h"

#include <span>

#include "recognition/idcard/postprocess/candidate_reranking.h"
#include "recognition/idcard/postprocess/confusion_corrections.h"
#include "recognition/idcard/postprocess/line_checks.h"

namespace mirrit::idcard {
namespace {

// The span views the list's own storage and ends at the present count, so take a new one after the
// count changes.
std::span<CharRecord> Records(SegmentationContext& ctx) {
  return {ctx.line.records.records.data(), static_cast<std::size_t>(ctx.line.records.count)};
}
std::span<const CharRecord> Records(const SegmentationContext& ctx) {
  return {ctx.line.records.records.data(), static_cast<std::size_t>(ctx.line.records.count)};
}

}  // namespace

LinePostState PostStateOf(const SegmentationContext& ctx) {
  const LineReadingState& line = ctx.line;
  return {.line_index = line.line_index,
          .last_line_index = line.last_line_index,
          .number_line_mode = line.hub.number_line_mode,
          .reference_size = line.hub.pitch,
          .last_alnum_width = line.stats.alpha_width,
          .last_alnum_height = line.stats.alpha_height,
          .last_hanzi_height = line.stats.hanzi_height};
}

int IsNumberLine(const SegmentationContext& ctx) { return IsNumberLine(Records(ctx), PostStateOf(ctx)); }

void TrimNumberLine(SegmentationContext& ctx) {
  TrimNumberLine(ctx.line.records.records.data(), &ctx.line.records.count, kMaxCharRecords, PostStateOf(ctx));
}

void RerankLineCandidates(SegmentationContext& ctx) {
  if (ctx.line.records.count > 0) RerankLineCandidates(Records(ctx), PostStateOf(ctx));
}

void CorrectLineConfusions(SegmentationContext& ctx) {
  CorrectLineConfusions(ctx.line.records.records.data(), &ctx.line.records.count, PostStateOf(ctx));
}

int IsJunkLine(const SegmentationContext& ctx) { return IsJunkLine(Records(ctx), PostStateOf(ctx)); }

}  // namespace mirrit::idcard
