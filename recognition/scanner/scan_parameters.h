// The scan parameter block (host side) and the driver parameter record built
// from it (driver side, see scanner_driver_abi.h).
#pragma once

#include <array>
#include <cstdint>

#include "recognition/scanner/scanner_driver_abi.h"

namespace mirrit {

// The 44-byte block: eleven 32-bit fields, built by ScanImageEx and
// ScanImageEx_NoBack or filled by the host for ScanImageOther.
struct ScanParameterBlock {
  int32_t window_left;
  int32_t window_top;
  int32_t window_width;
  int32_t window_height;
  int32_t colour_mode;  // 1 or 64: 8-bit grey; 2: 1-bit; any other: 24-bit
  int32_t x_offset;
  int32_t y_offset;
  int32_t resolution;  // dots per inch
  int32_t driver_field_32;
  int32_t driver_field_36;
  int32_t driver_field_40;
};
static_assert(sizeof(ScanParameterBlock) == 44, "the host fills this block");

using DriverParameterRecord = std::array<uint8_t, MIRRIT_DRIVER_RECORD_SIZE>;

// Largest window a driver model accepts.
struct WindowLimit {
  int32_t max_width;
  int32_t max_height;
};

// Builds the driver record from the block: zeroed, then the low 16 bits of
// the fields at their offsets. A negative window left or top is raised to 0
// and the width and height are cut to the limit.
DriverParameterRecord MakeDriverRecord(const ScanParameterBlock& block, WindowLimit limit);

// Reads / writes one 16-bit record field.
int32_t RecordField(const DriverParameterRecord& record, int offset);
void SetRecordField(DriverParameterRecord& record, int offset, int32_t value);

// Bits per pixel of a colour mode: 2 -> 1, 1 or 64 -> 8, any other -> 24.
int32_t DepthOfColourMode(int32_t colour_mode);

}  // namespace mirrit
