// The commonest names the country gives its streets, roads and estates,
// read whole where print turned one of their two characters into a
// look-alike: the place list ends at the village, so nothing else weighs
// them. Both fronts' addresses go through this rule.
#pragma once

#include <vector>

#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {

// Of the commonest names before a street's, road's or estate's word, the
// one whose other character the cells read as printed, where the glyph of
// the cell read otherwise lies at most kMaxLookAlikePercent farther from
// its character than from the one read (幸福小区 read 幸摇小区, 团结街 read
// 疆结街, 振兴路 read 扳兴路: 7-34 % farther on the tuning fronts, names read
// as printed 129 % and more from any other of these). The nearest name
// stands; two as near, a pair read as a listed name, or a cell without its
// glyph leave the cells as read. True when a cell was put right.
bool ReadCommonStreetNames(std::vector<PlaceCell>& cells, const GlyphLikeness& likeness);

}  // namespace mirrit::idcard
