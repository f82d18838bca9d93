// Scanning with the FS533 scanner: one pass at the requested colour mode and,
// on request, a grey second pass whose rows come mirrored from the sensor.
#include "recognition/image/image_file_io.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/scanner/scanner_driver.h"

namespace mirrit {
namespace {

// Carries one sheet from StartScan to EndScan: the page size is asked, the page opened, read into
// memory and saved, and the paper then fed back or kept. With kFeedWithGrey the sheet stays in for
// a second pass, which reuses the first pass's record with a few fields overwritten. Every return
// path calls EndScan, so a new exit has to do the same.
int Fs533ScanToFile(const DriverEntryPoints& io, const char* image_path, const ScanParameterBlock& block,
                    int feed_mode) {
  DriverParameterRecord record = MakeDriverRecord(block, {500, 300});

  if (io.StartScan() == 0) {
    io.EndScan();
    return kScanFailed;
  }
  int32_t depth = DepthOfColourMode(block.colour_mode);
  int32_t width = 0, height = 0;
  if (io.GetPageDimension(record.data(), &width, &height) == 0) {
    io.StopFeed();
    io.FeedBack();
    io.EndScan();
    return kScanFailed;
  }
  // Serves failures from StartScanPage onwards, so it closes the page too; the GetPageDimension
  // exits leave out EndScanPage because no page has been started at that point.
  auto page_failed = [&] {
    io.StopFeed();
    io.EndScanPage();
    io.FeedBack();
    io.EndScan();
    return kScanFailed;
  };
  if (io.StartScanPage(record.data(), &width, &height) == 0 || !PageSizeAcceptable(width, height, depth)) {
    return page_failed();
  }
  int result;
  {
    // The enclosing block frees this buffer before the grey pass allocates its own, so two pages
    // are never held at once.
    PageBuffer page(width, height, depth);
    if (page.data() == nullptr) return page_failed();
    result = ReadPage(io, record, page, width, height, kFs533LeadIn);
    // The image is written even after ReadPage answered -1, and a failed save replaces that answer
    // with kScanNotSaved.
    if (SaveImageFile(image_path, page.data(), width, height, depth) != 0) result = kScanNotSaved;
  }
  io.StopFeed();
  io.EndScanPage();

  // With kFeedWithGrey the feed back waits until the second page has been read.
  if (feed_mode != kFeedWithGrey) {
    if (feed_mode != kFeedKeep) io.FeedBack();
    io.EndScan();
    return result;
  }

  // Grey second pass.
  const int first_result = result;
  SetRecordField(record, MIRRIT_DRIVER_RECORD_COLOUR_MODE, 1);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_X_OFFSET, 0);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_Y_OFFSET, 0);
  SetRecordField(record, MIRRIT_DRIVER_RECORD_FIELD_10, 10);
  // Has to agree with colour mode 1 set above; at one byte per pixel, MirrorRows can also take the
  // width as a byte count.
  depth = 8;
  if (io.GetPageDimension(record.data(), &width, &height) == 0) {
    io.StopFeed();
    io.FeedBack();
    io.EndScan();
    return kScanFailed;
  }
  if (io.StartScanPage(record.data(), &width, &height) == 0 || !PageSizeAcceptable(width, height, depth)) {
    return page_failed();
  }
  io.ReverseMotor(0);
  PageBuffer page(width, height, depth);
  if (page.data() == nullptr) return page_failed();
  result = ReadPage(io, record, page, width, height, kFs533GreyLeadIn);
  io.StopFeed();
  io.EndScanPage();
  io.FeedBack();
  MirrorRows(page.data(), width, height, page.stride());
  const std::string grey_path = GreyImagePath(image_path);
  // An empty path means no name could be formed, which counts as an image not saved.
  if (grey_path.empty() || SaveImageFile(grey_path.c_str(), page.data(), width, height, depth) != 0) {
    result = kScanNotSaved;
  }
  io.EndScan();
  // A failed first pass stays failed, whatever the grey pass did.
  return first_result != kScanOk ? first_result : result;
}

}  // namespace

const ScannerModelOps kFs533Model = {
    .model = ScannerModel::kFs533,
    .device_name = "TravelScan FS533",
    .module_file_name = "FS533.so",
    .entry_bindings = Fs533EntryBindings,
    .scan_to_file = Fs533ScanToFile,
};

}  // namespace mirrit
