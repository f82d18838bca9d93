// The text-line box finder of the straightening step: turns the binarised
// card window into at most 100 boxes, each holding one text line or one
// block of the card.
//
// Records are ink components (left, right, top, bottom, ink) of the bitmap;
// a negative left marks a record that no longer takes part (the marks
// below). Boxes are (left, right, top, bottom), inclusive.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

inline constexpr int kMaxTextLineBoxes = 100;
// Most records that go on to the merges once the non-text ones are marked:
// a card window holds about a hundred, a page of noise thousands.
inline constexpr int kMaxLineRecords = 2000;

// Marks of records that no longer take part.
inline constexpr int32_t kMarkOutside = -1;   // outside the bitmap or too large
inline constexpr int32_t kMarkSpeck = -3;     // speck or margin mark
inline constexpr int32_t kMarkBorder = -4;    // border line or non-text block
inline constexpr int32_t kMarkThinLine = -5;  // thin tall line
inline constexpr int32_t kMarkPortrait = -6;  // portrait-like block
inline constexpr int32_t kMarkAbsorbed = -7;  // absorbed into another record

using LineRecords = std::vector<InkComponent>;

inline bool IsLive(const InkComponent& r) { return r.left >= 0; }

// The boxes of the packed bitmap's text lines and blocks; nullopt when the
// components cannot be collected, a buffer cannot be allocated, more than
// kMaxLineRecords records are left for the merges, or more than 100 boxes
// remain.
std::optional<std::vector<PixelWindow>> FindTextLineBoxes(const uint8_t* bitmap, int32_t width, int32_t height);

// The steps of FindTextLineBoxes, in order.
void MarkNonTextComponents(LineRecords& records, int32_t width, int32_t height);
void CompactComponents(LineRecords& records);

struct ComponentSpacing {
  int32_t mean_width = 0;
  int32_t mean_height = 0;
  int32_t mean_horizontal_gap = 0;
  int32_t mean_vertical_gap = 0;
};
ComponentSpacing MeasureComponentSpacing(const LineRecords& records);
void MergeComponentsIntoLines(LineRecords& records, const ComponentSpacing& spacing);
void AttachSpecks(LineRecords& records);
void ChooseAxisMerge(LineRecords& records);
void MergeAlongRows(LineRecords& records, int32_t tolerance, bool strict);
void MergeAlongColumns(LineRecords& records, int32_t tolerance, bool strict);
void AttachSmallToNearest(LineRecords& records);

}  // namespace mirrit::idcard
