// Sampling the rows of an image turned by a small angle, nearest neighbour.
// Row r of the target takes, for k = 0 .. target_width - 1, the source pixel
// at column trunc(x) and row trunc(y) (truncation towards zero), where x
// starts at starts_x[r] and has step_x added once per pixel, one addition at
// a time in double precision, and y likewise; a point outside the source
// gives white (255). Only the first target_width bytes of a target row are
// written. Every way of sampling below
// gives the same bytes as that plain loop: only rows are taken side by side,
// never the additions regrouped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mirrit {

struct TurnedRows {
  const uint8_t* source = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::size_t source_stride = 0;
  std::span<const double> starts_x;  // one per target row
  std::span<const double> starts_y;
  double step_x = 0.0;
  double step_y = 0.0;
  uint8_t* target = nullptr;
  int32_t target_width = 0;
  std::size_t target_stride = 0;
};

// How the rows are taken: kChosen takes the widest way the processor
// offers; the others are there for the tests to compare.
enum class TurnedRowsWay { kChosen, kChecked, kPadded, kPaddedWide };

void SampleTurnedRows(const TurnedRows& rows, TurnedRowsWay way = TurnedRowsWay::kChosen);

}  // namespace mirrit
