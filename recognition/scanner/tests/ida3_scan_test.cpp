/*
 * Runs IDA3 scans through the fake driver module, where the two paper sensors decide the
 * mirroring, the motor direction, the lead-in length and the way the document is fed out. Prepare
 * sets the sensors and the pages, a scan runs, and the call log, the last parameter record and the
 * saved image are checked. Some expectations differ from the FS533 on purpose: the no-back call
 * still feeds out, the window limit is smaller, and the grey pass is a full session of its own
 * whose image is not mirrored.
 */
#include <gtest/gtest.h>

#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/scanner/scanner_driver.h"
#include "recognition/scanner/tests/scan_test_support.h"

namespace mirrit {
namespace {

using testing::Lines;
using testing::TestPage;

class Ida3ScanTest : public ::testing::Test {
 protected:
  // The log is not cleared here because the tests call Prepare, whose Reset drops the
  // IO_HasScanner line before a log is compared.
  void SetUp() override { ASSERT_EQ(driver_.Load(), 0); }
  // Puts the same page in both slots; a test with a grey second pass overwrites pages[1]
  // afterwards. The control block keeps pointers to the rows of the page, so the caller's TestPage
  // must stay alive during the scan.
  void Prepare(int32_t paper_on, int32_t paper_on2, const TestPage& page) {
    harness_.Reset();
    harness_.control().paper_on = paper_on;
    harness_.control().paper_on2 = paper_on2;
    harness_.control().pages[0] = page.page;
    harness_.control().pages[1] = page.page;
  }
  testing::FakeScannerHarness harness_{MIRRIT_FAKE_SCANNER_DRIVER};
  Ida3Driver driver_;
};

// After the page the driver asks the opposite sensor. Paper already at the second sensor after a
// front scan means no feeding out at all; otherwise the motor is reversed, the paper fed and the
// direction restored. With no paper at either sensor the scan still runs with the front lead-in,
// skips mirror, motor and IO_FeedOn, and feeds out as for the second side. The value 0x101 checks
// that the low byte alone decides whether paper is present.
TEST_F(Ida3ScanTest, SideDecidesMirrorMotorLeadInAndFeedOut) {
  struct Case {
    const char* what;
    int32_t paper_on, paper_on2, lead_in;
    std::string log;
  } cases[] = {
      {"front sensor", 0x101, 0, kIda3FrontLeadIn,
       Lines({"IO_StartScan()", "IO_IsPaperOn()", "IO_SetMirror(0,0)", "IO_ReverseMotor(0)", "IO_FeedOn()",
              "IO_GetPageDimension(mode=1)", "IO_StartScanPage(mode=1)", "IO_GetImageBlock(20)", "IO_GetImageBlock(50)",
              "IO_GetImageBlock(10)", "IO_IsPaperOn2()", "IO_ReverseMotor(1)", "IO_FeedBack()", "IO_ReverseMotor(0)",
              "IO_StopFeed()", "IO_EndScanPage()", "IO_EndScan()"})},
      {"front sensor, paper already at the second", 1, 1, kIda3FrontLeadIn,
       Lines({"IO_StartScan()", "IO_IsPaperOn()", "IO_SetMirror(0,0)", "IO_ReverseMotor(0)", "IO_FeedOn()",
              "IO_GetPageDimension(mode=1)", "IO_StartScanPage(mode=1)", "IO_GetImageBlock(20)", "IO_GetImageBlock(50)",
              "IO_GetImageBlock(10)", "IO_IsPaperOn2()", "IO_StopFeed()", "IO_EndScanPage()", "IO_EndScan()"})},
      {"second sensor", 0, 1, kIda3SecondSideLeadIn,
       Lines({"IO_StartScan()", "IO_IsPaperOn()", "IO_IsPaperOn2()", "IO_SetMirror(1,0)", "IO_ReverseMotor(1)",
              "IO_GetPageDimension(mode=1)", "IO_StartScanPage(mode=1)", "IO_GetImageBlock(30)", "IO_GetImageBlock(50)",
              "IO_GetImageBlock(10)", "IO_IsPaperOn()", "IO_ReverseMotor(0)", "IO_FeedBack2()", "IO_ReverseMotor(1)",
              "IO_StopFeed()", "IO_EndScanPage()", "IO_EndScan()"})},
      {"no paper", 0, 0, kIda3FrontLeadIn,
       Lines({"IO_StartScan()", "IO_IsPaperOn()", "IO_IsPaperOn2()", "IO_GetPageDimension(mode=1)",
              "IO_StartScanPage(mode=1)", "IO_GetImageBlock(20)", "IO_GetImageBlock(50)", "IO_GetImageBlock(10)",
              "IO_IsPaperOn()", "IO_ReverseMotor(0)", "IO_FeedBack2()", "IO_ReverseMotor(1)", "IO_StopFeed()",
              "IO_EndScanPage()", "IO_EndScan()"})},
  };
  for (const Case& c : cases) {
    // The page's lead-in is the count the driver should discard for that side, 20 or 30 lines;
    // discarding another number would shift the rows of the saved image.
    TestPage page(33, 60, 8, c.lead_in);
    Prepare(c.paper_on, c.paper_on2, page);
    const std::string path = harness_.File("side.bmp");
    EXPECT_EQ(driver_.ScanImageEx(path.c_str(), 1, kFeedBackOut), 0) << c.what;
    EXPECT_EQ(harness_.Log(), c.log) << c.what;
    testing::ExpectImageFile(path, page.EngineImage(), 33, 60, 8);
  }
}

TEST_F(Ida3ScanTest, NoBackStillFeedsOutAndWindowsAreCutTo380By260) {
  TestPage page(33, 20, 8, kIda3FrontLeadIn);
  Prepare(1, 0, page);
  ASSERT_EQ(driver_.ScanImageExNoBack(harness_.File("n.bmp").c_str(), 1), 0);
  EXPECT_NE(harness_.Log().find("IO_FeedBack()"), std::string::npos);

  Prepare(1, 0, page);
  // 800 x 900 is cut to 380 x 260, where the FS533 would allow 500 x 300.
  ScanParameterBlock block{0, 0, 800, 900, 1, 0, 0, 300, 10, 255, 1};
  ASSERT_EQ(driver_.ScanImageOther(harness_.File("o.bmp").c_str(), block), 0);
  DriverParameterRecord record;
  std::memcpy(record.data(), harness_.control().record, record.size());
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_WIDTH), 380);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_HEIGHT), 260);

  Prepare(1, 0, page);
  // Type 6 asks for 345 x 260, which lies within the limit and reaches the record unchanged. On
  // the FS533 the same type gives 350 x 220.
  ASSERT_EQ(driver_.ScanImageEx(harness_.File("w.bmp").c_str(), 6, 0), 0);
  std::memcpy(record.data(), harness_.control().record, record.size());
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_WIDTH), 345);
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_HEIGHT), 260);
}

// When the page size cannot be read, the feed-out follows the side found at the start: IO_FeedBack
// with motor direction 1 for the front, IO_FeedBack2 with direction 0 for the second side. With no
// paper nothing is fed, unlike after a successful scan without paper. The sensors are not asked
// again on this path.
TEST_F(Ida3ScanTest, InjectedFailuresCleanUpPerSide) {
  struct Case {
    const char* call;
    int32_t paper_on, paper_on2;
    std::string tail;  // the log from the failing call on
  } cases[] = {
      {"IO_StartScan", 1, 0, Lines({"IO_StartScan()", "IO_EndScan()"})},
      {"IO_GetPageDimension", 1, 0,
       Lines({"IO_GetPageDimension(mode=1)", "IO_StopFeed()", "IO_ReverseMotor(1)", "IO_FeedBack()",
              "IO_ReverseMotor(0)", "IO_EndScan()"})},
      {"IO_GetPageDimension", 0, 1,
       Lines({"IO_GetPageDimension(mode=1)", "IO_StopFeed()", "IO_ReverseMotor(0)", "IO_FeedBack2()",
              "IO_ReverseMotor(1)", "IO_EndScan()"})},
      {"IO_GetPageDimension", 0, 0, Lines({"IO_GetPageDimension(mode=1)", "IO_StopFeed()", "IO_EndScan()"})},
      {"IO_StartScanPage", 1, 0, Lines({"IO_StartScanPage(mode=1)", "IO_StopFeed()", "IO_EndScanPage()"})},
  };
  for (const Case& c : cases) {
    TestPage page(33, 20, 8, kIda3FrontLeadIn);
    Prepare(c.paper_on, c.paper_on2, page);
    harness_.FailCall(c.call);
    EXPECT_EQ(driver_.ScanImageEx(harness_.File("f.bmp").c_str(), 1, 0), 1) << c.call;
    // Comparing the end of the log leaves out the sensor and motor calls made before the failing
    // call, which the side test above already covers.
    EXPECT_TRUE(harness_.Log().ends_with(c.tail)) << c.call << "\n" << harness_.Log();
  }
}

TEST_F(Ida3ScanTest, FeedModeOneScansAGreyPageWithoutMirroring) {
  TestPage colour(24, 16, 24, kIda3FrontLeadIn);
  TestPage grey(24, 16, 8, kIda3FrontLeadIn);
  // Dark left and light right half, so that the thresholds below survive JPEG loss and show which
  // way round the row was saved.
  for (int32_t r = 0; r < 16; ++r) {
    for (int32_t x = 0; x < 24; ++x) grey.rows[r * 24 + x] = x < 12 ? 20 : 230;
  }
  Prepare(1, 0, colour);
  harness_.control().pages[1] = grey.page;
  ScanParameterBlock block{0, 0, 300, 200, 4, 5, 6, 300, 10, 255, 1};
  const std::string path = harness_.File("p.tif");
  ASSERT_EQ(driver_.ScanToFile(path.c_str(), block, kFeedWithGrey), 0);
  const std::string log = harness_.Log();
  // Equal first and last positions mean that a mode 4 page start is not logged a second time, so
  // the second pass has changed its mode.
  EXPECT_EQ(log.find("IO_StartScanPage(mode=4)"), log.rfind("IO_StartScanPage(mode=4)"));
  EXPECT_NE(log.find("IO_StartScanPage(mode=1)"), std::string::npos);
  // A front scan of 60 rows logs 17 calls, as in the side test. These 16 rows need one page block
  // instead of two, which leaves 16 calls per pass and 32 in all, with a separate IO_StartScan and
  // IO_EndScan for each pass.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 * 17 - 2);  // two complete passes
  DriverParameterRecord record;
  std::memcpy(record.data(), harness_.control().record, record.size());
  // The record is that of the grey pass, which keeps the caller's offset 5; the FS533 grey pass
  // sets it to 0.
  EXPECT_EQ(RecordField(record, MIRRIT_DRIVER_RECORD_X_OFFSET), 5);  // offsets unchanged
  testing::ExpectImageFile(path, colour.EngineImage(), 24, 16, 24);
  uint8_t* pixels = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(harness_.File("p_Gray.jpg").c_str(), &pixels, &w, &h, &d), 0);
  EXPECT_LT(pixels[2], 50);  // dark half still on the left
  EXPECT_GT(pixels[21], 200);
  FreeBuffer(pixels);

  // A failing first pass is not hidden by a good grey pass.
  Prepare(1, 0, colour);
  harness_.control().pages[1] = grey.page;
  // The first block call fetches the lead-in, so the second is the first page block of the colour
  // pass.
  harness_.FailCall("IO_GetImageBlock", 2);
  EXPECT_EQ(driver_.ScanToFile(path.c_str(), block, kFeedWithGrey), kScanFailed);
}

}  // namespace
}  // namespace mirrit
