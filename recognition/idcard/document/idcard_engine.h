// Entry of the ID-card engine: one-time initialisation from the data folder
// and recognition of one card image file into IdCardSlots.
//
// The engine keeps its state in one process-wide object
// (idcard_engine_state.h) beside its loaded data; it is not reentrant and
// callers serialise their calls.
#pragma once

#include "recognition/idcard/document/idcard_slots.h"

namespace mirrit::idcard {

// Initialisation results.
inline constexpr int kDictionaryNotLoaded = -36;      // idcdic.dat (or its trained tables)
inline constexpr int kPairDictionaryNotLoaded = -37;  // Dst1.dat or Dst2.dat

// Card kinds.
inline constexpr int kCardKind1 = 1;  // resident ID card
inline constexpr int kCardKind2 = 2;  // newer ID card, front or back

// Recognition results besides the page flows' own.
inline constexpr int kKind1ImageNotLoaded = -26;
inline constexpr int kKind1ImageUnusable = -31;  // not 8 or 24 bits, or out of memory
inline constexpr int kCardNotRead = -34;         // card not located or not read
inline constexpr int kKind2ImageNotLoaded = 1;
inline constexpr int kKind2DepthUnsupported = 2;
inline constexpr int kKind2OutOfMemory = 3;  // also: unknown card kind

// Loads the data files from `data_folder` (one trailing "/" or "\" is
// dropped; at most 255 characters): idcdic.dat first, then the pair
// dictionary. 0 ready (also when ready before: nothing is read again); -36
// or -37 as above, the engine staying uninitialised.
int InitIdCardEngine(const char* data_folder);

// True once InitIdCardEngine has succeeded.
bool IdCardEngineReady();

// The data folder the engine was initialised with (empty before).
const char* IdCardDataFolder();

// Reads the card image at `image_path` as a card of `kind` into `slots`.
// `save_back_path`, when not null, receives the straightened grey image;
// `box_image_path`, when not null, a cut-out of the card. 0 on success;
// kind 1: -26, -31 or the page flow's code (-34 when the card is not read);
// kind 2: 1, 2, 3 or the reading's code (-34); any other kind 3. Kind 1
// zeroes the slots first, kind 2 once its image is prepared; a failed reading
// leaves them zero.
int RecogIdCardFile(const char* image_path, int kind, const char* save_back_path, const char* box_image_path,
                    IdCardSlots* slots);

// Removes a final "族" from the nation slot when the slot holds at least 3
// bytes.
void TrimNationSuffix(IdCardSlots* slots);

}  // namespace mirrit::idcard
