// Straightening of a card front and location of its text lines: the skew
// is estimated from the centres of ink components, the image turned, the
// portrait found (the card turned by a half turn when the portrait lies on
// the wrong side), the card window trimmed and binarised and its text-line
// boxes found.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "recognition/idcard/image/image_types.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

inline constexpr int kMaxStraightenedLines = 18;
// Line-box array: 18 boxes of (left, right, top, bottom), then the
// portrait box at elements 72-75 (all zero without a portrait).
inline constexpr int kLineBoxArraySize = 76;
inline constexpr int kPortraitBoxOffset = 72;

// Results besides the line count.
inline constexpr int kStraightenRotationFailed = -70;  // turning or memory
inline constexpr int kStraightenBinariseFailed = -75;  // also: no window left to binarise
inline constexpr int kStraightenLineBoxesFailed = -90;

// The skew of the card's text lines in radians (positive: lines rise to the
// right; turning the image by this angle straightens it): a coarse search
// over -20..+20 degrees and a fine one around its answer, over the
// components of ordinary character size. 0 without components or when the
// searches find nothing.
double EstimateCardSkew(const uint8_t* image, int32_t width, int32_t height);

// Keeps the components of ordinary character size (against the mean size
// of those 6-79 wide and 11-79 tall), in their order.
void FilterSkewComponents(std::vector<InkComponent>& components);

// Which of the found boxes (from the foot of the card up) are taken as
// lines: those of line size (30 columns wide or more, 20-200 rows high),
// and when more than kMaxStraightenedLines of them are found, the
// narrowest are left out; the answer flags the boxes left out.
std::vector<bool> LinesLeftOut(const std::vector<PixelWindow>& boxes);

// Straightens `image` (8 bits, width x height) into a new buffer handed to
// *out (the caller frees it with FreeBuffer), with its size in *out_width
// and *out_height; fills `line_boxes` (kLineBoxArraySize values) and sets
// *portrait_flag to 1 when a portrait was found. When the card is turned by
// a half turn the caller's image is turned in place too. With a
// `debug_path`, the input image (after a possible half turn) is saved there.
// Returns the number of line boxes (0-18) or one of the negative results;
// on a failure nothing is handed out.
int StraightenIdCardImage(uint8_t* image, int32_t width, int32_t height, uint8_t** out, int32_t* out_width,
                          int32_t* out_height, int32_t* line_boxes, const char* debug_path, int32_t* portrait_flag,
                          SegmentationContext& context);

}  // namespace mirrit::idcard
