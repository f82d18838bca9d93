// The export layer over the real ID-card engine: data folder, scanned page
// through the fake scanner driver, engine codes back to the caller.
#include <gtest/gtest.h>

#include <cstring>

#include "common/testing/scoped_env.h"
#include "recognition/api/document_api.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/tests/idcard_data_folder.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"

namespace mirrit {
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

}  // namespace
}  // namespace mirrit
