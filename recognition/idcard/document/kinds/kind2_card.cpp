// Kind 2, the newer ID card: the front or the back, told apart on the page.
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/kinds/card_page_kind_ops.h"
#include "recognition/idcard/document/page_flows.h"

namespace mirrit::idcard {
namespace {

int ReadKind2Page(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                  const char* box_image_path) {
  if (const std::optional<LineGroup> title = Kind2BackTitle(pixels, width, height))
    return ReadKind2Back(pixels, width, height, *title, slots, save_back_path, box_image_path);
  return ReadKind2Front(pixels, width, height, slots, save_back_path, box_image_path);
}

}  // namespace

const CardPageKindOps kKind2Card = {
    .kind = kCardKind2,
    .clears_slots_on_entry = false,
    .not_loaded = kKind2ImageNotLoaded,
    .depth_unsupported = kKind2DepthUnsupported,
    .not_turned = kKind2OutOfMemory,
    .read = ReadKind2Page,
};

}  // namespace mirrit::idcard
