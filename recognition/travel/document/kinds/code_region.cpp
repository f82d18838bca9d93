// Kind 1, the passport code-line region: grey or colour pages. A grey page
// is deskewed and turned, its code lines located and read, and the photo
// box placed from them; a colour page has its photo box placed on the
// colour copy first, then its code lines are read from the grey copy.
#include "recognition/travel/document/code_lines/code_line_location.h"
#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

// Locates and reads the code lines of a grey working image (which may be
// cropped and turned in place). 0, or -80 when the lines are not located.
int ReadCodeLinesOf(WorkImage& grey, TravelDocSlots* slots) {
  int left = 0, first_row = 0, right = 0, last_row = 0;
  TrimCodeBand(grey.pixels.get(), &grey.width, &grey.height, &left, &first_row, &right, &last_row);
  CodeLineBox boxes[3] = {};
  int count = 0;
  if (LocateCodeLines(grey.pixels.get(), grey.width, grey.height, boxes, &count) != 0) return kFrontEndNoCodeLines;
  ReadCodeRegionLines(grey.pixels.get(), grey.width, grey.height, slots, boxes, count);
  return kFrontEndOk;
}

int ReadGreyCodeRegion(const KindPage& page, TravelDocSlots* slots) {
  WorkImage grey;
  if (DeskewInto(page.pixels, page.width, page.height, 0, &grey) != 0) return kFrontEndNotFound;
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  const int result = ReadCodeLinesOf(grey, slots);
  if (result != kFrontEndOk) return result;
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  int32_t photo[4] = {};
  LocateGreyPhotoBox(grey.pixels.get(), grey.width, grey.height, photo);
  SaveRegionBox(page.box_image_path, grey.pixels.get(), grey.width, grey.height, photo, 8);
  return kFrontEndOk;
}

int ReadColourCodeRegion(const KindPage& page, TravelDocSlots* slots) {
  WorkImage colour;
  if (!CopyInto(page.pixels, page.width, page.height, 24, &colour)) return kFrontEndNoMemory;
  HalfTurnColourImage(colour.pixels.get(), colour.width, colour.height);
  int32_t photo[4] = {};
  const int found = LocateColourPhotoBox(colour.pixels.get(), colour.width, colour.height, photo);
  if (found != 0) return found;
  SaveRegionBox(page.box_image_path, colour.pixels.get(), colour.width, colour.height, photo, 24);
  uint8_t* converted = nullptr;
  if (GreyFromColour(colour.pixels.get(), colour.width, colour.height, &converted) != 0) return kFrontEndNoMemory;
  WorkImage grey;
  grey.pixels.reset(converted);
  grey.width = colour.width;
  grey.height = colour.height;
  const int result = ReadCodeLinesOf(grey, slots);
  if (result != kFrontEndOk) return result;
  SavePageImage(page.page_image_path, colour.pixels.get(), colour.width, colour.height, 24);
  return kFrontEndOk;
}

}  // namespace

int RecogKindCodeRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks&) {
  if (page.depth == 8) return ReadGreyCodeRegion(page, slots);
  if (page.depth == 24) return ReadColourCodeRegion(page, slots);
  return kFrontEndBadDepth;
}

const KindHooks kCodeRegionHooks = {};

const DocumentKindOps kCodeRegionKind = {
    .kind = kKindCodeRegion,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 16,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindCodeRegion,
    .hooks = &kCodeRegionHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
