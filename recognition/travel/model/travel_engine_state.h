// The travel-document engine's process-wide state: whether it is ready, the
// data folder its files came from, and the flags the document layer sets for
// the recognisers. The read-only tables live beside it (ocr_tables.h).
//
// One instance per process; the engine is single-threaded and the host
// serialises its calls.
#pragma once

#include <cstdint>

#include "recognition/travel/model/classifier_ops.h"
#include "recognition/travel/model/glyph_feature_memo.h"
#include "recognition/travel/model/hanzi_result_memo.h"
#include "recognition/travel/model/recog_flags.h"

namespace mirrit::travel {

inline constexpr int kDataFolderRoom = 200;  // 199 characters and the zero

struct TravelEngineState {
  int32_t initialised = 0;  // 1 once the data files were loaded
  char data_folder[kDataFolderRoom] = {};
  RecogFlags flags;
  // The classifier operations in use; null selects the production table
  // (recognition/travel/decision/production_classifier_ops.h).
  const ClassifierOps* classifier_ops = nullptr;
  // Glyph vectors met during the document being read.
  GlyphFeatureMemo glyph_memo;
  // Hanzi classifier answers met during the document being read.
  HanziResultMemo hanzi_memo;
};

TravelEngineState& TravelEngine();

// Flags of the engine state (shorthand for TravelEngine().flags).
inline RecogFlags& EngineFlags() { return TravelEngine().flags; }

// Puts the state back to how the process starts (not ready, no folder, all
// flags 0, the production classifier operations). For tests: the engine never goes back once it is ready.
void ResetTravelEngineState();

}  // namespace mirrit::travel
