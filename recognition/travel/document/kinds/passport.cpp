// Kind 2, the passport data page: grey or colour pages read as a grey copy,
// straightened once. Its code lines are read first, as kind 1 reads them: a
// page its code lines give to another state than China is answered from
// them alone, since the page layout is a Chinese passport's. Other pages
// are read as pages, once more after a half turn when the layout lies
// upside down; a page not read so is answered from its code lines. When
// neither reads, the kind falls back to its code-line region (kind 1) on
// the input image.
#include <memory>
#include <new>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

inline constexpr int kPassportClearedSlots = 18;

// Code line 1 of a two-line code whose issuing state (positions 2-4) is not
// China's.
bool IssuedAbroad(const TravelDocSlots& slots) {
  const char* line = slots.slot[kSlotCodeLine1].text;
  for (int i = 0; i < 5; ++i)
    if (line[i] == '\0') return false;
  return !(line[2] == 'C' && line[3] == 'H' && line[4] == 'N');
}

// The page pass on the straightened page, and its retry after a half turn.
int ReadStraightPage(WorkImage& page, int input_height, TravelDocSlots* slots, const KindPage& input,
                     const KindHooks& hooks, const TravelDocSlots* code_lines) {
  int result = hooks.read_straight_page(page.pixels.get(), page.width, page.height, input_height, slots,
                                        input.box_image_path, input.page_image_path, code_lines);
  if (result == kFrontEndUpsideDown) {
    HalfTurnImage(page.pixels.get(), page.width, page.height);
    result = hooks.read_straight_page(page.pixels.get(), page.width, page.height, input_height, slots,
                                      input.box_image_path, input.page_image_path, code_lines);
  }
  return result;
}

// The page pass alone, deskewing the page itself (hooks without a reader of
// straightened pages).
int ReadPageOnly(WorkImage& grey, TravelDocSlots* slots, const KindPage& page, const KindHooks& hooks) {
  if (hooks.read_page == nullptr) return kFrontEndEmptyFields;
  int result =
      hooks.read_page(grey.pixels.get(), grey.width, grey.height, slots, page.box_image_path, page.page_image_path);
  if (result == kFrontEndUpsideDown) {
    HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
    result =
        hooks.read_page(grey.pixels.get(), grey.width, grey.height, slots, page.box_image_path, page.page_image_path);
  }
  return result;
}

}  // namespace

int RecogKindPassport(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  WorkImage grey;
  if (page.depth == 8) {
    if (!CopyInto(page.pixels, page.width, page.height, 8, &grey)) return kFrontEndNoMemory;
  } else if (page.depth == 24) {
    uint8_t* converted = nullptr;
    if (GreyFromColour(page.pixels, page.width, page.height, &converted) != 0) return kFrontEndBadDepth;
    grey.pixels.reset(converted);
    grey.width = page.width;
    grey.height = page.height;
  } else {
    return kFrontEndBadDepth;
  }
  if (hooks.read_straight_page == nullptr) return ReadPageOnly(grey, slots, page, hooks);
  // The deskewer may invert a dark page in place: it works on the copy.
  WorkImage straight;
  if (DeskewInto(grey.pixels.get(), grey.width, grey.height, 0, &straight) != kFrontEndOk) return kFrontEndNotFound;
  WorkImage lines_image;
  if (!CopyInto(straight.pixels.get(), straight.width, straight.height, 8, &lines_image)) return kFrontEndNoMemory;
  const int lines = ReadStraightCodeRegion(lines_image, slots);
  if (lines == kFrontEndOk && IssuedAbroad(*slots)) {
    SaveCodeRegionImages(lines_image, page);
    return kFrontEndOk;
  }
  std::unique_ptr<TravelDocSlots> read_lines;
  if (lines == kFrontEndOk) {
    read_lines.reset(new (std::nothrow) TravelDocSlots(*slots));
    if (!read_lines) return kFrontEndNoMemory;
  }
  ClearTravelDocSlots(slots, kPassportClearedSlots);
  // The code lines' reading must not steer the page's.
  EngineFlags() = RecogFlags{};
  const int result = ReadStraightPage(straight, page.height, slots, page, hooks, read_lines.get());
  if (result == kFrontEndOk || !read_lines) return result;
  *slots = *read_lines;
  SaveCodeRegionImages(lines_image, page);
  return kFrontEndOk;
}

const KindHooks kPassportHooks = {.read_page = ReadPassportPage, .read_straight_page = ReadStraightPassportPage};

const DocumentKindOps kPassportKind = {
    .kind = kKindPassport,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = kPassportClearedSlots,
    .clearing = SlotClearing::kBeforeDepthCheck,
    .front_end = RecogKindPassport,
    .hooks = &kPassportHooks,
    .fallback = &kCodeRegionKind,
};

}  // namespace mirrit::travel
