/*
 * Drives FS533 scans through a fake driver module and checks three results: the order of the
 * driver calls in the log, the parameter record the module last received, and the image read back
 * from disk. A typical test puts a TestPage into the control block, starts a scan and compares.
 * pages[0] feeds the first pass and pages[1] the grey second pass. The control block points at the
 * rows inside the TestPage, so the page must live until the scan is over. The last two tests check
 * the grey path and the row mirroring without a driver.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/scanner/scanner_driver.h"
#include "recognition/scanner/tests/scan_test_support.h"

namespace mirrit {
namespace {

using testing::Lines;
using testing::TestPage;

class Fs533ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(driver_.Load(), 0);
    // Load itself logs an IO_HasScanner call, which would otherwise stand in front of the exact
    // logs compared below.
    harness_.ClearLog();
  }
  // Declared before driver_, so it is built first and destroyed last: the fake module's
  // surroundings outlast the driver that uses them.
  testing::FakeScannerHarness harness_{MIRRIT_FAKE_SCANNER_DRIVER};
  Fs533Driver driver_;
};

TEST_F(Fs533ScanTest, PageOf120RowsIsReadAs58LeadInThen50And50And20) {
  // Width 37 at 8 bits gives a stride of 40, so three padding bytes per row are in play. The
  // blocks arrive from the top of the picture while the engine image starts with the bottom row,
  // so a block stored at the wrong end fails the image comparison.
  TestPage page(37, 120, 8, kFs533LeadIn);
  harness_.control().pages[0] = page.page;
  const std::string path = harness_.File("card.bmp");
  EXPECT_EQ(driver_.ScanImageEx(path.c_str(), 1, kFeedBackOut), 0);
  EXPECT_EQ(harness_.Log(),
            Lines({"IO_StartScan()", "IO_GetPageDimension(mode=1)", "IO_StartScanPage(mode=1)", "IO_GetImageBlock(58)",
                   "IO_GetImageBlock(50)", "IO_GetImageBlock(50)", "IO_GetImageBlock(20)", "IO_StopFeed()",
                   "IO_EndScanPage()", "IO_FeedBack()", "IO_EndScan()"}));
  testing::ExpectImageFile(path, page.EngineImage(), 37, 120, 8);
  DriverParameterRecord record;
  std::memcpy(record.data(), harness_.control().record, record.size());
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_WIDTH), 370);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_HEIGHT), 260);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_RESOLUTION), 300);
}

TEST_F(Fs533ScanTest, ColourModeSelectsTheDepthOfTheSavedImage) {
  // Modes 0 and 3 both stand for "any other value" and must give 24-bit colour. At width 45 the
  // strides are 8 bytes for 1 bit, 48 for 8 bits and 136 for 24 bits.
  struct Case {
    int32_t colour_mode, depth;
    const char* name;
  } cases[] = {{2, 1, "bw.tif"}, {1, 8, "grey.bmp"}, {64, 8, "grey64.bmp"}, {0, 24, "colour.bmp"}, {3, 24, "c.tif"}};
  for (const Case& c : cases) {
    // The previous case's TestPage is already destroyed here, so the control block must get the
    // new page before the next scan.
    harness_.Reset();
    TestPage page(45, 61, c.depth, kFs533LeadIn, c.colour_mode);
    harness_.control().pages[0] = page.page;
    ScanParameterBlock block{0, 0, 500, 300, c.colour_mode, 0, 0, 300, 10, 255, 1};
    const std::string path = harness_.File(c.name);
    ASSERT_EQ(driver_.ScanImageOther(path.c_str(), block), 0) << c.name;
    testing::ExpectImageFile(path, page.EngineImage(), 45, 61, c.depth);
  }
}

TEST_F(Fs533ScanTest, ScanOtherCutsTheWindowAndNoBackKeepsTheDocument) {
  TestPage page(20, 30, 8, kFs533LeadIn);
  harness_.control().pages[0] = page.page;
  // The negative window position becomes 0 and the size 800 x 900 is cut to the FS533 limit of 500
  // x 300.
  ScanParameterBlock block{-3, -4, 800, 900, 1, 0, 0, 300, 10, 255, 1};
  ASSERT_EQ(driver_.ScanImageOther(harness_.File("o.bmp").c_str(), block), 0);
  DriverParameterRecord record;
  std::memcpy(record.data(), harness_.control().record, record.size());
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_WIDTH), 500);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_HEIGHT), 300);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_LEFT), 0);

  harness_.Reset();
  harness_.control().pages[0] = page.page;
  ASSERT_EQ(driver_.ScanImageExNoBack(harness_.File("n.bmp").c_str(), 7), 0);
  EXPECT_EQ(harness_.Log().find("IO_FeedBack"), std::string::npos) << harness_.Log();
  std::memcpy(record.data(), harness_.control().record, record.size());
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_WIDTH), 500);  // type 7 without feeding back

  // Type 5 has no window for ScanImageEx and type 9 none for the no-back call, although
  // ScanImageEx accepts 9. Both are refused with 1 before the module is called, hence the empty
  // log.
  harness_.ClearLog();
  EXPECT_EQ(driver_.ScanImageEx(harness_.File("x.bmp").c_str(), 5, 0), 1);
  EXPECT_EQ(driver_.ScanImageExNoBack(harness_.File("x.bmp").c_str(), 9), 1);
  EXPECT_EQ(harness_.Log(), "");
}

TEST_F(Fs533ScanTest, GreySecondPassIsMirroredAndSavedAsJpeg) {
  TestPage colour(40, 30, 24, kFs533LeadIn);
  // A grey page that JPEG keeps well: dark left half, light right half.
  TestPage grey(40, 30, 8, kFs533GreyLeadIn);
  // Written in place, because grey.page already points at this buffer; at width 40 the stride is
  // also 40, so r * 40 is the row start.
  for (int32_t r = 0; r < 30; ++r) {
    for (int32_t x = 0; x < 40; ++x) grey.rows[r * 40 + x] = x < 20 ? 20 : 230;
  }
  harness_.control().pages[0] = colour.page;
  harness_.control().pages[1] = grey.page;
  // Mode 4, offsets 100 and 57 and the 7 differ on purpose from what the grey pass sends (mode 1,
  // 0, 0 and 10), so a first-pass value that leaks into the second record is noticed.
  ScanParameterBlock block{0, 0, 500, 300, 4, 100, 57, 300, 7, 255, 1};
  const std::string path = harness_.File("page.bmp");
  ASSERT_EQ(driver_.ScanToFile(path.c_str(), block, kFeedWithGrey), 0);
  // Both passes share one session: IO_StartScan and IO_EndScan appear once, and the document is
  // fed back after the second pass, not between the two. Only the grey pass sets the motor
  // direction, after its page start and before its 25 lead-in lines.
  EXPECT_EQ(harness_.Log(),
            Lines({"IO_StartScan()", "IO_GetPageDimension(mode=4)", "IO_StartScanPage(mode=4)", "IO_GetImageBlock(58)",
                   "IO_GetImageBlock(30)", "IO_StopFeed()", "IO_EndScanPage()", "IO_GetPageDimension(mode=1)",
                   "IO_StartScanPage(mode=1)", "IO_ReverseMotor(0)", "IO_GetImageBlock(25)", "IO_GetImageBlock(30)",
                   "IO_StopFeed()", "IO_EndScanPage()", "IO_FeedBack()", "IO_EndScan()"}));
  // The control block now holds the record of the grey pass, the last one sent.
  DriverParameterRecord record;
  std::memcpy(record.data(), harness_.control().record, record.size());
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_X_OFFSET), 0);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_Y_OFFSET), 0);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_FIELD_10), 10);
  testing::ExpectImageFile(path, colour.EngineImage(), 40, 30, 24);

  uint8_t* pixels = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(harness_.File("page_Gray.jpg").c_str(), &pixels, &w, &h, &d), 0);
  EXPECT_EQ(d, 8);
  // JPEG is lossy, so the test uses thresholds around 230 and 20 and samples bytes well away from
  // the edge in the middle of the row.
  EXPECT_GT(pixels[5], 200);  // mirrored: light half on the left now
  EXPECT_LT(pixels[35], 50);
  FreeBuffer(pixels);
}

// The expected logs pin how far the clean-up goes. IO_EndScanPage is called once IO_StartScanPage
// has been tried, even if that call failed, but not after a failed IO_GetPageDimension. A failed
// IO_StartScan leads straight to IO_EndScan, with no feeding.
TEST_F(Fs533ScanTest, InjectedFailuresCleanUpAndAnswer) {
  struct Case {
    const char* call;
    int occurrence;
    int result;
    std::string log;
  } cases[] = {
      {"IO_StartScan", 1, -1, Lines({"IO_StartScan()", "IO_EndScan()"})},
      {"IO_GetPageDimension", 1, -1,
       Lines({"IO_StartScan()", "IO_GetPageDimension(mode=1)", "IO_StopFeed()", "IO_FeedBack()", "IO_EndScan()"})},
      {"IO_StartScanPage", 1, -1,
       Lines({"IO_StartScan()", "IO_GetPageDimension(mode=1)", "IO_StartScanPage(mode=1)", "IO_StopFeed()",
              "IO_EndScanPage()", "IO_FeedBack()", "IO_EndScan()"})},
      {"IO_GetImageBlock", 2, -1,
       Lines({"IO_StartScan()", "IO_GetPageDimension(mode=1)", "IO_StartScanPage(mode=1)", "IO_GetImageBlock(58)",
              "IO_GetImageBlock(50)", "IO_StopFeed()", "IO_EndScanPage()", "IO_FeedBack()", "IO_EndScan()"})},
  };
  for (const Case& c : cases) {
    harness_.Reset();
    // Of the 80 rows the first block of 50 is the second IO_GetImageBlock call, after the lead-in;
    // when it fails, the remaining 30 are not requested.
    TestPage page(30, 80, 8, kFs533LeadIn);
    harness_.control().pages[0] = page.page;
    harness_.FailCall(c.call, c.occurrence);
    const ScanParameterBlock block = *WindowForScanType(ScannerModel::kFs533, ScanOperation::kScanImageEx, 1);
    // ScanToFile answers -1 for a failed scan, where ScanImageEx answers 1.
    EXPECT_EQ(driver_.ScanToFile(harness_.File("f.bmp").c_str(), block, kFeedBackOut), c.result) << c.call;
    EXPECT_EQ(harness_.Log(), c.log) << c.call;
  }
}

// The last case is a success: 58 lead-in lines of 32 bytes need 1856 bytes while the 10-row page
// takes 320, so the lead-in must not be read into space sized for the page alone.
TEST_F(Fs533ScanTest, BadPagesFromTheDriverAreBoundedFailures) {
  struct Case {
    const char* what;
    int32_t width, height, short_block;
    int answer;  // of ScanImageEx
  } cases[] = {
      {"zero width", 0, 40, 0, 1},
      {"negative height", 30, -40, 0, 1},
      {"huge page", 30, 1 << 20, 0, 1},
      {"short blocks", 30, 80, 20, 1},
      {"page shorter than the lead-in", 30, 10, 0, 0},
  };
  for (const Case& c : cases) {
    harness_.Reset();
    // Bad heights get a one-row buffer; the size reported to the driver is set separately below.
    TestPage page(30, c.height > 0 && c.height < 1000 ? c.height : 1, 8, kFs533LeadIn);
    page.page.width = c.width;
    page.page.height = c.height;
    harness_.control().pages[0] = page.page;
    harness_.control().short_block = c.short_block;
    const std::string path = harness_.File("bad.bmp");
    EXPECT_EQ(driver_.ScanImageEx(path.c_str(), 1, 0), c.answer) << c.what;
    if (c.answer == 0) testing::ExpectImageFile(path, page.EngineImage(), 30, 10, 8);
    EXPECT_NE(harness_.Log().find("IO_EndScan()"), std::string::npos) << c.what;
  }
}

TEST_F(Fs533ScanTest, SaveFailuresAndTheFirstPassOfFeedModeOne) {
  TestPage page(30, 40, 8, kFs533LeadIn);
  TestPage grey(30, 40, 8, kFs533GreyLeadIn);
  harness_.control().pages[0] = page.page;
  // The image cannot be saved: 2 from ScanImageEx, after the full sequence.
  EXPECT_EQ(driver_.ScanImageEx(harness_.File("missing/x.bmp").c_str(), 1, 0), 2);
  EXPECT_NE(harness_.Log().find("IO_EndScan()"), std::string::npos);

  // First pass failing in feed mode 1 stays a failure even though the grey pass works.
  harness_.Reset();
  harness_.control().pages[0] = page.page;
  harness_.control().pages[1] = grey.page;
  // The second block call is the first one after the lead-in of pass one, so the grey pass still
  // runs and writes its file.
  harness_.FailCall("IO_GetImageBlock", 2);
  EXPECT_EQ(driver_.ScanImageEx(harness_.File("first.bmp").c_str(), 1, kFeedWithGrey), 1);
  EXPECT_TRUE(std::filesystem::exists(harness_.File("first_Gray.jpg")));

  // First pass fine, grey pass failing: failure too.
  harness_.Reset();
  harness_.control().pages[0] = page.page;
  harness_.control().pages[1] = grey.page;
  // The second page start belongs to the grey pass.
  harness_.FailCall("IO_StartScanPage", 2);
  EXPECT_EQ(driver_.ScanImageEx(harness_.File("second.bmp").c_str(), 1, kFeedWithGrey), 1);
  EXPECT_TRUE(harness_.Log().ends_with(
      Lines({"IO_StartScanPage(mode=1)", "IO_StopFeed()", "IO_EndScanPage()", "IO_FeedBack()", "IO_EndScan()"})))
      << harness_.Log();
}

// The suffix is nine characters and replaces four, so a path grows by five: 250 characters become
// 255 and fit, 251 become 256 and give an empty string, as does a path shorter than four.
TEST(GreyImagePathTest, LastFourCharactersAreReplaced) {
  EXPECT_EQ(GreyImagePath("/tmp/a.bmp"), "/tmp/a_Gray.jpg");
  EXPECT_EQ(GreyImagePath("/tmp/a.jpeg"), "/tmp/a._Gray.jpg");
  EXPECT_EQ(GreyImagePath("abc"), "");
  EXPECT_EQ(GreyImagePath(std::string(251, 'a').c_str()), "");  // would not fit 255 bytes
  EXPECT_EQ(GreyImagePath((std::string(246, 'a') + ".bmp").c_str()).size(), 255u);
}

TEST(MirrorRowsTest, RowsTurnInsideTheirStrideAndKeepTheFirstPaddingBytes) {
  // The comparison covers the fourth byte of each row too: 1, 2, 3, 9 must become 1, 3, 2, 1, with
  // byte 0 unchanged and the three pixels in reverse order from byte 1 on.
  std::vector<uint8_t> pixels = {1, 2, 3, 9, 4, 5, 6, 8};  // width 3, stride 4
  MirrorRows(pixels.data(), 3, 2, 4);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 3, 2, 1, 4, 6, 5, 4}));
}

}  // namespace
}  // namespace mirrit
