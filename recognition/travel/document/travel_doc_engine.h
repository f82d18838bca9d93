// Entry points of the travel-document engine (passports, the passport
// code-line region, Hong Kong/Macao and Taiwan permits).
//
// The engine keeps one process-wide state: its data tables, loaded once by
// InitTravelDocEngine and read-only afterwards, and its flags. It is not
// reentrant; callers serialise their calls.
#pragma once

#include <cstdint>

#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// Document kinds understood by RecogTravelDocFile / RecogTravelDocImage.
enum TravelDocKind : int {
  kKindCodeRegion = 1,     // passport code-line region
  kKindPassport = 2,       // passport data page (falls back to kind 1)
  kKindHkMacaoPermit = 3,  // Hong Kong/Macao travel permit
  kKindThreeLineCode = 4,  // three-line code region
  kKindTaiwanPermit = 5,   // Taiwan travel permit
  kKindTenRegion = 6,
  kKindEightRegion = 7,
  kKindSixRegion = 8,
  kKindSevenRegion = 9,
  kKindNone = 10,  // answers -10 without doing anything
};

// Image type codes between RecogTravelDocFile and RecogTravelDocImage.
inline constexpr int kImageTypeColour = 1;  // 24 bits per pixel
inline constexpr int kImageTypeGrey = 2;    // 8 bits per pixel

// Loads the engine's data files from `data_folder` (no more than 199
// characters; one trailing "/" or "\" is dropped). Answers 0 when the engine
// is ready -- also when it was ready before, in which case nothing is read --
// and 1 when the folder text is null, empty or 200 characters or longer, or
// a required data file is missing or too short. After a failure the engine
// stays uninitialised and a later call starts again.
int InitTravelDocEngine(const char* data_folder);

// True once InitTravelDocEngine has succeeded.
bool TravelDocEngineReady();

// Loads the image file at `image_path` (BMP, TIFF or JPEG), recognises it as
// a document of `kind` into `slots` and frees the pixels. `page_image_path`
// and `box_image_path` may be null; when given, the prepared page and the
// photo box are saved there. Answers -10 when the path is null or empty or
// the image cannot be loaded, otherwise the result of RecogTravelDocImage.
int RecogTravelDocFile(const char* image_path, int kind, TravelDocSlots* slots, const char* page_image_path,
                       const char* box_image_path);

// Dispatches an engine image (rows padded to 4 bytes, bottom row first) to
// the front end of `kind`. `image_type` is kImageTypeColour or
// kImageTypeGrey; any other answers -1 without touching the slots. An
// unknown kind (0 or above 10, or negative) answers 1. Otherwise the front
// end's result: 0 when the fields were assembled, negative on failure. The
// front ends may change the pixels in place.
int RecogTravelDocImage(uint8_t* pixels, int width, int height, int image_type, int kind, TravelDocSlots* slots,
                        const char* page_image_path, const char* box_image_path);

}  // namespace mirrit::travel
