// The export layer over the real ID-card engine: data folder, scanned page
// through the fake scanner driver, engine codes back to the caller.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/testing/scoped_env.h"
#include "recognition/api/document_api.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/tests/idcard_data_folder.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"

namespace mirrit {
using shared::kResultRecordSize;

namespace {

// The built-in ID-card engine with a travel engine that is always ready.
const RecognitionEngines kIdCardEngineOnly = {
    .init_idcard = BuiltInEngines().init_idcard,
    .recog_idcard = BuiltInEngines().recog_idcard,
    .init_travel = [](const char*) { return 0; },
    .recog_travel = [](const char*, int, uint8_t*, const char*, const char*) { return 1; },
};

TEST(IdCardEngineFlowTest, DataFolderScanAndEngineCodes) {
  ::korvan::testing::ScopedEnv env;
  idcard::ResetIdCardEngineState();
  testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
  harness.AttachIda3();
  std::vector<uint8_t> rows(400 * 260, 0x90);
  harness.control().pages[0] = {rows.data(), 400, 260, 400, kIda3FrontLeadIn};
  harness.control().pages[1] = harness.control().pages[0];
  testing::IdCardDataFolder data;
  env.Set("MIRRIT_DATA_DIR", data.path().string() + "/");

  DocumentApi api(kIdCardEngineOnly);
  data.Remove(idcard::kIdcDictionaryFileName);
  EXPECT_EQ(api.LoadIdcardLibrary(), 1);
  EXPECT_FALSE(idcard::IdCardEngineReady());
  data.WriteAll();
  ASSERT_EQ(api.LoadIdcardLibrary(), 0);
  EXPECT_STREQ(idcard::IdCardDataFolder(), data.path().c_str());

  // The page is scanned, loaded and prepared; the card itself is not read
  // yet, which the engine answers with its code and an empty message.
  const std::string image = harness.File("card.bmp");
  char record[kResultRecordSize];
  std::memset(record, 'x', sizeof record);
  EXPECT_EQ(api.RecogIdcardExAll(image.c_str(), record, 1, 0x3F, nullptr, 1), idcard::kCardNotRead);
  EXPECT_TRUE(std::filesystem::exists(image));
  EXPECT_FALSE(std::filesystem::exists(harness.File("card_result.txt")));
  EXPECT_EQ(std::count(record, record + sizeof record, 0), static_cast<long>(sizeof record));
  EXPECT_EQ(api.RecogNewIdcardOnlyAll(image.c_str(), record, 0, 0x3F, nullptr), idcard::kCardNotRead);
  EXPECT_EQ(api.RecogIdcardOnlyAll(harness.File("none.bmp").c_str(), record, 0, 0x3F, nullptr),
            idcard::kKind1ImageNotLoaded);
  env.Unset("MIRRIT_DATA_DIR");
  idcard::ResetIdCardEngineState();
}

// A grey page as a common writer stores it: no SamplesPerPixel (its default
// is 1) and, when `photometric` is false, no PhotometricInterpretation.
void WriteGreyTiff(const std::string& path, bool photometric) {
  const uint32_t width = 400, height = 260;
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  if (photometric) TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  std::vector<uint8_t> rows(width * height, 0x90);
  ASSERT_EQ(TIFFWriteEncodedStrip(tiff, 0, rows.data(), static_cast<tmsize_t>(rows.size())),
            static_cast<tmsize_t>(rows.size()));
  TIFFClose(tiff);
}

TEST(IdCardEngineFlowTest, TiffWithoutTheTagsThatHaveDefaultsIsRead) {
  ::korvan::testing::ScopedEnv env;
  idcard::ResetIdCardEngineState();
  testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
  harness.AttachIda3();
  testing::IdCardDataFolder data;
  env.Set("MIRRIT_DATA_DIR", data.path().string() + "/");
  DocumentApi api(kIdCardEngineOnly);
  ASSERT_EQ(api.LoadIdcardLibrary(), 0);

  // The page is loaded and prepared; a blank page is then not read as a
  // card, which both kinds answer with the same code.
  const std::string page = harness.File("page.tif");
  WriteGreyTiff(page, true);
  char record[kResultRecordSize];
  EXPECT_EQ(api.RecogIdcardOnlyAll(page.c_str(), record, 0, 0x3F, nullptr), idcard::kCardNotRead);
  EXPECT_EQ(api.RecogNewIdcardOnlyAll(page.c_str(), record, 0, 0x3F, nullptr), idcard::kCardNotRead);

  // Without the photometric interpretation the page cannot be loaded.
  WriteGreyTiff(page, false);
  EXPECT_EQ(api.RecogIdcardOnlyAll(page.c_str(), record, 0, 0x3F, nullptr), idcard::kKind1ImageNotLoaded);
  EXPECT_EQ(api.RecogNewIdcardOnlyAll(page.c_str(), record, 0, 0x3F, nullptr), idcard::kKind2ImageNotLoaded);
  env.Unset("MIRRIT_DATA_DIR");
  idcard::ResetIdCardEngineState();
}

}  // namespace
}  // namespace mirrit
