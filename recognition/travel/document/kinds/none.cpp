// Kind 10: answers -10 without looking at the image (it takes no depth).
#include "recognition/travel/document/kinds/document_kind_ops.h"

namespace mirrit::travel {
namespace {

int NothingToLocate(const KindPage&, LocatedPage*) { return kFrontEndBadDepth; }
int NothingToRead(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndBadDepth; }

}  // namespace

const DocumentKindOps kNoneKind = {
    .kind = kKindNone,
    .takes_depth = TakesNoDepth,
    .cleared_slots = 0,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = NothingToLocate,
    .read = NothingToRead,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
