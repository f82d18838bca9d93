// Hands an engine image to the front end of its document kind.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/glyph_feature_memo.h"

namespace mirrit::travel {

// The image type is tested before the kind, so a wrong type together with an unknown kind answers
// -1, not 1. Both leave the slots as they were.
int RecogTravelDocImage(uint8_t* pixels, int width, int height, int image_type, int kind, TravelDocSlots* slots,
                        const char* page_image_path, const char* box_image_path) {
  if (image_type != kImageTypeColour && image_type != kImageTypeGrey) return -1;
  const DocumentKindOps* ops = FindDocumentKind(kind);
  if (ops == nullptr) return 1;
  const KindPage page = {
      .pixels = pixels,
      .width = width,
      .height = height,
      .depth = image_type == kImageTypeColour ? 24 : 8,
      .page_image_path = page_image_path,
      .box_image_path = box_image_path,
  };
  // Must stay a named object: it then lives until the front end has returned, while a temporary
  // would end before the run began.
  const GlyphMemoScope memo;
  return RunDocumentKind(*ops, page, slots);
}

}  // namespace mirrit::travel
