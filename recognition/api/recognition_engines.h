// The two recognition engines as the export layer calls them: one const
// table of operations. The library uses BuiltInEngines(); tests hand
// DocumentApi a table of their own.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/idcard_slots.h"

namespace mirrit {

struct RecognitionEngines {
  // Initialises the ID-card engine from the data folder: 0 ready.
  int (*init_idcard)(const char* data_folder);
  // Reads a card image of `kind` (1 or 2) into the slots: 0 success.
  int (*recog_idcard)(const char* image_path, int kind, const char* save_back_path, const char* box_image_path,
                      idcard::IdCardSlots* slots);
  // Initialises the travel-document engine: 0 ready.
  int (*init_travel)(const char* data_folder);
  // Reads a travel document of `kind` into the 4896-byte slot block
  // (kTravelSlotsSize): 0 success.
  int (*recog_travel)(const char* image_path, int kind, uint8_t* slots, const char* page_image_path,
                      const char* box_image_path);
};

// The engines linked into the library. Without a travel engine in the build,
// its initialisation answers 1, so travel recognition answers 3.
const RecognitionEngines& BuiltInEngines();

}  // namespace mirrit
