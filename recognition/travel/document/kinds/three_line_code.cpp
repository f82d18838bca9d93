// Kind 4, a three-line code region: grey pages only; three line regions,
// read after smoothing. Its assembly clears the slots.
#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kRegions = 3;

}  // namespace

// Clears the slots before looking at the count, so a wrong count still leaves them empty rather
// than holding an earlier page's text. The return value is 0 either way; only the slots tell
// whether anything was read.
int AssembleThreeLineCode(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count) {
  ClearTravelDocSlots(slots, kTravelDocSlotCount);
  if (count != kRegions) return 0;
  CodeLineBox lines[kRegions];
  for (int i = 0; i < kRegions; ++i) lines[i] = {boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]};
  ReadCodeRegionLines(grey, width, height, slots, lines, kRegions);
  // The line boxes go to the reader as a writable array, so they are copied back in the order
  // left, right, top, bottom: the caller's boxes then match the lines as the reader left them.
  for (int i = 0; i < kRegions; ++i) {
    boxes[i][0] = lines[i].left;
    boxes[i][1] = lines[i].right;
    boxes[i][2] = lines[i].top;
    boxes[i][3] = lines[i].bottom;
  }
  // The zero fix runs only when the first line gave text.
  if (slots->slot[kSlotCodeLine1Of3].text[0] != '\0') FixThreeLineCodeZeros(slots);
  return 0;
}

int RecogKindThreeLineCode(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  if (page.depth != 8) return kFrontEndBadDepth;
  WorkImage grey;
  if (DeskewInto(page.pixels, page.width, page.height, 0, &grey) != 0) return kFrontEndNotFound;
  RegionBoxArray boxes;
  if (FindRegions(hooks.find, grey, boxes) != kRegions) return kFrontEndNotFound;
  // Smoothing follows the region search, so the finder works on the unsmoothed image while the
  // reader and the saved page get the smoothed one.
  SmoothImage(grey.pixels.get(), grey.width, grey.height);
  // All three regions are text, so the full count is passed, with no photo held back. The result
  // is not looked at: kFrontEndOk means the regions were found, not that they were read.
  hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, kRegions);
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  return kFrontEndOk;
}

const KindHooks kThreeLineCodeHooks = {.find = FindThreeLineCodeRegions, .assemble = AssembleThreeLineCode};

const DocumentKindOps kThreeLineCodeKind = {
    .kind = kKindThreeLineCode,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 0,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindThreeLineCode,
    .hooks = &kThreeLineCodeHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
