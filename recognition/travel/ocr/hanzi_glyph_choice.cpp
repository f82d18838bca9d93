#include "recognition/travel/ocr/hanzi_glyph_choice.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <utility>

#include "recognition/shared/vector_distance.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/hanzi_classifier.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "recognition/travel/ocr/region_binarisation.h"
#include "recognition/travel/ocr/region_field_lines.h"

namespace mirrit::travel {
namespace {

// The largest region binarised for one character's glyph.
constexpr int kLargestRegionSide = 4000;

bool Inside(const RegionBox& box, int width, int height) {
  return box.left >= 0 && box.top >= 0 && box.left <= box.right && box.top <= box.bottom && box.right < width &&
         box.bottom < height;
}

}  // namespace

bool TextCharGlyphVector(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                         const RegionBox& box, uint8_t* vector) {
  if (image == nullptr || vector == nullptr || !Inside(region, image_width, image_height)) return false;
  const int width = region.right - region.left + 1, height = region.bottom - region.top + 1;
  if (width > kLargestRegionSide || height > kLargestRegionSide) return false;
  const int left = std::max<int>(box.left, region.left) - region.left;
  const int right = std::min<int>(box.right, region.right) - region.left;
  const int top = std::max<int>(box.top, region.top) - region.top;
  const int bottom = std::min<int>(box.bottom, region.bottom) - region.top;
  if (left > right || top > bottom) return false;
  std::unique_ptr<int16_t[]> labels(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * height]());
  std::unique_ptr<int16_t[]> reading(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * height]());
  if (!labels || !reading) return false;
  BinariseTextRegion(GreyRegion{image, image_width, image_height, region.left, region.top, region.right, region.bottom},
                     labels.get());
  // A read region's boxes count its rows in reading order, the picture's
  // top row first.
  FlipRowsCopy(labels.get(), reading.get(), width, height);
  uint8_t glyph[kGlyphBytes] = {};
  int w = 0, h = 0;
  // Every non-zero label is ink.
  if (!NormaliseGlyph64(LabelImage{reading.get(), width, height}, glyph, 0, SHRT_MAX - 1, left, top, right, bottom, &w,
                        &h))
    return false;
  if (std::none_of(glyph, glyph + kGlyphBytes, [](uint8_t v) { return v != 0; })) return false;
  ExtractGlyphFeatures(glyph, vector);
  return true;
}

int32_t HanziClassDistance(const uint8_t* vector, int cls) {
  if (vector == nullptr || cls < 0 || cls >= kHanziClassLimit) return -1;
  const OcrTables& t = Tables();
  int32_t best = INT32_MAX;
  for (int s = 0; s < kHanziSubPerClass; ++s)
    best = std::min<int32_t>(best, mirrit::shared::VectorDistance(vector, t.hanzi_sub_prototypes[cls * kHanziSubPerClass + s],
                                                                  kGlyphVectorSize));
  return best / 16;
}

std::vector<std::pair<uint16_t, int>> HanziClassesOfCodes(std::vector<uint16_t> gbk) {
  std::sort(gbk.begin(), gbk.end());
  std::vector<std::pair<uint16_t, int>> found;
  for (int cls = 0; cls < kHanziClassLimit; ++cls) {
    // The code index holds the lead byte low.
    const auto code = static_cast<uint16_t>(ClassCodeOf(cls));
    const auto lead_high = static_cast<uint16_t>((code & 0xFF) << 8 | code >> 8);
    if (std::binary_search(gbk.begin(), gbk.end(), lead_high)) found.emplace_back(lead_high, cls);
  }
  return found;
}

}  // namespace mirrit::travel
