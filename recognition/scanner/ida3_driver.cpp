// Scanning with the IDA3 scanner: the document may lie at either of two
// sensors; the side decides the mirroring, the motor directions and the
// lead-in, and the document is always fed back out.
#include "recognition/image/image_file_io.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/scanner/scanner_driver.h"

namespace mirrit {
namespace {

enum class PaperSide { kNone, kFront, kSecond };

bool PaperAtFront(const DriverEntryPoints& io) { return (io.IsPaperOn() & 0xFF) == 1; }
bool PaperAtSecond(const DriverEntryPoints& io) { return io.IsPaperOn2() == 1; }

// One complete scan of the page at whichever sensor holds it.
int ScanOnePass(const DriverEntryPoints& io, const char* image_path, DriverParameterRecord& record, int32_t depth) {
  if (io.StartScan() == 0) {
    io.EndScan();
    return kScanFailed;
  }
  PaperSide side = PaperSide::kNone;
  if (PaperAtFront(io)) {
    side = PaperSide::kFront;
    io.SetMirror(0, 0);
    io.ReverseMotor(0);
    io.FeedOn();
  } else if (PaperAtSecond(io)) {
    side = PaperSide::kSecond;
    io.SetMirror(1, 0);
    io.ReverseMotor(1);
  }
  int32_t width = 0, height = 0;
  if (io.GetPageDimension(record.data(), &width, &height) == 0) {
    io.StopFeed();
    if (side == PaperSide::kFront) {
      io.ReverseMotor(1);
      io.FeedBack();
      io.ReverseMotor(0);
    } else if (side == PaperSide::kSecond) {
      io.ReverseMotor(0);
      io.FeedBack2();
      io.ReverseMotor(1);
    }
    io.EndScan();
    return kScanFailed;
  }
  auto page_failed = [&] {
    io.StopFeed();
    io.EndScanPage();
    return kScanFailed;
  };
  if (io.StartScanPage(record.data(), &width, &height) == 0 || !PageSizeAcceptable(width, height, depth)) {
    return page_failed();
  }
  PageBuffer page(width, height, depth);
  if (page.data() == nullptr) return page_failed();
  int result =
      ReadPage(io, record, page, width, height, side == PaperSide::kSecond ? kIda3SecondSideLeadIn : kIda3FrontLeadIn);
  // Feed the document out on the side it came in.
  if (side == PaperSide::kFront) {
    if (!PaperAtSecond(io)) {
      io.ReverseMotor(1);
      io.FeedBack();
      io.ReverseMotor(0);
    }
  } else if (!PaperAtFront(io)) {
    io.ReverseMotor(0);
    io.FeedBack2();
    io.ReverseMotor(1);
  }
  if (SaveImageFile(image_path, page.data(), width, height, depth) != 0) result = kScanNotSaved;
  io.StopFeed();
  io.EndScanPage();
  io.EndScan();
  return result;
}

int Ida3ScanToFile(const DriverEntryPoints& io, const char* image_path, const ScanParameterBlock& block,
                   int feed_mode) {
  DriverParameterRecord record = MakeDriverRecord(block, {380, 260});
  const int first_result = ScanOnePass(io, image_path, record, DepthOfColourMode(block.colour_mode));
  if (feed_mode != kFeedWithGrey) return first_result;

  // A complete second pass in grey, offsets unchanged, saved without mirroring.
  SetRecordField(record, MIRRIT_DRIVER_RECORD_COLOUR_MODE, 1);
  const std::string grey_path = GreyImagePath(image_path);
  int result;
  if (grey_path.empty()) {
    result = kScanNotSaved;
  } else {
    result = ScanOnePass(io, grey_path.c_str(), record, 8);
  }
  return first_result != kScanOk ? first_result : result;
}

}  // namespace

const ScannerModelOps kIda3Model = {
    .model = ScannerModel::kIda3,
    .device_name = "IDA3",
    .module_file_name = "IDA3.so",
    .entry_bindings = Ida3EntryBindings,
    .scan_to_file = Ida3ScanToFile,
};

}  // namespace mirrit
