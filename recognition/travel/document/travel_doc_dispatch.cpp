// Hands an engine image to the front end of its document kind.
#include "recognition/travel/document/front_ends.h"
#include "recognition/travel/document/travel_doc_engine.h"

namespace mirrit::travel {

int RecogTravelDocImage(uint8_t* pixels, int width, int height, int image_type,
                        int kind, TravelDocSlots* slots,
                        const char* page_image_path,
                        const char* box_image_path) {
  if (image_type != kImageTypeColour && image_type != kImageTypeGrey) return -1;
  const int depth = image_type == kImageTypeColour ? 24 : 8;
  const char* page = page_image_path;
  const char* box = box_image_path;
  switch (kind) {
    case kKindCodeRegion:
      return RecogKindCodeRegion(pixels, width, height, depth, slots, page, box);
    case kKindPassport: {
      // A page whose layout is not found may still carry readable code lines.
      const int result = RecogKindPassport(pixels, width, height, depth, slots, page, box);
      if (result == kFrontEndOk) return result;
      return RecogKindCodeRegion(pixels, width, height, depth, slots, page, box);
    }
    case kKindHkMacaoPermit:
      return RecogKindHkMacaoPermit(pixels, width, height, depth, slots, page, box);
    case kKindThreeLineCode:
      return RecogKindThreeLineCode(pixels, width, height, depth, slots, page);
    case kKindTaiwanPermit:
      return RecogKindTaiwanPermit(pixels, width, height, depth, slots, page, box);
    case kKindTenRegion:
      return RecogKindTenRegion(pixels, width, height, depth, slots, page, box);
    case kKindEightRegion:
      return RecogKindEightRegion(pixels, width, height, depth, slots, page);
    case kKindSixRegion:
      return RecogKindSixRegion(pixels, width, height, depth, slots, page);
    case kKindSevenRegion:
      return RecogKindSevenRegion(pixels, width, height, depth, slots, page);
    case kKindNone:
      return -10;
    default:
      return 1;
  }
}

}  // namespace mirrit::travel
