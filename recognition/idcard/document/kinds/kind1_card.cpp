// Kind 1, the resident ID card: one page flow for the card.
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/kinds/card_page_kind_ops.h"
#include "recognition/idcard/document/page_flows.h"

namespace mirrit::idcard {

const CardPageKindOps kKind1Card = {
    .kind = kCardKind1,
    .clears_slots_on_entry = true,
    .not_loaded = kKind1ImageNotLoaded,
    .depth_unsupported = kKind1ImageUnusable,
    .not_turned = kKind1ImageUnusable,
    .read = RunKind1PageFlow,
};

}  // namespace mirrit::idcard
