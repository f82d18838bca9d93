// Front ends of the travel-document engine, one per document kind.
//
// Each takes an engine image (rows padded to 4 bytes, bottom row first) of
// `depth` 8 or 24 bits per pixel, the caller's slots and the output paths
// (either may be null), and answers 0 when the fields were assembled or one
// of the codes below. A front end may change the pixels in place; it frees
// every working image it makes before it returns.
#pragma once

#include <cstdint>

#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// Result codes of the front ends.
inline constexpr int kFrontEndOk = 0;
inline constexpr int kFrontEndBadDepth = -10;       // depth not taken by the kind
inline constexpr int kFrontEndNotFound = -12;       // deskew / region finder miss
inline constexpr int kFrontEndNoMemory = -15;       // working copy not made
inline constexpr int kFrontEndNoCodeLines = -80;    // code lines not located
inline constexpr int kFrontEndPhotoNoLines = 1;     // colour code region: none
inline constexpr int kFrontEndUpsideDown = 10;      // passport page, first pass
inline constexpr int kFrontEndEmptyFields = 12;     // passport page

int RecogKindCodeRegion(uint8_t* pixels, int width, int height, int depth,
                        TravelDocSlots* slots, const char* page_image_path,
                        const char* box_image_path);
int RecogKindPassport(uint8_t* pixels, int width, int height, int depth,
                      TravelDocSlots* slots, const char* page_image_path,
                      const char* box_image_path);
int RecogKindHkMacaoPermit(uint8_t* pixels, int width, int height, int depth,
                           TravelDocSlots* slots, const char* page_image_path,
                           const char* box_image_path);
int RecogKindThreeLineCode(uint8_t* pixels, int width, int height, int depth,
                           TravelDocSlots* slots, const char* page_image_path);
int RecogKindTaiwanPermit(uint8_t* pixels, int width, int height, int depth,
                          TravelDocSlots* slots, const char* page_image_path,
                          const char* box_image_path);
int RecogKindTenRegion(uint8_t* pixels, int width, int height, int depth,
                       TravelDocSlots* slots, const char* page_image_path,
                       const char* box_image_path);
int RecogKindEightRegion(uint8_t* pixels, int width, int height, int depth,
                         TravelDocSlots* slots, const char* page_image_path);
int RecogKindSixRegion(uint8_t* pixels, int width, int height, int depth,
                       TravelDocSlots* slots, const char* page_image_path);
int RecogKindSevenRegion(uint8_t* pixels, int width, int height, int depth,
                         TravelDocSlots* slots, const char* page_image_path);

}  // namespace mirrit::travel
