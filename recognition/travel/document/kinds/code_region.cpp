// Kind 1, the passport code-line region: grey or colour pages. A grey page
// is deskewed and turned, its code lines located and read, and the photo
// box placed from them; a colour page has its photo box placed on the
// colour copy first, then its code lines are read from the grey copy.
#include <memory>
#include <new>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/code_lines/code_line_location.h"
#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kCodeRegionClearedSlots = 16;

using Locator = int (*)(uint8_t*, int, int, CodeLineBox*, int*);

// Locates and reads the code lines; the check digits, none held (-1) when
// the lines are not located.
CodeChecks ReadLocatedLines(WorkImage& grey, TravelDocSlots* slots, Locator locate, int* located = nullptr) {
  CodeLineBox boxes[3] = {};
  int count = 0;
  const int result = locate(grey.pixels.get(), grey.width, grey.height, boxes, &count);
  if (located != nullptr) *located = result;
  if (result != 0) return {.held = -1, .total = 0};
  ReadCodeRegionLines(grey.pixels.get(), grey.width, grey.height, slots, boxes, count);
  return CountCodeChecks(slots, count);
}

// Reads the lines the way up their place suggests; when not every check
// digit then holds, the other way up too, keeping the reading with more
// holding checks (the image is left the way it was read). The checks of
// the reading kept (held -1 when the lines are not located either way).
CodeChecks ReadEitherWayUp(WorkImage& grey, TravelDocSlots* slots, int cleared_slots) {
  int located = 0;
  const CodeChecks first_way = ReadLocatedLines(grey, slots, LocateCodeLines, &located);
  if (first_way.held >= 0 && first_way.held == first_way.total) return first_way;
  const std::unique_ptr<TravelDocSlots> first(new (std::nothrow) TravelDocSlots(*slots));
  if (!first) return first_way;
  ClearTravelDocSlots(slots, cleared_slots);
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  // Found nowhere the first way, the middle of the image turned was looked
  // at already.
  const CodeChecks other =
      ReadLocatedLines(grey, slots, located == 1 ? LocateCodeLinesWhollyAsTurned : LocateCodeLinesAsTurned);
  if (other.held > first_way.held) return other;
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  *slots = *first;
  return first_way;
}

// Locates and reads the code lines of a grey working image (which may be
// cropped and turned in place). When the reading's checks do not vouch for
// it, the lines are looked for anywhere on the image, as on a document
// smaller than the glass, and the window around them read. 0, or -80 when
// the lines are not located or their checks do not vouch for the reading.
int ReadCodeLinesOf(WorkImage& grey, TravelDocSlots* slots, int cleared_slots) {
  int left = 0, first_row = 0, right = 0, last_row = 0;
  TrimCodeBand(grey.pixels.get(), &grey.width, &grey.height, &left, &first_row, &right, &last_row);
  CodeChecks checks = ReadEitherWayUp(grey, slots, cleared_slots);
  if (checks.Vouch()) return kFrontEndOk;
  CodeLineWindow window;
  WorkImage cropped;
  uint8_t* pixels = nullptr;
  if (FindCodeLineWindow(grey.pixels.get(), grey.width, grey.height, &window) &&
      (window.right - window.left + 1 < grey.width || window.last_row - window.first_row + 1 < grey.height) &&
      CropImage(grey.pixels.get(), grey.width, grey.height, window, &pixels, &cropped.width, &cropped.height)) {
    cropped.pixels.reset(pixels);
    // The window may still show glass beside paper darker than it.
    TrimCodeBand(cropped.pixels.get(), &cropped.width, &cropped.height, &left, &first_row, &right, &last_row);
    const std::unique_ptr<TravelDocSlots> before(new (std::nothrow) TravelDocSlots(*slots));
    if (before) {
      ClearTravelDocSlots(slots, cleared_slots);
      const CodeChecks in_window = ReadEitherWayUp(cropped, slots, cleared_slots);
      if (in_window.held > checks.held) {
        checks = in_window;
        grey = std::move(cropped);
      } else {
        *slots = *before;
      }
    }
  }
  return checks.Vouch() ? kFrontEndOk : kFrontEndNoCodeLines;
}

int ReadGreyCodeRegion(const KindPage& page, TravelDocSlots* slots) {
  WorkImage grey;
  if (DeskewInto(page.pixels, page.width, page.height, 0, &grey) != 0) return kFrontEndNotFound;
  const int result = ReadStraightCodeRegion(grey, slots);
  if (result == kFrontEndOk) SaveCodeRegionImages(grey, page);
  return result;
}

int ReadColourCodeRegion(const KindPage& page, TravelDocSlots* slots) {
  WorkImage colour;
  if (!CopyInto(page.pixels, page.width, page.height, 24, &colour)) return kFrontEndNoMemory;
  HalfTurnColourImage(colour.pixels.get(), colour.width, colour.height);
  int32_t photo[4] = {};
  // When the edge-map locator misses the lines (a document smaller than the
  // glass, a pattern behind them), the box it leaves is the fixed one and
  // the lines are still looked for on the grey copy; only when they are not
  // read either is its answer given.
  const int found = LocateColourPhotoBox(colour.pixels.get(), colour.width, colour.height, photo);
  if (found < 0) return found;
  if (found == 0) SaveRegionBox(page.box_image_path, colour.pixels.get(), colour.width, colour.height, photo, 24);
  uint8_t* converted = nullptr;
  if (GreyFromColour(colour.pixels.get(), colour.width, colour.height, &converted) != 0) return kFrontEndNoMemory;
  WorkImage grey;
  grey.pixels.reset(converted);
  grey.width = colour.width;
  grey.height = colour.height;
  // The lines are read from a deskewed grey copy first; when they are not
  // read there, from the page as it lies.
  WorkImage spare;
  if (!CopyInto(grey.pixels.get(), grey.width, grey.height, 8, &spare)) return kFrontEndNoMemory;
  int result = kFrontEndNotFound;
  WorkImage straight;
  if (DeskewInto(spare.pixels.get(), spare.width, spare.height, 0, &straight) == 0)
    result = ReadCodeLinesOf(straight, slots, kCodeRegionClearedSlots);
  if (result != kFrontEndOk) {
    ClearTravelDocSlots(slots, kCodeRegionClearedSlots);
    result = ReadCodeLinesOf(grey, slots, kCodeRegionClearedSlots);
  }
  if (result != kFrontEndOk) return found != 0 ? found : result;
  if (found != 0) SaveRegionBox(page.box_image_path, colour.pixels.get(), colour.width, colour.height, photo, 24);
  SavePageImage(page.page_image_path, colour.pixels.get(), colour.width, colour.height, 24);
  return kFrontEndOk;
}

}  // namespace

int ReadStraightCodeRegion(WorkImage& grey, TravelDocSlots* slots) {
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  return ReadCodeLinesOf(grey, slots, kCodeRegionClearedSlots);
}

void SaveCodeRegionImages(WorkImage& grey, const KindPage& page) {
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  int32_t photo[4] = {};
  LocateGreyPhotoBox(grey.pixels.get(), grey.width, grey.height, photo);
  SaveRegionBox(page.box_image_path, grey.pixels.get(), grey.width, grey.height, photo, 8);
}

int RecogKindCodeRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks&) {
  if (page.depth == 8) return ReadGreyCodeRegion(page, slots);
  if (page.depth == 24) return ReadColourCodeRegion(page, slots);
  return kFrontEndBadDepth;
}

const KindHooks kCodeRegionHooks = {};

const DocumentKindOps kCodeRegionKind = {
    .kind = kKindCodeRegion,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = kCodeRegionClearedSlots,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindCodeRegion,
    .hooks = &kCodeRegionHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
