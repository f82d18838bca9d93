// Reading a field's span of the straightened page again on its own, in the
// rows its characters stand in: heavy print read within the whole line box
// can break one hanzi into pieces or join two into one, and the same span
// read alone is cut at its characters.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// Reads columns left..right, rows top..bottom of the page (W x H) into
// `record` as a line of its own (its box clamped to the page); the line
// reader's state is left as it was. False when the line reader rejects it.
bool ReadSpanAlone(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, FieldBox span,
                   CardLineRecord& record);

// Reads columns left..right, rows top..bottom of the page into `record` as
// ReadSpanAlone does, keeping what it holds however little (one digit):
// the number of characters read.
int ReadPieceAlone(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, FieldBox piece,
                   CardLineRecord& record);

// The record's hanzi, its one-byte characters left out.
std::string HanziOf(const CardLineRecord& record);

}  // namespace mirrit::idcard
