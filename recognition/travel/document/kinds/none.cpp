// Kind 10: answers -10 without looking at the image (it takes no depth).
#include "recognition/travel/document/kinds/document_kind_ops.h"

namespace mirrit::travel {
namespace {

int NoFrontEnd(const KindPage&, TravelDocSlots*, const KindHooks&) { return kFrontEndBadDepth; }
const KindHooks kNoHooks = {};

}  // namespace

const DocumentKindOps kNoneKind = {
    .kind = kKindNone,
    .takes_depth = TakesNoDepth,
    .cleared_slots = 0,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = NoFrontEnd,
    .hooks = &kNoHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
