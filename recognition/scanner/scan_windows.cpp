/*
 * Looks up the window for a scan type and wraps it in a complete parameter block. The type picks
 * the row of a constant table, and the model and operation together pick the column. An empty size
 * marks a combination that is not supported, which the caller receives as nullopt.
 */
#include "recognition/scanner/scan_windows.h"

namespace mirrit {
namespace {

struct Size {
  int16_t width;
  int16_t height;
};
constexpr Size kNone{0, 0};

// Window per scan type 0..10, one column per model and operation.
struct WindowRow {
  Size fs533_ex, ida3_ex, fs533_no_back, ida3_no_back;
};
// The row position is the scan type, so rows must stay in order and an unsupported type needs its
// kNone entries. Type 9, for example, has windows for ScanImageEx but none for the no-back
// operation.
constexpr WindowRow kWindows[] = {
    /* 0 */ {kNone, kNone, kNone, kNone},
    /* 1 */ {{370, 260}, {370, 260}, {370, 260}, {370, 260}},
    /* 2 */ {{500, 300}, {500, 300}, {500, 300}, {500, 300}},
    /* 3 */ {{370, 260}, {370, 260}, {370, 260}, {370, 260}},
    /* 4 */ {{500, 300}, {500, 300}, {500, 300}, {500, 300}},
    /* 5 */ {kNone, kNone, kNone, kNone},
    /* 6 */ {{350, 220}, {345, 260}, {350, 220}, {350, 220}},
    /* 7 */ {{350, 220}, {350, 230}, {500, 300}, {350, 220}},
    /* 8 */ {{500, 300}, {500, 300}, {500, 300}, {500, 300}},
    /* 9 */ {{500, 90}, {500, 80}, kNone, kNone},
    /* 10 */ {{500, 300}, {500, 300}, {500, 300}, {500, 300}},
};

}  // namespace

std::optional<ScanParameterBlock> WindowForScanType(ScannerModel model, ScanOperation operation, int32_t scan_type) {
  // Dropping the high bits makes 65537 select type 1, while -1 becomes 65535 and fails the range
  // check below. The unsigned cast also rules out a negative index.
  const int type = static_cast<uint16_t>(scan_type);
  if (type >= static_cast<int>(sizeof kWindows / sizeof kWindows[0])) return std::nullopt;
  const WindowRow& row = kWindows[type];
  const bool fs533 = model == ScannerModel::kFs533;
  const Size size = operation == ScanOperation::kScanImageEx ? (fs533 ? row.fs533_ex : row.ida3_ex)
                                                             : (fs533 ? row.fs533_no_back : row.ida3_no_back);
  // Width alone is tested, so a supported entry must have a nonzero width.
  if (size.width == 0) return std::nullopt;
  ScanParameterBlock block{};
  block.window_width = size.width;
  block.window_height = size.height;
  block.colour_mode = type == 3 ? 64 : 1;
  block.x_offset = type == 3 ? 100 : 0;
  block.y_offset = type == 3 ? 57 : 0;
  block.resolution = 300;
  block.driver_field_32 = 10;
  block.driver_field_36 = 255;
  block.driver_field_40 = 1;
  return block;
}

}  // namespace mirrit
