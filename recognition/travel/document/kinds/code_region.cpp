// Kind 1, the passport code-line region: grey or colour pages. A grey page
// is deskewed and turned, its code lines located and read, and the photo
// box placed from them; a colour page has its photo box placed on the
// colour copy first, then its code lines are read from the grey copy.
#include <memory>
#include <new>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/code_line_soft_letters.h"
#include "recognition/travel/document/code_lines/code_line_location.h"
#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kCodeRegionClearedSlots = 16;

using Locator = int (*)(uint8_t*, int, int, CodeLineBox*, int*);

// Code lines located on a working image as it then lies: the locator's
// answer (0 when located) and the line boxes.
struct LocatedLines {
  int result = 1;
  CodeLineBox boxes[3] = {};
  int count = 0;
};

LocatedLines LocateLinesOf(WorkImage& grey, Locator locate) {
  LocatedLines found;
  found.result = locate(grey.pixels.get(), grey.width, grey.height, found.boxes, &found.count);
  return found;
}

bool HoldsAll(const CodeChecks& checks) { return checks.held >= 0 && checks.held == checks.total; }

// Reads located code lines; the check digits, none held (-1) when the
// lines were not located.
CodeChecks ReadLines(const WorkImage& grey, TravelDocSlots* slots, LocatedLines found) {
  if (found.result != 0) return {.held = -1, .total = 0};
  int read_lengths[3] = {};
  ReadCodeRegionLines(grey.pixels.get(), grey.width, grey.height, slots, found.boxes, found.count, read_lengths);
  const CodeChecks checks = CountCodeChecks(slots, found.count);
  CodeChecks kept = checks;
  // Lines whose checks do not all hold, their composite check among them,
  // or not written as code lines are, are read again at the code's pitch.
  if (!HoldsAll(checks) || !CodeLinesWritten(*slots, found.count) || !CodeCompositeHolds(*slots, found.count))
    kept = RereadCodeLinesByPitch(grey.pixels.get(), grey.width, grey.height, slots, found.boxes, found.count,
                                  kCodeRegionClearedSlots, checks);
  // Letters no check covers (the document code's second, the names) soft
  // print may have swollen into others with every check holding.
  if (HoldsAll(kept)) {
    RereadNamesReadAGlyphOff(grey.pixels.get(), grey.width, grey.height, slots, found.boxes, found.count, read_lengths,
                             kCodeRegionClearedSlots);
    RereadSoftLetters(grey.pixels.get(), grey.width, grey.height, slots, found.boxes, found.count,
                      kCodeRegionClearedSlots);
  }
  return kept;
}

// The locator of the other way up. Found nowhere the first way, the
// middle of the image turned was looked at already.
Locator OtherWayLocator(const LocatedLines& first) {
  return first.result == 1 ? LocateCodeLinesWhollyAsTurned : LocateCodeLinesAsTurned;
}

// Lines whose glyphs say they lie turned: the other way up is read first,
// and the way they lie only when that reading does not hold in full; the
// reading kept is the one ReadEitherWayUp keeps reading them in order.
CodeChecks ReadOtherWayFirst(WorkImage& grey, TravelDocSlots* slots, int cleared_slots, const LocatedLines& first) {
  const std::unique_ptr<TravelDocSlots> before(new (std::nothrow) TravelDocSlots(*slots));
  if (!before) return ReadLines(grey, slots, first);
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  ClearTravelDocSlots(slots, cleared_slots);
  const CodeChecks other = ReadLines(grey, slots, LocateLinesOf(grey, OtherWayLocator(first)));
  if (HoldsAll(other)) return other;
  const std::unique_ptr<TravelDocSlots> other_slots(new (std::nothrow) TravelDocSlots(*slots));
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  *slots = *before;
  const CodeChecks first_way = ReadLines(grey, slots, first);
  if (HoldsAll(first_way) || !other_slots || other.held <= first_way.held) return first_way;
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  *slots = *other_slots;
  return other;
}

// Reads the lines the way up their place suggests, or the other way first
// when their glyphs say they lie turned; when not every check digit then
// holds, the other way up too, keeping the reading with more holding
// checks (the image is left the way it was read). The checks of the
// reading kept (held -1 when the lines are not located either way).
CodeChecks ReadEitherWayUp(WorkImage& grey, TravelDocSlots* slots, int cleared_slots) {
  const LocatedLines located = LocateLinesOf(grey, LocateCodeLines);
  if (located.result == 0 &&
      CodeLineWayUpVote(grey.pixels.get(), grey.width, grey.height, located.boxes, located.count) < 0)
    return ReadOtherWayFirst(grey, slots, cleared_slots, located);
  const CodeChecks first_way = ReadLines(grey, slots, located);
  if (HoldsAll(first_way) || located.result == kCodeLinesNarrow) return first_way;
  const std::unique_ptr<TravelDocSlots> first(new (std::nothrow) TravelDocSlots(*slots));
  if (!first) return first_way;
  ClearTravelDocSlots(slots, cleared_slots);
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  const CodeChecks other = ReadLines(grey, slots, LocateLinesOf(grey, OtherWayLocator(located)));
  if (other.held > first_way.held) return other;
  HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
  *slots = *first;
  return first_way;
}

// Reads the window of an image, cropped, when its reading holds more
// checks than `checks` (which then receive its checks, and `grey` the
// window); otherwise the slots stay as they were.
void ReadWindow(const WorkImage& whole, const CodeLineWindow& window, WorkImage& grey, TravelDocSlots* slots,
                int cleared_slots, CodeChecks* checks) {
  if (window.right - window.left + 1 == whole.width && window.last_row - window.first_row + 1 == whole.height) return;
  WorkImage cropped;
  uint8_t* pixels = nullptr;
  if (!CropImage(whole.pixels.get(), whole.width, whole.height, window, &pixels, &cropped.width, &cropped.height))
    return;
  cropped.pixels.reset(pixels);
  // The lines may lie askew on a page straightened by its other print (a
  // card held in a hand at an angle to the desk): the window is
  // straightened by its own, as a strip is.
  WorkImage straight;
  if (DeskewInto(cropped.pixels.get(), cropped.width, cropped.height, 0, &straight) == kFrontEndOk)
    cropped = std::move(straight);
  // The window may still show glass beside paper darker than it.
  int left = 0, first_row = 0, right = 0, last_row = 0;
  TrimCodeBand(cropped.pixels.get(), &cropped.width, &cropped.height, &left, &first_row, &right, &last_row);
  const std::unique_ptr<TravelDocSlots> before(new (std::nothrow) TravelDocSlots(*slots));
  if (!before) return;
  ClearTravelDocSlots(slots, cleared_slots);
  const CodeChecks in_window = ReadEitherWayUp(cropped, slots, cleared_slots);
  if (in_window.held > checks->held) {
    *checks = in_window;
    grey = std::move(cropped);
  } else {
    *slots = *before;
  }
}

// Locates and reads the code lines of a grey working image (which may be
// cropped and turned in place). When the reading's checks do not vouch for
// it, the lines are looked for anywhere on the image, as on a document
// smaller than the glass or a page, and the windows around them read until
// one holds every check. 0, or -80 when the lines are not located or their
// checks do not vouch for the reading.
int ReadCodeLinesOf(WorkImage& grey, TravelDocSlots* slots, int cleared_slots) {
  // The trim stops at the first blank band: on a page, the light paper the
  // code lines are printed on is one, so the window search looks at the
  // image as it came.
  WorkImage whole;
  if (!CopyInto(grey.pixels.get(), grey.width, grey.height, 8, &whole)) return kFrontEndNoMemory;
  int left = 0, first_row = 0, right = 0, last_row = 0;
  TrimCodeBand(grey.pixels.get(), &grey.width, &grey.height, &left, &first_row, &right, &last_row);
  CodeChecks checks = ReadEitherWayUp(grey, slots, cleared_slots);
  if (checks.Vouch()) return kFrontEndOk;
  CodeLineWindow windows[kMostCodeLineWindows];
  const int count = FindCodeLineWindows(whole.pixels.get(), whole.width, whole.height, windows, kMostCodeLineWindows);
  for (int i = 0; i < count && !HoldsAll(checks); ++i)
    ReadWindow(whole, windows[i], grey, slots, cleared_slots, &checks);
  return checks.Vouch() ? kFrontEndOk : kFrontEndNoCodeLines;
}

// A grey page is read deskewed first; when its lines are not read there,
// as it lies, as a colour page is: a photo's desk or a hand beside the
// document can lead the deskewing astray, leaving the lines more askew
// than they came.
int ReadGreyCodeRegion(const KindPage& page, TravelDocSlots* slots) {
  WorkImage grey;
  if (DeskewInto(page.pixels, page.width, page.height, 0, &grey) != 0) return kFrontEndNotFound;
  int result = ReadStraightCodeRegion(grey, slots);
  if (result != kFrontEndOk) {
    if (!CopyInto(page.pixels, page.width, page.height, 8, &grey)) return kFrontEndNoMemory;
    ClearTravelDocSlots(slots, kCodeRegionClearedSlots);
    result = ReadStraightCodeRegion(grey, slots);
  }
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
  // The photo box is placed only to be saved.
  if (page.box_image_path == nullptr || page.box_image_path[0] == '\0') return;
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
