/*
 * Exercises how detection picks one device from a USB tree and turns it into a result code. The
 * tests fill a tree through the harness, call ProbeScanner, CheckScannerPresent or DetectScanner,
 * and compare the codes and models. One test carries a held driver through several calls, so its
 * steps depend on their order; the last looks only at the default path.
 */
#include "recognition/scanner/usb_scanner_detection.h"

#include <gtest/gtest.h>

#include "common/testing/scoped_env.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/scanner_driver.h"

namespace mirrit {
namespace {

struct Device {
  const char* name;
  const char* vendor;
  const char* product;
  const char* interface_class;
};

// The maker's vendor id alone makes a device count as imaging, so 0a82 with product 4600 is picked
// and gives 18, while a keyboard is skipped and gives 8. Upper-case 0A82 is picked only through
// class 06 and then fails the lower-case comparison, hence 18 too.
TEST(UsbScannerDetectionTest, FirstImagingDeviceDecides) {
  struct Case {
    const char* what;
    std::vector<Device> devices;
    int code;
    std::optional<ScannerModel> model;
  } cases[] = {
      {"no devices", {}, 8, std::nullopt},
      {"only a keyboard", {{"1-1", "046d", "c31c", "03"}}, 8, std::nullopt},
      {"FS533", {{"1-1", "046d", "c31c", "03"}, {"1-4", "0a82", "5303", "ff"}}, 0, ScannerModel::kFs533},
      {"IDA3", {{"2-1", "0a82", "6613", "ff"}}, 0, ScannerModel::kIda3},
      {"camera", {{"1-1", "04a9", "3218", "06"}}, 18, std::nullopt},
      {"other scanner of the maker", {{"1-1", "0a82", "4600", "ff"}}, 18, std::nullopt},
      {"camera named first", {{"1-1", "04a9", "3218", "06"}, {"1-2", "0a82", "5303", "ff"}}, 18, std::nullopt},
      {"capital letters", {{"1-1", "0A82", "5303", "06"}}, 18, std::nullopt},
  };
  for (const Case& c : cases) {
    testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
    for (const Device& d : c.devices) harness.AddUsbDevice(d.name, d.vendor, d.product, d.interface_class);
    const ScannerProbe probe = ProbeScanner();
    EXPECT_EQ(probe.code, c.code) << c.what;
    EXPECT_EQ(probe.model, c.model) << c.what;
    EXPECT_EQ(CheckScannerPresent(), c.code) << c.what;
  }
}

TEST(UsbScannerDetectionTest, UnreadableTreeOrDetails) {
  ::korvan::testing::ScopedEnv env;
  testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
  harness.AddUsbDevice("1-1", "0a82", "5303");
  // idVendor remains, so the device is still chosen as the maker's; the missing product id then
  // turns the result into 16.
  std::filesystem::remove(harness.Sysfs() / "1-1" / "idProduct");
  EXPECT_EQ(CheckScannerPresent(), kNoDeviceDetails);
  env.Set("MIRRIT_SYSFS_ROOT", harness.root() / "missing");
  EXPECT_EQ(CheckScannerPresent(), kNoDeviceList);
}

TEST(UsbScannerDetectionTest, DetectScannerKeepsReplacesOrDropsTheHeldDriver) {
  testing::FakeScannerHarness harness(MIRRIT_FAKE_SCANNER_DRIVER);
  std::unique_ptr<ScannerDriver> held;
  harness.AttachIda3();
  ASSERT_EQ(DetectScanner(&held), 0);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->model(), ScannerModel::kIda3);
  EXPECT_EQ(held->device_name(), "IDA3");
  const ScannerDriver* first = held.get();

  harness.DetachAll();
  harness.AttachFs533();
  ASSERT_EQ(DetectScanner(&held), 0);
  EXPECT_NE(held.get(), first);
  EXPECT_EQ(held->model(), ScannerModel::kFs533);
  EXPECT_EQ(held->device_name(), "TravelScan FS533");
  EXPECT_EQ(held->module_path(), harness.Drivers() / "FS533.so");

  harness.DetachAll();  // no imaging device: 8, the driver stays
  EXPECT_EQ(DetectScanner(&held), kNoImagingDevice);
  EXPECT_NE(held, nullptr);

  // The tree was emptied by the last detach, so this camera becomes the first imaging device.
  // Detection answers 32 where the presence test answers 18, and the held driver is dropped.
  harness.AddUsbDevice("1-1", "04a9", "3218", "06");
  EXPECT_EQ(DetectScanner(&held), kDetectedUnsupported);
  EXPECT_EQ(held, nullptr);
}

TEST(UsbScannerDetectionTest, DefaultRootIsTheSystemTree) {
  ::korvan::testing::ScopedEnv env;
  env.Unset("MIRRIT_SYSFS_ROOT");
  EXPECT_EQ(UsbDevicesRoot(), "/sys/bus/usb/devices");
}

}  // namespace
}  // namespace mirrit
