// Columns of a binarised field window read by the classifier from their own
// ink, for the rereads that try cut columns one after another.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "recognition/idcard/segmentation/box_classifier.h"
#include "recognition/idcard/segmentation/char_records.h"

namespace mirrit::idcard {

// Columns first .. last of the binarised window (`ink`, w x h, nonzero ink)
// trimmed to their ink rows and read by the classifier of `kind`: its
// candidates, none when the columns hold no ink.
std::optional<CandidateBlock> ReadInkColumns(const std::vector<int16_t>& ink, int32_t w, int32_t h, int32_t first,
                                             int32_t last, GlyphClassifierKind kind);

}  // namespace mirrit::idcard
