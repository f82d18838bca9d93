// One character's glyph measured against hanzi classes the classifier's
// nearest clusters need not reach: a field whose text is known apart from
// the glyphs (a name spelled by its pinyin) chooses among the hanzi that
// fit that text.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// The glyph vector of the character in `box` (image columns and rows as a
// read text region gives them, inclusive) of the text region `region`
// (binarised as a text region). False when the region or the box lies
// outside the image or holds no ink.
bool TextCharGlyphVector(const uint8_t* image, int image_width, int image_height, const RegionBox& region,
                         const RegionBox& box, uint8_t* vector);

// The distance of a glyph vector to a hanzi class, nearest of its
// sub-prototypes, in the hanzi classifier's units (model distance / 16);
// -1 for no hanzi class.
int32_t HanziClassDistance(const uint8_t* vector, int cls);

// The hanzi classes of GBK codes (lead byte high) as (code, class), in
// class order; codes no class has are left out.
std::vector<std::pair<uint16_t, int>> HanziClassesOfCodes(std::vector<uint16_t> gbk);

}  // namespace mirrit::travel
