// A nation the sex line's reading leaves outside the nation list: heavy
// print joins two of its hanzi into one cell (傈僳 read as one look-alike)
// or breaks one into pieces (鄂温克 read 铡11晨克). The nation's span is
// read again one character box at a time.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// When fields.nation (as the field locator left it) is no listed nation,
// reads the span of fields.nation_box of the straightened page (W x H)
// again cut into as many character boxes as the span is wide, and stores
// the listed nation they read, if any.
void RereadNation(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                  IdCardFields& fields);

// When fields.nation is still no listed nation and the sex line among
// records 0 .. count - 1 read it as one to four hanzi of a character's
// width each (a lone 畲 of heavy print read 窗, its next candidates 害 富
// 亩 宙), stores the listed nation their glyphs lie nearest
// (NationByGlyphs), if any: the value is no 汉 left by default.
void NationNearestByGlyphs(const CardLineRecord* records, int count, IdCardFields& fields);

}  // namespace mirrit::idcard
