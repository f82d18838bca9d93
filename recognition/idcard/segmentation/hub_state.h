// State of the segmentation hub for the segment being decided: the line's
// pitch, the statistics of the spans starting at it, the trial
// classifications of those spans, the segment's own classification and its
// split rows. Rebuilt for every segment by ComputeSpans.
#pragma once

#include <array>

#include "recognition/idcard/segmentation/char_records.h"

namespace mirrit::idcard {

// Spans of k = 2..6 segments starting at the current one.
inline constexpr int kMaxSpan = 6;

struct SpanStatistics {
  // Index k is the span of k segments; valid when the span lies inside the
  // line.
  std::array<bool, kMaxSpan + 1> valid{};
  std::array<int, kMaxSpan + 1> width{};
  std::array<int, kMaxSpan + 1> height{};
  std::array<int, kMaxSpan + 1> top{};
  std::array<int, kMaxSpan + 1> bottom{};
  std::array<int, kMaxSpan + 1> hanzi_diff{};  // abs(width - hanzi width)
  int pair_pitch_diff = 0;                     // abs(span-2 width - pitch)
  int single_hanzi_diff = 0;                   // abs(w - hanzi width)
  int single_pitch_diff = 0;                   // abs(w - pitch)
};

// A classification of the span of k segments, made at most once per
// segment.
struct SpanTrial {
  bool made = false;
  BoxResult result;
};

struct HubState {
  int pitch = 0;
  SpanStatistics spans;
  // Index k: the trial of the span of k segments (2 pair ... 5 quint).
  std::array<SpanTrial, 6> trials{};
  BoxResult single;  // the current segment alone
  int split_row_top = 0;
  int split_row_bottom = 0;
  bool number_line_mode = false;
};

}  // namespace mirrit::idcard
