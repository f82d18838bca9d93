// One character's glyph measured against hanzi classes the classifier's
// nearest clusters need not reach: a field whose text is known apart from
// the glyphs (a name spelled by its pinyin) chooses among the hanzi that
// fit that text. Likewise a box cut where a known text's letter would
// stand is read alone by the Latin classifier.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel {

// The glyph vector of the character in `box` (image columns and rows as a
// read text region gives them, inclusive) of the text region `region`
// (binarised as a text region). False when the region or the box lies
// outside the image or holds no ink.
bool TextCharGlyphVector(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                         const RegionBox& box, uint8_t* vector);

// The Latin characters the box of the text region reads as alone, by the
// Latin classifier (capitals, digits and punctuation), nearest first;
// empty when the box holds no glyph.
std::vector<int> TextCharLatinCodes(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                                    const RegionBox& box);

// A character's glyph vectors as binarised and, for heavy print, with
// only the darkest part of its ink kept. Heavy or blurred print fills a
// hanzi's gaps at the region's threshold (刚 boxed as a solid block lay
// nearer 钢 and 肛 than 刚), and its darkest pixels, the strokes' cores,
// show the strokes apart; thin print keeps its shape best as binarised
// (thinned, a serif 吴 lay nearer 武). The shares kept are percentages of
// the ink's pixels, darkest first, 100 the glyph as binarised.
inline constexpr int kGlyphInkShares = 4;
inline constexpr int kGlyphInkSharesKept[kGlyphInkShares] = {100, 80, 65, 50};
struct GlyphVariants {
  uint8_t vector[kGlyphInkShares][kLatinVectorSize] = {};
  int count = 0;  // vectors made, the binarised one first
};

// The glyph vectors of the character in `box` of the text region `region`,
// as TextCharGlyphVector makes the first; false when it makes none.
bool TextCharGlyphVariants(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                           const RegionBox& box, GlyphVariants* variants);

// The distance of a glyph vector to a hanzi class, nearest of its
// sub-prototypes, in the hanzi classifier's units (model distance / 16);
// -1 for no hanzi class.
int32_t HanziClassDistance(const uint8_t* vector, int cls);

// The mean of the variants' distances to a hanzi class; -1 for no hanzi
// class or no variant. The nearest of them lets each hanzi take the
// variant it fits best, and some look-alike fits one of them well: on
// 1000 tuning pages of varied print the mean of four put 21 more pages
// right than the glyph as binarised alone (家 before 嘉, 静 before 景, 刚
// before 钢 and 肛), the nearest of three 14, the mean of three (100, 80,
// 65) 21 and of 100, 75 and 50 18; 20 with thin print measured as
// binarised alone.
int32_t HanziClassDistance(const GlyphVariants& variants, int cls);

// The hanzi classes of GBK codes (lead byte high) as (code, class), in
// class order; codes no class has are left out.
std::vector<std::pair<uint16_t, int>> HanziClassesOfCodes(std::vector<uint16_t> gbk);

}  // namespace mirrit::travel
