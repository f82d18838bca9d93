// The travel document kinds as tables of operations, one file per kind in
// this folder. A kind's front end runs in this order: the depth check, the
// clearing of the slots it owns, locating the page's regions (with the
// preparation of the page: grey conversion, turns, deskewing, and the retry
// in the other orientation), then reading and assembling the fields into
// the slots and saving the images. When the kind answers anything but 0 and
// names a fallback kind, that kind runs on the same, unchanged input image.
//
// Images are engine images (rows padded to 4 bytes, bottom row first) of
// `depth` 8 or 24 bits per pixel. Every working image a kind makes is freed
// before its front end returns (LocatedPage owns them).
#pragma once

#include <cstdint>
#include <memory>

#include "recognition/image/image_buffer.h"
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

// What locating hands to reading: the prepared page (a working image, null
// when the kind reads the caller's image) and the region boxes found on it.
struct LocatedPage {
  std::unique_ptr<uint8_t, BufferRelease> pixels;
  int width = 0;
  int height = 0;
  int depth = 0;
  int32_t box[kKindBoxRoom][4] = {};  // left, right, top, bottom
  int box_count = 0;
};

// When a kind clears its slots relative to the depth check.
enum class SlotClearing { kAfterDepthCheck, kBeforeDepthCheck };

struct DocumentKindOps {
  TravelDocKind kind;
  // True for the depths (8, 24) the kind takes; other depths answer -10.
  bool (*takes_depth)(int depth);
  // Slots 0 .. cleared_slots - 1 are cleared before locating (0: none; the
  // kind's field assembly clears them itself).
  int cleared_slots;
  SlotClearing clearing;
  // Prepares the page and finds its regions: 0, or the kind's code.
  int (*locate)(const KindPage& page, LocatedPage* located);
  // Reads the located regions into the slots and saves the page and box
  // images: 0, or the kind's code.
  int (*read)(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);
  // Kind run on the same input image when this one does not answer 0.
  const DocumentKindOps* fallback;
};

// Depth checks of the kinds.
inline bool TakesGreyOnly(int depth) { return depth == 8; }
inline bool TakesGreyOrColour(int depth) { return depth == 8 || depth == 24; }
inline bool TakesNoDepth(int) { return false; }

// One table per kind (kinds/<kind>.cpp).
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

// Runs the kind's front end as described above, then its fallback when it
// does not answer 0; the result of the last one run.
int RunDocumentKind(const DocumentKindOps& ops, const KindPage& page, TravelDocSlots* slots);

}  // namespace mirrit::travel
