// The travel document kinds as tables of operations, one file per kind in
// this folder. A kind runs in this order: the depth check, the clearing of
// the slots it owns, then its front end: the preparation of the page (grey
// conversion, turns, deskewing), locating the page's regions with the
// kind's finder (and the retry in the other orientation), the kind's field
// assembly into the slots and the saving of the images. Every engine flag
// is cleared before each front end runs, so no call inherits another's.
// When the kind answers anything but 0 and names a fallback kind, that kind
// runs on the same, unchanged input image.
//
// Images are engine images (rows padded to 4 bytes, bottom row first) of
// `depth` 8 or 24 bits per pixel. Every working image a front end makes is
// freed before it returns.
#pragma once

#include <cstdint>
#include <memory>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/kinds/kind_hooks.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// Result codes of the front ends.
inline constexpr int kFrontEndOk = 0;
inline constexpr int kFrontEndBadDepth = -10;     // depth not taken by the kind
inline constexpr int kFrontEndNotFound = -12;     // deskew / region finder miss
inline constexpr int kFrontEndNoMemory = -15;     // working copy not made
inline constexpr int kFrontEndNoCodeLines = -80;  // code lines not located
inline constexpr int kFrontEndPhotoNoLines = 1;   // colour code region: none
inline constexpr int kFrontEndUpsideDown = 10;    // passport page, first pass
inline constexpr int kFrontEndEmptyFields = 12;   // passport page

// The image of one recognition call and where its images are saved.
struct KindPage {
  uint8_t* pixels;  // the caller's image; a kind may change it in place
  int width;
  int height;
  int depth;                    // 8 or 24
  const char* page_image_path;  // may be null
  const char* box_image_path;   // may be null
};

// Room of the region box array of a page.
inline constexpr int kKindBoxRoom = 16;

struct BufferRelease {
  void operator()(uint8_t* pixels) const { FreeBuffer(pixels); }
};

// One front end: prepares the page, finds its regions with the kind's
// hooks, reads them into the slots and saves the page and box images.
// Answers 0 or one of the codes above.
using FrontEnd = int (*)(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);

// When a kind clears its slots relative to the depth check.
enum class SlotClearing { kAfterDepthCheck, kBeforeDepthCheck };

struct DocumentKindOps {
  TravelDocKind kind;
  // True for the depths (8, 24) the kind takes; other depths answer -10.
  bool (*takes_depth)(int depth);
  // Slots 0 .. cleared_slots - 1 are cleared before the front end runs (0:
  // none; the kind's field assembly clears them itself).
  int cleared_slots;
  SlotClearing clearing;
  FrontEnd front_end;
  // The finder and assembly the front end uses.
  const KindHooks* hooks;
  // Kind run on the same input image when this one does not answer 0.
  const DocumentKindOps* fallback;
};

// Depth checks of the kinds.
inline bool TakesGreyOnly(int depth) { return depth == 8; }
inline bool TakesGreyOrColour(int depth) { return depth == 8 || depth == 24; }
inline bool TakesNoDepth(int) { return false; }

// One table per kind (kinds/<kind>.cpp), with its front end and its
// production hooks.
extern const DocumentKindOps kCodeRegionKind;
extern const DocumentKindOps kPassportKind;
extern const DocumentKindOps kHkMacaoPermitKind;
extern const DocumentKindOps kThreeLineCodeKind;
extern const DocumentKindOps kTaiwanPermitKind;
extern const DocumentKindOps kTenRegionKind;
extern const DocumentKindOps kEightRegionKind;
extern const DocumentKindOps kSixRegionKind;
extern const DocumentKindOps kSevenRegionKind;
extern const DocumentKindOps kNoneKind;

// The table of `kind` (1..10), or null for any other number.
const DocumentKindOps* FindDocumentKind(int kind);

int RecogKindCodeRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindPassport(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindHkMacaoPermit(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindThreeLineCode(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindTaiwanPermit(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindTenRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindEightRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindSixRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);
int RecogKindSevenRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks);

// Runs the kind's front end as described above, then its fallback when it
// does not answer 0; the result of the last one run.
int RunDocumentKind(const DocumentKindOps& ops, const KindPage& page, TravelDocSlots* slots);

}  // namespace mirrit::travel
