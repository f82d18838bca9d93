/*
 * Drives DocumentApi through a fake engine table and a fake scanner driver, so that return codes,
 * engine calls, scan windows and record contents can be checked without hardware. The fake engines
 * share one global state: tests set the results to answer, and the engines note what they were
 * asked to do. Most flows are table rows run by RunFlows, which resets the logs and the image file
 * before each row. The fixture attaches a scanner but does not load the library, so a test that
 * needs a bound driver calls Load or LoadIdcardLibrary first.
 */
#include "recognition/api/document_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "recognition/api/tests/record_test_support.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"

namespace mirrit {
using shared::kFieldDocument;
using shared::kFieldName;
using shared::kResultRecordSize;

namespace {

// Engines that record their calls and answer what the test sets.
struct FakeEngines {
  int init_idcard_result = 0;
  int init_travel_result = 0;
  int init_idcard_calls = 0;
  int init_travel_calls = 0;
  std::string init_folder;
  int idcard_result = 0;
  // A non-zero result makes the matching recognition call fail with that code.
  int travel_result = 0;
  std::string message;  // written to the message slot on failure
  // Notes of successive recognition calls are appended without a separator, so one string shows
  // both their number and their order.
  std::string calls;
};
// Global because the engine table holds plain function pointers, whose lambdas cannot capture
// anything. SetUp replaces it, so no state leaks from one test to the next.
FakeEngines g_engines;

// Reduces a path to a stable word: "none" for null, "image" when it equals the image path,
// otherwise the bare file name. Expected strings therefore do not depend on where the harness
// keeps its files.
std::string PathNote(const char* path, const char* image) {
  if (path == nullptr) return "none";
  return std::strcmp(path, image) == 0 ? "image" : std::filesystem::path(path).filename().string();
}

// The lambdas capture nothing, which is what lets them convert to the table's function pointers.
const RecognitionEngines kFakeEngines = {
    .init_idcard =
        [](const char* folder) {
          ++g_engines.init_idcard_calls;
          g_engines.init_folder = folder;
          return g_engines.init_idcard_result;
        },
    .recog_idcard =
        [](const char* image, int kind, const char* save_back, const char* box, idcard::IdCardSlots* slots) {
          // Also notes whether the image exists at the moment of the call, which tells a flow that
          // scanned first from one that was merely handed a path.
          g_engines.calls += "idcard(" + std::to_string(kind) + "," + PathNote(save_back, image) + "," +
                             PathNote(box, image) + (std::filesystem::exists(image) ? ",file" : ",nofile") + ")";
          if (g_engines.idcard_result != 0) {
            // A failing engine fills just the message slot, so a test can see whether the flow
            // carries that text into the record.
            korvan::text::CopyGbkField(slots->Slot(idcard::kSlotMessage), 160, g_engines.message);
            return g_engines.idcard_result;
          }
          *slots = testing::IdSlots();
          return 0;
        },
    .init_travel =
        [](const char*) {
          ++g_engines.init_travel_calls;
          return g_engines.init_travel_result;
        },
    .recog_travel =
        [](const char* image, int kind, uint8_t* slots, const char* page, const char* box) {
          g_engines.calls +=
              "travel(" + std::to_string(kind) + "," + PathNote(page, image) + "," + PathNote(box, image) + ")";
          // On failure the slot block is left unwritten, so a filled record could not come from
          // this call.
          if (g_engines.travel_result != 0) return g_engines.travel_result;
          testing::TravelSlots filled;
          std::memcpy(slots, filled.bytes.data(), kTravelSlotsSize);
          return 0;
        },
};

// Common setting of the tests: an attached FS533 with two identical pages, the data folder pointed
// at the harness root, and an API object on the fake engines that has not been loaded yet.
class DocumentApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_engines = FakeEngines{};
    env_.Set("MIRRIT_DATA_DIR", harness_.root());
    harness_.AttachFs533();
    // 40 * 30 = 1200 bytes shared by both pages. The pages keep a raw pointer into this vector, so
    // it must not be resized while they are in use.
    page_rows_.assign(40 * 30, 0x55);
    harness_.control().pages[0] = {page_rows_.data(), 40, 30, 40, kFs533LeadIn};
    harness_.control().pages[1] = harness_.control().pages[0];
    image_ = harness_.File("card.bmp");
    box_ = harness_.File("box.bmp");
  }

  // The log is cleared after loading so that the driver calls of the load do not mix with those of
  // the flow under test. A failed ASSERT leaves this helper alone, not the test that called it.
  void Load() {
    ASSERT_EQ(api_.LoadIdcardLibrary(), 0);
    harness_.ClearLog();
  }
  // Width of the scanned window, or 0 when nothing was scanned.
  int ScannedWidth() {
    // The driver record may still hold an earlier window, so the log decides whether a scan
    // happened. That works only if the log was cleared before the call under test.
    if (harness_.Log().find("IO_StartScanPage") == std::string::npos) return 0;
    DriverParameterRecord record;
    // Width and height are packed into one number: a window of 370 by 260 gives 370 * 1000 + 260 =
    // 370260.
    std::memcpy(record.data(), harness_.control().record, record.size());
    return RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_WIDTH) * 1000 +
           RecordField(record, MIRRIT_DRIVER_RECORD_WINDOW_HEIGHT);
  }

  // Declared first and so destroyed last: the API object and the page rows are gone before the
  // harness is taken down.
  testing::FakeScannerHarness harness_{MIRRIT_FAKE_SCANNER_DRIVER};
  ::korvan::testing::ScopedEnv env_;
  std::vector<uint8_t> page_rows_;
  DocumentApi api_{kFakeEngines};
  std::string image_, box_;
};

// What a flow may leave in the record. Untouched is judged by the first byte, zero by all 1072
// bytes, filled by field 6, and message by the engine's text in field 9 together with an empty
// field 0.
enum class RecordState { kUntouched, kZero, kFilled, kMessage };

// One row: the call to make and everything expected of it. An empty engine_calls means the flow
// must stop before recognition.
struct FlowCase {
  const char* what;
  std::function<int(DocumentApi&, const char* image, char* record, const char* box)> call;
  int code;
  RecordState record;
  std::string engine_calls;
  int window;  // width * 1000 + height of the scanned window, 0 none
};

// All six selection bits together: 0x01 + 0x02 + 0x04 + 0x08 + 0x10 + 0x20 = 0x3F.
int Sel() { return 0x3F; }

// Runs the rows in order on one API object. The window comes in as a function because it has to be
// read after each call, not once for the table.
void RunFlows(DocumentApi& api, const std::string& image, const std::string& box, testing::FakeScannerHarness& harness,
              const std::vector<FlowCase>& cases, const std::function<int()>& scanned_window) {
  for (const FlowCase& c : cases) {
    // Log and call notes start empty for each row, while the engine results set by the test stay
    // in force for the whole table.
    harness.ClearLog();
    g_engines.calls.clear();
    // With the old image gone, a "file" note in a row can come only from a scan made by that row.
    // Removing a file that does not exist is not an error.
    std::filesystem::remove(image);
    char record[kResultRecordSize];
    // The 'x' filling tells a record the flow did not touch from one it cleared.
    std::memset(record, 'x', sizeof record);
    EXPECT_EQ(c.call(api, image.c_str(), record, box.c_str()), c.code) << c.what;
    EXPECT_EQ(g_engines.calls, c.engine_calls) << c.what;
    EXPECT_EQ(scanned_window(), c.window) << c.what;
    const std::vector<std::string> fields = testing::Fields(record);
    switch (c.record) {
      case RecordState::kUntouched: EXPECT_EQ(record[0], 'x') << c.what; break;
      case RecordState::kZero:
        EXPECT_EQ(std::count(record, record + kResultRecordSize, 0), static_cast<long>(kResultRecordSize)) << c.what;
        break;
      case RecordState::kFilled: EXPECT_FALSE(fields[6].empty()) << c.what; break;
      case RecordState::kMessage:
        EXPECT_EQ(fields[9], "engine message") << c.what;
        EXPECT_TRUE(fields[0].empty()) << c.what;
        break;
    }
  }
}

// Without a load no row may reach an engine or scan. Flows that scan answer 4 and those that take
// a finished image answer 3, except FXZOnlyALL, which answers 4. The two passport flows on a
// finished image also differ in leaving the record untouched.
TEST_F(DocumentApiTest, FlowsBeforeLoadIdcardLibrary) {
  const std::vector<FlowCase> cases = {
      {"ExALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardExAll(i, r, 0, Sel(), b, 1); },
       4, RecordState::kZero, "", 0},
      {"OnlyALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardOnlyAll(i, r, 0, Sel(), b); }, 3,
       RecordState::kZero, "", 0},
      {"Re",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardRe(i, r, 0, Sel(), b, 1, 0); },
       4, RecordState::kZero, "", 0},
      {"NewId",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogNewIdMirrit(i, r, 0, Sel(), b); }, 4,
       RecordState::kZero, "", 0},
      {"NewIdOnly",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogNewIdcardOnlyAll(i, r, 0, Sel(), b); },
       3, RecordState::kZero, "", 0},
      {"PassPortALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogPassPortAll(i, r, 0, Sel(), b); }, 4,
       RecordState::kZero, "", 0},
      {"PassPortOnlyALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogPassPortOnlyAll(i, r, 0, Sel(), b); },
       3, RecordState::kUntouched, "", 0},
      {"Region",
       [](DocumentApi& a, const char* i, char* r, const char*) { return a.RecogPassPortAllRegion(i, r, 0, Sel()); }, 4,
       RecordState::kZero, "", 0},
      {"OnlyRegion",
       [](DocumentApi& a, const char* i, char* r, const char*) { return a.RecogPassPortOnlyAllRegion(i, r, 0, Sel()); },
       3, RecordState::kUntouched, "", 0},
      {"TBZALL", [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogTbzAll(i, r, 0, Sel(), b); },
       4, RecordState::kZero, "", 0},
      {"TBZOnlyALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogTbzOnlyAll(i, r, 0, Sel(), b); }, 3,
       RecordState::kZero, "", 0},
      {"FXZALL", [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogFxzAll(i, r, 0, Sel(), b); },
       4, RecordState::kZero, "", 0},
      {"FXZOnlyALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogFxzOnlyAll(i, r, 0, Sel(), b); }, 4,
       RecordState::kZero, "", 0},
  };
  RunFlows(api_, image_, box_, harness_, cases, [this] { return ScannedWidth(); });
  EXPECT_EQ(api_.ScanImageEx(image_.c_str(), 1), 3);
  EXPECT_EQ(api_.ScanImageExNoBack(image_.c_str(), 1), 3);
  ScanParameterBlock block{};
  // Refused with its own code, -2, where the two calls above answer 3.
  EXPECT_EQ(api_.ScanImageOther(image_.c_str(), &block), -2);
  EXPECT_EQ(api_.FeedBackScanner(), 0);
  EXPECT_EQ(api_.GetButtonDownType(), 4);
  EXPECT_EQ(api_.CalibrateScanner(), 0);  // attached, but no driver bound
  // Starting from 5 shows that the call leaves the vendor output alone while no driver is bound.
  int32_t vendor = 5, product = 6;
  api_.GetVidPid(&vendor, &product);
  EXPECT_EQ(vendor, 5);
  EXPECT_EQ(api_.FreeIdcardLibrary(), 0);
  // The same calibration call answered 0 while the scanner was attached, so its answer depends on
  // the device even with no driver bound.
  harness_.DetachAll();
  EXPECT_EQ(api_.CalibrateScanner(), 8);
  // Nothing since SetUp may have reached the driver.
  EXPECT_EQ(harness_.Log(), "");
}

// ExALL, Re and OnlyALL ask the engine for kind 1, the NewId pair for kind 2. The scanning kind 1
// rows use a 370 by 260 window and pass the image path as the save-back path too; NewId uses 350
// by 220 and passes none.
TEST_F(DocumentApiTest, IdCardFlowsAfterLoad) {
  Load();
  const std::vector<FlowCase> cases = {
      {"ExALL type 1",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardExAll(i, r, 0, Sel(), b, 1); },
       0, RecordState::kFilled, "idcard(1,image,box.bmp,file)", 370260},
      {"ExALL type 3",
       [](DocumentApi& a, const char* i, char* r, const char*) {
         // Type 3 leads to the same engine call as type 1; the null box path reaches the engine as
         // null.
         return a.RecogIdcardExAll(i, r, 0, Sel(), nullptr, 3);
       },
       0, RecordState::kFilled, "idcard(1,image,none,file)", 370260},
      {"ExALL high bits ignored",
       [](DocumentApi& a, const char* i, char* r, const char* b) {
         // 0x70001 sets bits 16 to 18 on top of type 1 and must act as plain type 1.
         return a.RecogIdcardExAll(i, r, 0, Sel(), b, 0x70001);
       },
       0, RecordState::kFilled, "idcard(1,image,box.bmp,file)", 370260},
      {"ExALL type 2: second side only",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardExAll(i, r, 0, Sel(), b, 2); },
       0, RecordState::kZero, "", 500300},
      {"ExALL type 4",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardExAll(i, r, 0, Sel(), b, 4); },
       1, RecordState::kZero, "", 0},
      {"Re feed mode 2",
       [](DocumentApi& a, const char* i, char* r, const char* b) {
         // 0x302 has 2 in its low byte; the higher bits must not change the outcome.
         return a.RecogIdcardRe(i, r, 0, Sel(), b, 1, 0x302);
       },
       0, RecordState::kFilled, "idcard(1,image,box.bmp,file)", 370260},
      {"Re type 2",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardRe(i, r, 0, Sel(), b, 2, 0); },
       1, RecordState::kZero, "", 0},
      {"OnlyALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardOnlyAll(i, r, 0, Sel(), b); }, 0,
       RecordState::kFilled, "idcard(1,none,box.bmp,nofile)", 0},
      {"NewId",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogNewIdMirrit(i, r, 0, Sel(), b); }, 0,
       RecordState::kFilled, "idcard(2,none,box.bmp,file)", 350220},
      {"NewIdOnly",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogNewIdcardOnlyAll(i, r, 0, Sel(), b); },
       0, RecordState::kFilled, "idcard(2,none,box.bmp,nofile)", 0},
  };
  RunFlows(api_, image_, box_, harness_, cases, [this] { return ScannedWidth(); });
  // Feed mode 2 kept the document in the scanner.
  char record[kResultRecordSize];
  // The log was last cleared before the final table row, which scans nothing, so the search below
  // covers that row and this call.
  ASSERT_EQ(api_.RecogIdcardRe(image_.c_str(), record, 0, 0x3F, nullptr, 1, 2), 0);
  EXPECT_EQ(harness_.Log().find("IO_FeedBack"), std::string::npos);
}

// An engine failure must come back with the engine's own code. Through ExALL and OnlyALL the
// message also lands in the record, while NewId leaves the record zeroed.
TEST_F(DocumentApiTest, IdCardFailuresAndTextFile) {
  Load();
  g_engines.idcard_result = -34;
  g_engines.message = "engine message";
  const std::vector<FlowCase> cases = {
      {"ExALL engine fails",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardExAll(i, r, 1, Sel(), b, 1); },
       -34, RecordState::kMessage, "idcard(1,image,box.bmp,file)", 370260},
      {"OnlyALL engine fails",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogIdcardOnlyAll(i, r, 1, Sel(), b); },
       -34, RecordState::kMessage, "idcard(1,none,box.bmp,nofile)", 0},
      {"NewId engine fails: no message",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogNewIdMirrit(i, r, 1, Sel(), b); }, -34,
       RecordState::kZero, "idcard(2,none,box.bmp,file)", 350220},
  };
  RunFlows(api_, image_, box_, harness_, cases, [this] { return ScannedWidth(); });
  // The rows above asked for a text file, so its absence shows that a failed recognition writes
  // none.
  EXPECT_FALSE(std::filesystem::exists(harness_.File("card_result.txt")));

  // With the engine set to succeed again, the next failure can come only from the scanner.
  g_engines.idcard_result = 0;
  g_engines.calls.clear();
  char record[kResultRecordSize];
  harness_.FailCall("IO_StartScan");
  // A failed scan answers 1 and the engine is not called.
  EXPECT_EQ(api_.RecogIdcardExAll(image_.c_str(), record, 1, 0x3F, nullptr, 1), 1);
  EXPECT_EQ(g_engines.calls, "");
  harness_.FailCall("");

  // The text file on request; a low byte of 0 asks for none.
  EXPECT_EQ(api_.RecogIdcardExAll(image_.c_str(), record, 0x100, 0x3F, nullptr, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(harness_.File("card_result.txt")));
  EXPECT_EQ(api_.RecogIdcardExAll(image_.c_str(), record, 1, 0x3F, nullptr, 1), 0);
  EXPECT_TRUE(std::filesystem::exists(harness_.File("card_result.txt")));
  // A text file that cannot be created: 2, the record stays filled.
  std::filesystem::remove(harness_.File("card_result.txt"));
  // A directory under the file's name makes it impossible to open for writing. The file left by
  // the previous step has to be removed first, or the name would be taken.
  std::filesystem::create_directory(harness_.File("card_result.txt"));
  // The writer's own failure code 1 becomes 2 here, distinct from the 1 of a failed scan.
  EXPECT_EQ(api_.RecogIdcardOnlyAll(image_.c_str(), record, 1, 0x3F, nullptr), 2);
  EXPECT_EQ(ResultFieldText(record, kFieldName), "slot1");
}

// Each travel flow has its own engine kind: 2 for passports, 1 for the region variants, 5 for TBZ
// and 3 for FXZ. None of them passes a page image path.
TEST_F(DocumentApiTest, TravelFlowsAfterLoad) {
  Load();
  // A second image is needed because RunFlows deletes card.bmp before each row. That is why the
  // two passport rows on a finished image answer 1 without an engine call, while TBZOnlyALL and
  // FXZOnlyALL reach the engine without a file.
  std::ofstream(harness_.File("exists.bmp")) << "image";
  const std::vector<FlowCase> cases = {
      {"PassPortALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogPassPortAll(i, r, 0, Sel(), b); }, 0,
       RecordState::kFilled, "travel(2,none,box.bmp)", 500300},
      {"PassPortOnlyALL, no file",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogPassPortOnlyAll(i, r, 0, Sel(), b); },
       1, RecordState::kZero, "", 0},
      {"Region",
       [](DocumentApi& a, const char* i, char* r, const char*) { return a.RecogPassPortAllRegion(i, r, 0, Sel()); }, 0,
       RecordState::kFilled, "travel(1,none,none)", 500090},
      {"OnlyRegion, no file",
       [](DocumentApi& a, const char* i, char* r, const char*) { return a.RecogPassPortOnlyAllRegion(i, r, 0, Sel()); },
       1, RecordState::kZero, "", 0},
      {"TBZALL", [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogTbzAll(i, r, 0, Sel(), b); },
       0, RecordState::kFilled, "travel(5,none,box.bmp)", 500300},
      {"TBZOnlyALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogTbzOnlyAll(i, r, 0, Sel(), b); }, 0,
       RecordState::kFilled, "travel(5,none,box.bmp)", 0},
      {"FXZALL", [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogFxzAll(i, r, 0, Sel(), b); },
       0, RecordState::kFilled, "travel(3,none,box.bmp)", 350220},
      {"FXZOnlyALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogFxzOnlyAll(i, r, 0, Sel(), b); }, 0,
       RecordState::kFilled, "travel(3,none,box.bmp)", 0},
  };
  RunFlows(api_, image_, box_, harness_, cases, [this] { return ScannedWidth(); });

  const std::string exists = harness_.File("exists.bmp");
  char record[kResultRecordSize];
  g_engines.calls.clear();
  EXPECT_EQ(api_.RecogPassPortOnlyAll(exists.c_str(), record, 0, 0x3F, box_.c_str()), 0);
  EXPECT_EQ(api_.RecogPassPortOnlyAllRegion(exists.c_str(), record, 0, 0x3F), 0);
  // Both calls stand in one string, which also fixes their order.
  EXPECT_EQ(g_engines.calls, "travel(2,none,box.bmp)travel(1,none,none)");
  // Passport layout A: the constant document text.
  EXPECT_EQ(ResultFieldText(record, kFieldDocument), korvan::text::Gbk("中国护照"));

  // An engine failure is answered unchanged, the record left zeroed.
  g_engines.travel_result = -12;
  // The earlier calls left the record filled, so it is overwritten to show that the failing call
  // itself zeroes it.
  std::memset(record, 'x', sizeof record);
  EXPECT_EQ(api_.RecogTbzOnlyAll(exists.c_str(), record, 1, 0x3F, nullptr), -12);
  EXPECT_EQ(std::count(record, record + kResultRecordSize, 0), static_cast<long>(kResultRecordSize));
  // A failing scan answers 1 before the engine.
  g_engines.calls.clear();
  harness_.FailCall("IO_StartScan");
  EXPECT_EQ(api_.RecogFxzAll(image_.c_str(), record, 0, 0x3F, nullptr), 1);
  EXPECT_EQ(g_engines.calls, "");
}

// The flows that scanned windows 500 wide on the FS533 must answer 1 here with a zeroed record, no
// scan and no engine call. The FXZ window is scanned, but as 345 by 260 instead of 350 by 220.
TEST_F(DocumentApiTest, AnIda3ScannerRefusesTheWindowsOfTheLongCodeLinesWithoutScanning) {
  harness_.AttachIda3();
  // SetUp prepared the pages with the FS533 lead-in, so they are replaced with this scanner's
  // before loading.
  harness_.control().pages[0] = {page_rows_.data(), 40, 30, 40, kIda3FrontLeadIn};
  harness_.control().pages[1] = harness_.control().pages[0];
  Load();
  const std::vector<FlowCase> cases = {
      {"PassPortALL",
       [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogPassPortAll(i, r, 0, Sel(), b); }, 1,
       RecordState::kZero, "", 0},
      {"Region",
       [](DocumentApi& a, const char* i, char* r, const char*) { return a.RecogPassPortAllRegion(i, r, 0, Sel()); }, 1,
       RecordState::kZero, "", 0},
      {"TBZALL", [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogTbzAll(i, r, 0, Sel(), b); },
       1, RecordState::kZero, "", 0},
      // The permit's three lines of 30 fit the window: it is scanned.
      {"FXZALL", [](DocumentApi& a, const char* i, char* r, const char* b) { return a.RecogFxzAll(i, r, 0, Sel(), b); },
       0, RecordState::kFilled, "travel(3,none,box.bmp)", 345260},
  };
  RunFlows(api_, image_, box_, harness_, cases, [this] { return ScannedWidth(); });
}

// Once the device is gone, the flows answer the same codes as before a load, although the engines
// are ready. Flows that take a finished image are refused too.
TEST_F(DocumentApiTest, ScannerRemovedAfterLoad) {
  Load();
  harness_.DetachAll();
  char record[kResultRecordSize];
  EXPECT_EQ(api_.RecogIdcardExAll(image_.c_str(), record, 0, 0x3F, nullptr, 1), 4);
  EXPECT_EQ(api_.RecogIdcardOnlyAll(image_.c_str(), record, 0, 0x3F, nullptr), 3);
  EXPECT_EQ(api_.RecogFxzOnlyAll(image_.c_str(), record, 0, 0x3F, nullptr), 4);
  EXPECT_EQ(api_.RecogTbzOnlyAll(image_.c_str(), record, 0, 0x3F, nullptr), 3);
  EXPECT_EQ(api_.CalibrateScanner(), 8);
  EXPECT_EQ(g_engines.calls, "");
}

TEST_F(DocumentApiTest, LoadInitialisesEnginesOnceAndBindsANewDriverEachTime) {
  ASSERT_EQ(api_.LoadIdcardLibrary(), 0);
  EXPECT_EQ(g_engines.init_folder, harness_.root().string());
  EXPECT_TRUE(api_.idcard_initialised());
  EXPECT_TRUE(api_.travel_initialised());
  // This pointer is not used after the second load, which binds a new driver; the test asks the
  // API for the driver again.
  const ScannerDriver* first = api_.driver();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->loaded());
  ASSERT_EQ(api_.LoadIdcardLibrary(), 0);
  EXPECT_EQ(g_engines.init_idcard_calls, 1);
  EXPECT_EQ(g_engines.init_travel_calls, 1);
  EXPECT_TRUE(api_.driver()->loaded());
  // One presence query per load. The test calls LoadIdcardLibrary directly because the Load helper
  // would have cleared these entries.
  EXPECT_EQ(harness_.Log(), "IO_HasScanner(TravelScan FS533)\nIO_HasScanner(TravelScan FS533)\n");

  // Pass-through calls of the bound driver.
  harness_.control().calibrate = 9;
  // Distinct non-zero answers show that the API returns what the driver said and not a fixed code.
  harness_.control().button = 3;
  harness_.control().feed_back = 1;
  harness_.control().vendor = 0x0a82;
  EXPECT_EQ(api_.CalibrateScanner(), 9);
  EXPECT_EQ(api_.GetButtonDownType(), 3);
  EXPECT_EQ(api_.FeedBackScanner(), 1);
  int32_t vendor = 0, product = 0;
  api_.GetVidPid(&vendor, &product);
  EXPECT_EQ(vendor, 0x0a82);
  // The second argument decides here: 5 is refused with 1, while 1 scans and answers 0.
  EXPECT_EQ(api_.ScanImageEx(image_.c_str(), 5), 1);
  EXPECT_EQ(api_.ScanImageEx(image_.c_str(), 1), 0);
  EXPECT_EQ(api_.ScanImageExNoBack(image_.c_str(), 9), 1);
  ScanParameterBlock block{0, 0, 800, 300, 1, 0, 0, 300, 10, 255, 1};
  EXPECT_EQ(api_.ScanImageOther(image_.c_str(), &block), 0);
  // The block carries 800 and 300, but the window in the driver record is 500 by 300.
  EXPECT_EQ(ScannedWidth(), 500300);

  // Free unloads the driver; the engines stay.
  EXPECT_EQ(api_.FreeIdcardLibrary(), 1);
  EXPECT_EQ(api_.driver(), nullptr);
  // A second free finds no driver and answers 0.
  EXPECT_EQ(api_.FreeIdcardLibrary(), 0);
  EXPECT_TRUE(api_.idcard_initialised());
  char record[kResultRecordSize];
  // The engines are still initialised, yet a scanning flow answers 4 again, because it needs a
  // bound driver as well.
  EXPECT_EQ(api_.RecogIdcardExAll(image_.c_str(), record, 0, 0x3F, nullptr, 1), 4);
}

// Each row breaks one step of the load. Engine failures answer 1 and scanner failures answer 2.
TEST_F(DocumentApiTest, LoadAnswersOneForEnginesAndTwoForTheScanner) {
  struct Case {
    const char* what;
    int init_idcard, init_travel;
    // Runs after the scanner is attached and before the load, to spoil one condition.
    void (*prepare)(testing::FakeScannerHarness&);
    int code;
    // 0 when the ID-card engine fails, because the load stops before the travel engine. It is 1 in
    // the scanner rows, since both engines come first.
    int travel_inits;
  } cases[] = {
      {"ID-card engine fails", 1, 0, [](testing::FakeScannerHarness&) {}, 1, 0},
      {"travel engine fails", 0, 1, [](testing::FakeScannerHarness&) {}, 1, 1},
      {"no imaging device", 0, 0, [](testing::FakeScannerHarness& h) { h.DetachAll(); }, 2, 1},
      {"unsupported device", 0, 0,
       [](testing::FakeScannerHarness& h) {
         h.DetachAll();
         h.AddUsbDevice("1-1", "04a9", "3218", "06");
       },
       2, 1},
      {"module reports no scanner", 0, 0, [](testing::FakeScannerHarness& h) { h.control().has_scanner = 0; }, 2, 1},
      {"module missing", 0, 0,
       [](testing::FakeScannerHarness& h) { std::filesystem::remove(h.Drivers() / "FS533.so"); }, 2, 1},
  };
  for (const Case& c : cases) {
    // A new harness per row keeps one row's damage from reaching the next; the data folder setting
    // has to follow its root.
    testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
    harness.AttachFs533();
    env_.Set("MIRRIT_DATA_DIR", harness.root());
    g_engines = FakeEngines{};
    g_engines.init_idcard_result = c.init_idcard;
    g_engines.init_travel_result = c.init_travel;
    c.prepare(harness);
    DocumentApi api(kFakeEngines);
    EXPECT_EQ(api.LoadIdcardLibrary(), c.code) << c.what;
    EXPECT_EQ(g_engines.init_travel_calls, c.travel_inits) << c.what;
    // A scanner failure does not undo the engine's initialisation.
    EXPECT_EQ(api.idcard_initialised(), c.init_idcard == 0) << c.what;
    // After code 2 there may be no driver object or one that is not loaded; both are accepted.
    if (c.code == 2 && api.driver() != nullptr) {
      EXPECT_FALSE(api.driver()->loaded()) << c.what;
    }
  }
}

// With its own setting absent, the data folder falls back to the host folder, and that same path
// is what the ID-card engine receives.
TEST_F(DocumentApiTest, DataFolderComesFromTheSettingOrTheHostFolder) {
  env_.Unset("MIRRIT_DATA_DIR");
  env_.Set("KORVAN_HOST_DIR", "/srv/host");
  EXPECT_EQ(RecognitionDataFolder(), "/srv/host");
  ASSERT_EQ(api_.LoadIdcardLibrary(), 0);
  EXPECT_EQ(g_engines.init_folder, "/srv/host");
  env_.Unset("KORVAN_HOST_DIR");
  // A folder that does not fit the 256-byte folder buffer is refused.
  env_.Set("MIRRIT_DATA_DIR", "/" + std::string(255, 'd'));
  // A new object is needed because api_ has already initialised its engines and would not do so
  // again. The folder is 1 + 255 = 256 characters, which leaves no room for a terminator.
  DocumentApi api(kFakeEngines);
  g_engines.init_idcard_calls = 0;
  EXPECT_EQ(api.LoadIdcardLibrary(), 1);
  // The counter was reset after the first load, so 0 shows that the path is refused before the
  // engine is called.
  EXPECT_EQ(g_engines.init_idcard_calls, 0);
}

}  // namespace
}  // namespace mirrit
