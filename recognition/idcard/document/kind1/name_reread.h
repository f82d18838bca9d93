// A name read with one-byte characters among its hanzi: heavy print broke
// one of them into pieces read as digits (凯 read 291, 覃 read 瑶2). The
// name's span is read again on its own.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// When fields.name (as the field locator left it) holds a hanzi and a
// one-byte character, reads the span of fields.name_line of the
// straightened page (W x H) alone and keeps that reading when it is two to
// four hanzi and nothing else.
void RereadBrokenName(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                      IdCardFields& fields);

}  // namespace mirrit::idcard
