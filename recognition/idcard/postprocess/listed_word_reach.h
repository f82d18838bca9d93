// How far a line's first cells spell words the engine knows whole: the
// places of an address (province, city, district or county, town or street,
// each listed under the one before), an issuing bureau (a listed city or
// county, 公安局, a listed district's name and 分局) and a two-character
// surname at a name's start.
//
// The segmentation weighs its hypotheses of touching print with this: a
// cutting whose cells spell such words further than the records it would
// replace reads the line as printed. Only whole listed words count, from
// the line's start or going on from the line before; villages, roads,
// estates and house numbers never do (villages are many, and one a
// character from another is common).
#pragma once

#include <vector>

#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {

// The number of `line`'s first cells that lie in listed words (a label
// 住址 or 姓名 at its start counted with them when words follow it; 0 when
// none do). `before` holds the cells of the line read before this one on
// the card (text only), from which an address may go on. `list` may be
// empty: bureaus and places then count nothing, surnames still do.
int ListedWordReach(const PlaceList& list, const std::vector<PlaceCell>& before, const std::vector<PlaceCell>& line);

// The cells of a label 住址 or 姓名 leading `line` (its 住 may be misread),
// where the listed words would start; 0 when no label leads it.
int LeadingLabelCells(const std::vector<PlaceCell>& line);

}  // namespace mirrit::idcard
