/*
 * Checks how LoadSettings combines Tavik.INF in the given folder with the TAVIK_ environment
 * variables, and how HotelDocumentType maps document codes. The fixture gives each test its own
 * temporary folder and clears the variables first, so a test sees just the file it writes and the
 * values it sets. The mapping test needs neither and stands outside the fixture.
 */
#include "guestbridge/core/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "guestbridge/core/document_type.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A value inherited from the shell that runs the tests would otherwise replace the defaults
    // checked below.
    for (const char* name : kVariables) env_.Unset(name);
  }
  void WriteIni(const std::string& bytes) { std::ofstream(folder_ / "Tavik.INF", std::ios::binary) << bytes; }
  static constexpr const char* kVariables[] = {"TAVIK_POLICE_DRIVER", "TAVIK_POLICE_PASSWORD", "TAVIK_HOTEL_CODE",
                                               "TAVIK_PACKAGE_SERIAL"};
  ::korvan::testing::ScopedEnv env_;
  ::korvan::testing::TempDir host_{"tavik-settings"};
  // Initialised from host_, so it has to stay declared after it.
  const fs::path folder_ = host_.path();
};

TEST_F(SettingsTest, ReadsTrimmedPathsFromTheFile) {
  // The blanks around both values must go, while the GBK bytes inside the path must come through
  // unchanged.
  WriteIni("[Tavik]\r\nXMLPATH=  /srv/" + korvan::text::Gbk("公安") + "/drop/  \r\nGaxtPath= /srv/police.mdb\r\n");
  TavikSettings s = LoadSettings(folder_, "trawn_qb");
  EXPECT_EQ(s.export_prefix, "/srv/" + korvan::text::Gbk("公安") + "/drop/");
  EXPECT_EQ(s.police_path, "/srv/police.mdb");
  EXPECT_EQ(s.data_link, fs::path("KORVAN.udl"));
}

TEST_F(SettingsTest, MissingFileAndUnsetVariablesGiveDefaults) {
  TavikSettings s = LoadSettings(folder_, "plimo");
  EXPECT_EQ(s.export_prefix, "");
  EXPECT_EQ(s.police_path, "");
  EXPECT_EQ(s.police_driver, "MDBTools");
  // The default password equals the second argument given to LoadSettings.
  EXPECT_EQ(s.police_password, "plimo");
  EXPECT_EQ(s.hotel_code, "0000000000");
  EXPECT_EQ(s.package_serial, std::string(22, '0'));
}

TEST_F(SettingsTest, EnvironmentOverridesDefaults) {
  env_.Set("TAVIK_POLICE_DRIVER", "SQLite3");
  env_.Set("TAVIK_POLICE_PASSWORD", "secret");
  env_.Set("TAVIK_HOTEL_CODE", "3303020001");
  env_.Set("TAVIK_PACKAGE_SERIAL", "");  // empty: the default
  TavikSettings s = LoadSettings(folder_, "trawn_qb");
  EXPECT_EQ(s.police_driver, "SQLite3");
  EXPECT_EQ(s.police_password, "secret");
  EXPECT_EQ(s.hotel_code, "3303020001");
  EXPECT_EQ(s.package_serial, std::string(22, '0'));
}

TEST(DocumentType, PoliceCodesMapOnce) {
  // The map is applied a single time: 99 gives 90, and that 90 is not looked up again, which would
  // give 98. The codes 14, 1 and the empty one come back as they are.
  struct Case {
    const char* police;
    const char* hotel;
  } cases[] = {{"99", "90"}, {"13", "90"}, {"11", "91"}, {"92", "94"}, {"97", "93"},
               {"90", "98"}, {"91", "98"}, {"14", "14"}, {"", ""},     {"1", "1"}};
  for (const Case& c : cases) EXPECT_EQ(HotelDocumentType(c.police), c.hotel) << c.police;
}

}  // namespace
}  // namespace tavik::testing
