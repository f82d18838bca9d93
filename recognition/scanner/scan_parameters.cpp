/*
 * Translates the host's block of 32-bit fields into the byte record handed to the driver.
 * MakeDriverRecord starts from zeros and stores each value through SetRecordField, low byte first;
 * the colour mode also decides the pixel depth that page buffers are sized with.
 */
#include "recognition/scanner/scan_parameters.h"

#include <algorithm>

namespace mirrit {

int32_t RecordField(const DriverParameterRecord& record, int offset) {
  // The cast restores the sign: bytes 0x2C, 0x01 read as 300, and 0xFF, 0xFF as -1.
  return static_cast<int16_t>(record[offset] | record[offset + 1] << 8);
}

void SetRecordField(DriverParameterRecord& record, int offset, int32_t value) {
  record[offset] = static_cast<uint8_t>(value);
  record[offset + 1] = static_cast<uint8_t>(value >> 8);
}

DriverParameterRecord MakeDriverRecord(const ScanParameterBlock& block, WindowLimit limit) {
  DriverParameterRecord record{};
  SetRecordField(record, MIRRIT_DRIVER_RECORD_COLOUR_MODE, block.colour_mode);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_RESOLUTION, block.resolution);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_X_OFFSET, block.x_offset);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_Y_OFFSET, block.y_offset);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_FIELD_10, block.driver_field_32);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_FIELD_12, block.driver_field_36);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_FIELD_62, block.driver_field_40);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_TOP, std::max(block.window_top, 0));
  SetRecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_LEFT, std::max(block.window_left, 0));
  // Only the upper end is limited here. A 500 x 300 window stays whole under the FS533 limit but
  // becomes 380 x 260 for the IDA3.
  SetRecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_HEIGHT, std::min(block.window_height, limit.max_height));
  SetRecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_WIDTH, std::min(block.window_width, limit.max_width));
  return record;
}

int32_t DepthOfColourMode(int32_t colour_mode) {
  if (colour_mode == 2) return 1;
  if (colour_mode == 1 || colour_mode == 64) return 8;
  return 24;
}

}  // namespace mirrit
