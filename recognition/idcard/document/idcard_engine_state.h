// The ID-card engine's state: whether it is ready, the data folder its files
// came from, and the working state of the card being read. The loaded
// prototypes and dictionaries live beside it, read-only once loaded
// (recognition/idcard/classifier/idcard_model.h).
//
// One instance per process; the engine is single-threaded and the host
// serialises its calls.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_reading_state.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

inline constexpr int kIdCardDataFolderRoom = 256;  // 255 characters and the zero

// Working state of the image and segmentation stages for the card being
// read: the segment table, the component boxes and the line profiles go
// here. Their types belong to the stages that fill them
// (recognition/idcard/image, recognition/idcard/segmentation); the page
// flows hand each stage the members it works on, so no stage includes this
// header.
struct IdCardEngineContext {
  SegmentationContext segmentation;
  CardReadingState card;
};

struct IdCardEngineState {
  bool initialised = false;  // true once the data files were loaded
  char data_folder[kIdCardDataFolderRoom] = {};
  IdCardEngineContext context;
};

IdCardEngineState& IdCardEngine();

// Empties the working state before a card is read, so that no segment,
// line statistic or digit template of the card read before it can sway the
// reading: the same image reads the same whatever came first. The new
// context's glyph memo is enabled for the card.
void StartCardContext();

// Puts the state back to how the process starts (not ready, no folder, an
// empty context). For tests: the engine never goes back once it is ready.
void ResetIdCardEngineState();

}  // namespace mirrit::idcard
