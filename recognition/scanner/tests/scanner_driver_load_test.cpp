/*
 * Checks how a driver object finds, loads and releases its module, and what its calls answer with
 * and without one. The harness supplies a folder of fake modules and a log that shows which entry
 * points were reached. Load answers 0 on success and 1 on failure, and a failed Load leaves the
 * driver as unloaded as before.
 */
#include <gtest/gtest.h>

#include "common/testing/scoped_env.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/scanner_driver.h"

namespace mirrit {
namespace {

TEST(ScannerDriverLoadTest, LoadsBindsAndAsksForTheScanner) {
  testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
  for (ScannerModel model : {ScannerModel::kFs533, ScannerModel::kIda3}) {
    harness.ClearLog();
    std::unique_ptr<ScannerDriver> driver = MakeScannerDriver(model);
    ASSERT_EQ(driver->Load(), 0);
    EXPECT_TRUE(driver->loaded());
    // Exactly one line: binding the names calls none of them except IO_HasScanner, which gets the
    // model's device name.
    EXPECT_EQ(harness.Log(), "IO_HasScanner(" + driver->device_name() + ")\n");
    EXPECT_EQ(driver->Load(), 0);  // reloading unloads first
    EXPECT_EQ(driver->Free(), 1);
    EXPECT_FALSE(driver->loaded());
    // Free answers 1 when it released a module and 0 when there was nothing to release.
    EXPECT_EQ(driver->Free(), 0);
  }
}

TEST(ScannerDriverLoadTest, FailuresLeaveNothingLoaded) {
  {
    testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
    // The module itself is complete, so this reaches the scanner question; the 0 from Free shows
    // that Load has released the module again.
    harness.control().has_scanner = 0;  // the module says: no scanner
    Fs533Driver driver;
    EXPECT_EQ(driver.Load(), 1);
    EXPECT_FALSE(driver.loaded());
    EXPECT_EQ(driver.Free(), 0);
  }
  {
    testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER, MIRRIT_FAKE_SCANNER_DRIVER_INCOMPLETE);
    Ida3Driver driver;
    EXPECT_EQ(driver.Load(), 1);  // IO_GetVidPid is missing
    EXPECT_FALSE(driver.loaded());
  }
  {
    testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
    // Removed after the harness has set up its folder, so the module file is missing when Load
    // looks for it.
    std::filesystem::remove(harness.Drivers() / "FS533.so");
    Fs533Driver driver;
    EXPECT_EQ(driver.Load(), 1);
  }
}

TEST(ScannerDriverLoadTest, ModulesComeFromTheDriverFolderOrBesideTheLibrary) {
  ::korvan::testing::ScopedEnv env;
  env.Set("MIRRIT_DRIVER_DIR", "/opt/scanner");
  // The path can be read without calling Load.
  EXPECT_EQ(Fs533Driver().module_path(), "/opt/scanner/FS533.so");
  EXPECT_EQ(Ida3Driver().module_path(), "/opt/scanner/IDA3.so");
  env.Unset("MIRRIT_DRIVER_DIR");
  // Linked statically into this test, so "beside the library" is the test's folder.
  EXPECT_EQ(DriverModuleFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST(ScannerDriverLoadTest, UnloadedDriverNeverCallsTheModule) {
  testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
  Fs533Driver driver;
  // Nonzero start values reveal a write: GetVidPid must leave vendor at 7 when no module is
  // loaded.
  int32_t vendor = 7, product = 8;
  EXPECT_EQ(driver.Calibrate(), 0);
  // An unloaded driver answers 4 here, not the 0 of the neighbouring calls.
  EXPECT_EQ(driver.ButtonDown(), 4);
  EXPECT_EQ(driver.GetVidPid(&vendor, &product), 0);
  EXPECT_EQ(vendor, 7);
  EXPECT_EQ(driver.FeedBack(), 0);
  EXPECT_EQ(driver.ScanImageEx(harness.File("a.bmp").c_str(), 1, 0), 1);
  EXPECT_EQ(harness.Log(), "");
}

TEST(ScannerDriverLoadTest, PlainCallsPassThrough) {
  testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
  FakeScannerControl& c = harness.control();
  c.calibrate = 77;
  // A negative state checks the sign extension from 16 bits; without it the answer would be 65534.
  c.button = -2;
  c.feed_back = 5;
  c.vid_pid_answer = 1;
  c.vendor = 0x0a82;
  c.product = 0x5303;
  Fs533Driver driver;
  ASSERT_EQ(driver.Load(), 0);
  harness.ClearLog();
  int32_t vendor = 0, product = 0;
  EXPECT_EQ(driver.Calibrate(), 77);
  EXPECT_EQ(driver.ButtonDown(), -2);
  EXPECT_EQ(driver.GetVidPid(&vendor, &product), 1);
  EXPECT_EQ(vendor, 0x0a82);
  EXPECT_EQ(product, 0x5303);
  EXPECT_EQ(driver.FeedBack(), 5);
  EXPECT_EQ(harness.Log(), "IO_CalibrateScanner(0)\nIO_IsButtonDown()\nIO_GetVidPid()\nIO_FeedBack()\n");
}

}  // namespace
}  // namespace mirrit
