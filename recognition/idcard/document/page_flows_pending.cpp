// Until the kind-2 page flows are written, every kind-2 card is answered as
// not read.
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/page_flows.h"

namespace mirrit::idcard {

int IsKind2BackSide(const uint8_t*, int32_t, int32_t) { return 0; }

int ReadKind2Front(uint8_t*, int32_t, int32_t, IdCardSlots*, const char*, const char*) { return kCardNotRead; }

int ReadKind2Back(uint8_t*, int32_t, int32_t, IdCardSlots*, const char*, const char*) { return kCardNotRead; }

}  // namespace mirrit::idcard
