/*
 * Checks, without a driver or harness, how a scan request turns into the bytes a driver module
 * receives. WindowForScanType picks a parameter block from model, operation and scan type,
 * MakeDriverRecord cuts that block to a size limit and writes the 86-byte record, and
 * DepthOfColourMode gives the bits per pixel of a mode.
 */
#include <gtest/gtest.h>

#include "recognition/scanner/scan_parameters.h"
#include "recognition/scanner/scan_windows.h"

namespace mirrit {
namespace {

// The expected sizes are those before any cutting: type 2 on the IDA3 stays 500 x 300 here and
// shrinks to 380 x 260 when the record is made. 0x10006 has the low half 6 and so acts as type 6,
// while -1 becomes 65535 and has no window.
TEST(ScanWindowsTest, WindowPerScanTypeModelAndOperation) {
  struct Case {
    int32_t type;
    int w_fs_ex, h_fs_ex, w_ida_ex, h_ida_ex, w_fs_nb, h_fs_nb, w_ida_nb, h_ida_nb;  // 0: not supported
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
      {1, 370, 260, 370, 260, 370, 260, 370, 260},
      {2, 500, 300, 500, 300, 500, 300, 500, 300},
      {3, 370, 260, 370, 260, 370, 260, 370, 260},
      {4, 500, 300, 500, 300, 500, 300, 500, 300},
      {5, 0, 0, 0, 0, 0, 0, 0, 0},
      {6, 350, 220, 345, 260, 350, 220, 350, 220},
      {7, 350, 220, 350, 230, 500, 300, 350, 220},
      {8, 500, 300, 500, 300, 500, 300, 500, 300},
      {9, 500, 90, 500, 80, 0, 0, 0, 0},
      {10, 500, 300, 500, 300, 500, 300, 500, 300},
      {11, 0, 0, 0, 0, 0, 0, 0, 0},
      {0x10006, 350, 220, 345, 260, 350, 220, 350, 220},  // only the low 16 bits count
      {-1, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const struct {
      ScannerModel model;
      ScanOperation op;
      int w, h;
    } columns[] = {
        {ScannerModel::kFs533, ScanOperation::kScanImageEx, c.w_fs_ex, c.h_fs_ex},
        {ScannerModel::kIda3, ScanOperation::kScanImageEx, c.w_ida_ex, c.h_ida_ex},
        {ScannerModel::kFs533, ScanOperation::kScanImageExNoBack, c.w_fs_nb, c.h_fs_nb},
        {ScannerModel::kIda3, ScanOperation::kScanImageExNoBack, c.w_ida_nb, c.h_ida_nb},
    };
    for (const auto& column : columns) {
      const auto block = WindowForScanType(column.model, column.op, c.type);
      if (column.w == 0) {
        EXPECT_FALSE(block.has_value()) << c.type;
        // Leaves before the checks below, which would read an empty optional.
        continue;
      }
      ASSERT_TRUE(block.has_value()) << c.type;
      EXPECT_EQ(block->window_width, column.w) << c.type;
      EXPECT_EQ(block->window_height, column.h) << c.type;
      // Type 3 alone uses colour mode 64 and the offsets 100 and 57. The cast repeats the rule
      // that the low 16 bits count.
      const bool type3 = static_cast<uint16_t>(c.type) == 3;
      EXPECT_EQ(block->colour_mode, type3 ? 64 : 1);
      EXPECT_EQ(block->x_offset, type3 ? 100 : 0);
      EXPECT_EQ(block->y_offset, type3 ? 57 : 0);
      EXPECT_EQ(block->window_left, 0);
      EXPECT_EQ(block->window_top, 0);
      EXPECT_EQ(block->resolution, 300);
      EXPECT_EQ(block->driver_field_32, 10);
      EXPECT_EQ(block->driver_field_36, 255);
      EXPECT_EQ(block->driver_field_40, 1);
    }
  }
}

TEST(DriverRecordTest, FieldsAtTheirOffsetsWithClamps) {
  ScanParameterBlock block{-5, -7, 800, 400, 64, 100, 57, 300, 10, 255, 1};
  // The limit is width, then height: 800 becomes 500, 400 becomes 300, and the negative position
  // becomes 0.
  const DriverParameterRecord fs = MakeDriverRecord(block, {500, 300});
  EXPECT_EQ(RecordField(fs, 0), 64);
  EXPECT_EQ(RecordField(fs, 4), 300);
  EXPECT_EQ(RecordField(fs, 6), 100);
  EXPECT_EQ(RecordField(fs, 8), 57);
  EXPECT_EQ(RecordField(fs, 10), 10);
  EXPECT_EQ(RecordField(fs, 12), 255);
  EXPECT_EQ(RecordField(fs, 62), 1);
  EXPECT_EQ(RecordField(fs, 74), 0);
  EXPECT_EQ(RecordField(fs, 76), 0);
  EXPECT_EQ(RecordField(fs, 78), 300);
  EXPECT_EQ(RecordField(fs, 80), 500);
  int nonzero = 0;
  for (uint8_t b : fs) nonzero += b != 0;
  // These values take 12 nonzero bytes: two each for the resolution 300, the height 300 and the
  // width 500, and one each for 64, 100, 57, 10, 255 and 1.
  EXPECT_LE(nonzero, 16);  // nothing outside the named fields
  EXPECT_EQ(fs[2], 0);
  EXPECT_EQ(fs[85], 0);

  const DriverParameterRecord ida = MakeDriverRecord(block, {380, 260});
  EXPECT_EQ(RecordField(ida, 78), 260);
  EXPECT_EQ(RecordField(ida, 80), 380);
  // Values inside the limits must pass through unchanged.
  block.window_left = 12;
  block.window_width = 200;
  const DriverParameterRecord small = MakeDriverRecord(block, {380, 260});
  EXPECT_EQ(RecordField(small, 76), 12);
  EXPECT_EQ(RecordField(small, 80), 200);
}

TEST(DriverRecordTest, DepthOfColourMode) {
  EXPECT_EQ(DepthOfColourMode(2), 1);
  EXPECT_EQ(DepthOfColourMode(1), 8);
  EXPECT_EQ(DepthOfColourMode(64), 8);
  EXPECT_EQ(DepthOfColourMode(0), 24);
  EXPECT_EQ(DepthOfColourMode(4), 24);
}

}  // namespace
}  // namespace mirrit
