// The document kinds by number, and the order every front end runs in.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

constexpr const DocumentKindOps* kKinds[] = {
    &kCodeRegionKind, &kPassportKind,    &kHkMacaoPermitKind, &kThreeLineCodeKind, &kTaiwanPermitKind,
    &kTenRegionKind,  &kEightRegionKind, &kSixRegionKind,     &kSevenRegionKind,   &kNoneKind,
};

}  // namespace

const DocumentKindOps* FindDocumentKind(int kind) {
  for (const DocumentKindOps* ops : kKinds) {
    if (ops->kind == kind) return ops;
  }
  return nullptr;
}

int RunDocumentKind(const DocumentKindOps& ops, const KindPage& page, TravelDocSlots* slots) {
  int result = kFrontEndBadDepth;
  if (ops.clearing == SlotClearing::kBeforeDepthCheck) ClearTravelDocSlots(slots, ops.cleared_slots);
  if (ops.takes_depth(page.depth)) {
    if (ops.clearing == SlotClearing::kAfterDepthCheck) ClearTravelDocSlots(slots, ops.cleared_slots);
    // A recognition keeps no state: flags a region reader set for an
    // earlier document must not steer this one.
    EngineFlags() = RecogFlags{};
    result = ops.front_end(page, slots, *ops.hooks);
  }
  if (result != kFrontEndOk && ops.fallback != nullptr) return RunDocumentKind(*ops.fallback, page, slots);
  return result;
}

}  // namespace mirrit::travel
