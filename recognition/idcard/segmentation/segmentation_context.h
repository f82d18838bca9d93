// Working tables of the ID-card segmentation stage for the card being read:
// the segment table, the component boxes of the current line, the tight and
// union boxes of the decision rules, the line's ink profiles, and the state
// of the line being read. The engine state owns one; each call gets the
// tables it works on.
#pragma once

#include <array>
#include <cstdint>

#include "recognition/idcard/classifier/glyph_memo.h"
#include "recognition/idcard/segmentation/line_reading_state.h"
#include "recognition/idcard/segmentation/segment_table.h"

namespace mirrit::idcard {

inline constexpr int kMaxLineComponents = 1000;
inline constexpr int kLineProfileSize = 1024;
inline constexpr int kMaxProfileColumns = 1000;

// Boxes of the components of the current line, indexed by component.
struct LineComponentBoxes {
  std::array<int16_t, kMaxLineComponents> left{};
  std::array<int16_t, kMaxLineComponents> right{};
  std::array<int16_t, kMaxLineComponents> top{};
  std::array<int16_t, kMaxLineComponents> bottom{};
};

// A box of the decision rules: left, top, right, bottom.
struct SegmentBox {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

// Per column of the current line: T, the rows above its first ink pixel
// (the window's height when empty), and B, the rows below its last.
struct LineProfiles {
  std::array<int16_t, kLineProfileSize> top_gap{};
  std::array<int16_t, kLineProfileSize> bottom_gap{};
};

struct SegmentationContext {
  SegmentTable segments;
  LineComponentBoxes components;
  SegmentBox tight_box;
  SegmentBox union_box;
  LineProfiles profiles;
  LineReadingState line;
  // Enabled for the card being read (StartCardContext).
  GlyphMemo glyph_memo;
};

}  // namespace mirrit::idcard
