#include "recognition/travel/ocr/hanzi_glyph_choice.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <utility>

#include "recognition/shared/vector_distance.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/hanzi_classifier.h"
#include "recognition/travel/ocr/latin_cell_reader.h"
#include "recognition/travel/ocr/latin_class_codes.h"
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

// Print whose strokes are at least this many hundredths of the glyph's
// height wide is heavy. The name hanzi of the independently drawn pages
// 1001-1100 and 3001-3100 (one face weight each) measured 0.086 to 0.16
// (median 0.12, nine in ten up to 0.17); the heavy ones of the varied
// print whose gaps the binarisation filled 0.17-0.43, and the serif 吴 of
// page 3067, which thinning took for 武, 0.12.
constexpr int kHeavyStrokeHundredths = 16;

// A text region binarised for one character's glyphs: its labels with the
// picture's top row first, and the box's columns and rows in them.
struct BoxInRegion {
  std::unique_ptr<int16_t[]> reading;
  int width = 0, height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

bool BinariseForBox(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                    const RegionBox& box, BoxInRegion* out) {
  if (image == nullptr || !Inside(region, image_width, image_height)) return false;
  const int width = region.right - region.left + 1, height = region.bottom - region.top + 1;
  if (width > kLargestRegionSide || height > kLargestRegionSide) return false;
  const int left = std::max<int>(box.left, region.left) - region.left;
  const int right = std::min<int>(box.right, region.right) - region.left;
  const int top = std::max<int>(box.top, region.top) - region.top;
  const int bottom = std::min<int>(box.bottom, region.bottom) - region.top;
  if (left > right || top > bottom) return false;
  std::unique_ptr<int16_t[]> labels(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * height]());
  out->reading.reset(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * height]());
  if (!labels || !out->reading) return false;
  BinariseTextRegion(GreyRegion{image, image_width, image_height, region.left, region.top, region.right, region.bottom},
                     labels.get());
  // A read region's boxes count its rows in reading order, the picture's
  // top row first.
  FlipRowsCopy(labels.get(), out->reading.get(), width, height);
  out->width = width;
  out->height = height;
  out->left = left;
  out->top = top;
  out->right = right;
  out->bottom = bottom;
  return true;
}

bool VectorOfBox(const BoxInRegion& b, uint8_t* vector) {
  uint8_t glyph[kGlyphBytes] = {};
  int w = 0, h = 0;
  // Every non-zero label is ink.
  if (!NormaliseGlyph64(LabelImage{b.reading.get(), b.width, b.height}, glyph, 0, SHRT_MAX - 1, b.left, b.top, b.right,
                        b.bottom, &w, &h))
    return false;
  if (std::none_of(glyph, glyph + kGlyphBytes, [](uint8_t v) { return v != 0; })) return false;
  ExtractGlyphFeatures(glyph, vector);
  return true;
}

}  // namespace

bool TextCharGlyphVector(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                         const RegionBox& box, uint8_t* vector) {
  BoxInRegion b;
  return vector != nullptr && BinariseForBox(image, image_width, image_height, region, box, &b) &&
         VectorOfBox(b, vector);
}

std::vector<int> TextCharLatinCodes(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                                    const RegionBox& box) {
  BoxInRegion b;
  if (!BinariseForBox(image, image_width, image_height, region, box, &b)) return {};
  uint8_t glyph[kGlyphBytes] = {};
  int w = 0, h = 0;
  if (!NormaliseGlyph64(LabelImage{b.reading.get(), b.width, b.height}, glyph, 0, SHRT_MAX - 1, b.left, b.top, b.right,
                        b.bottom, &w, &h) ||
      std::none_of(glyph, glyph + kGlyphBytes, [](uint8_t v) { return v != 0; }))
    return {};
  CandidateList candidates{};
  RecogLatinGlyph(glyph, w, h, &candidates, 1);
  std::vector<int> codes;
  for (int k = 0; k < kCandidateCount; ++k) {
    const int code = LatinClassCode(candidates.cls[k]);
    if (code != 0 && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

bool TextCharGlyphVariants(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                           const RegionBox& box, GlyphVariants* variants) {
  if (variants == nullptr) return false;
  variants->count = 0;
  BoxInRegion b;
  if (!BinariseForBox(image, image_width, image_height, region, box, &b) || !VectorOfBox(b, variants->vector[0]))
    return false;
  variants->count = 1;
  // The grey of the box's ink pixels (the region's rows stored bottom up).
  const int stride = (image_width + 3) / 4 * 4;
  auto grey = [&](int x, int row) {
    return image[static_cast<std::size_t>(region.bottom - row) * stride + region.left + x];
  };
  auto ink = [&](int x, int row) -> int16_t& { return b.reading[static_cast<std::size_t>(row) * b.width + x]; };
  int histogram[256] = {};
  int total = 0;
  for (int row = b.top; row <= b.bottom; ++row)
    for (int x = b.left; x <= b.right; ++x)
      if (ink(x, row) != 0) {
        ++histogram[grey(x, row)];
        ++total;
      }
  // The strokes' width, twice the ink over its edge pixels, against the
  // box's height: thin print is measured as binarised alone.
  int edge = 0;
  for (int row = b.top; row <= b.bottom; ++row)
    for (int x = b.left; x <= b.right; ++x)
      if (ink(x, row) != 0 && (x == b.left || x == b.right || row == b.top || row == b.bottom || ink(x - 1, row) == 0 ||
                               ink(x + 1, row) == 0 || ink(x, row - 1) == 0 || ink(x, row + 1) == 0))
        ++edge;
  const long long glyph_height = b.bottom - b.top + 1;
  if (edge == 0 || 2LL * 100 * total < kHeavyStrokeHundredths * edge * glyph_height) return true;
  for (int k = 1; k < kGlyphInkShares; ++k) {
    // The grey below which the kept share of the ink lies; the shares
    // shrink, so each variant takes ink off the one before.
    int cut = 255;
    for (int v = 0, below = 0; v < 256; ++v) {
      below += histogram[v];
      if (100 * static_cast<long long>(below) >= static_cast<long long>(total) * kGlyphInkSharesKept[k]) {
        cut = v;
        break;
      }
    }
    for (int row = b.top; row <= b.bottom; ++row)
      for (int x = b.left; x <= b.right; ++x)
        if (grey(x, row) > cut) ink(x, row) = 0;
    if (!VectorOfBox(b, variants->vector[variants->count])) break;
    ++variants->count;
  }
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

int32_t HanziClassDistance(const GlyphVariants& variants, int cls) {
  if (variants.count <= 0) return -1;
  int64_t sum = 0;
  for (int k = 0; k < variants.count; ++k) {
    const int32_t d = HanziClassDistance(variants.vector[k], cls);
    if (d < 0) return -1;
    sum += d;
  }
  return static_cast<int32_t>(sum / variants.count);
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
