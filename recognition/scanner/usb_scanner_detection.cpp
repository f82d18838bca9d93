/*
 * Chooses one USB device from sysfs and maps its ids to a scanner model and a result code.
 * ProbeScanner lists the root folder, sorts the entries, takes the first that IsImagingDevice
 * accepts and compares its ids. Nothing is cached: each call reads the environment and the tree
 * again.
 */
#include "recognition/scanner/usb_scanner_detection.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace mirrit {
namespace {

namespace fs = std::filesystem;

constexpr char kMakerVendor[] = "0a82";
constexpr char kImagingClass[] = "06";

// First line of a small sysfs attribute file, or nullopt.
std::optional<std::string> ReadAttribute(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::string line;
  // An empty file fails getline but sets eof, so it yields an empty string; nullopt is left for
  // files that cannot be opened or read.
  if (!std::getline(in, line) && !in.eof()) return std::nullopt;
  if (line.size() > 64) line.resize(64);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

bool HasImagingInterface(const fs::path& device) {
  if (ReadAttribute(device / "bDeviceClass") == kImagingClass) return true;
  // The colon keeps 1-1 from matching 1-10; interface folders are named like 1-1:1.0.
  const std::string prefix = device.filename().string() + ":";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(device, ec)) {
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    if (ReadAttribute(entry.path() / "bInterfaceClass") == kImagingClass) return true;
  }
  return false;
}

bool IsImagingDevice(const fs::path& device) {
  std::error_code ec;
  // One id file is enough, so a device lacking the other can still be chosen and end in
  // kNoDeviceDetails instead of being skipped.
  if (!fs::exists(device / "idVendor", ec) && !fs::exists(device / "idProduct", ec)) return false;
  return ReadAttribute(device / "idVendor") == kMakerVendor || HasImagingInterface(device);
}

}  // namespace

fs::path UsbDevicesRoot() {
  const char* root = std::getenv("MIRRIT_SYSFS_ROOT");
  if (root != nullptr && root[0] != '\0') return root;
  return "/sys/bus/usb/devices";
}

ScannerProbe ProbeScanner() {
  std::error_code ec;
  fs::directory_iterator listing(UsbDevicesRoot(), ec);
  if (ec) return {kNoDeviceList, std::nullopt};
  std::vector<fs::path> devices;
  for (const fs::directory_entry& entry : listing) devices.push_back(entry.path());
  // Directory order is unspecified, so sorting makes the choice repeatable. The order is textual:
  // 1-10 comes before 1-2.
  std::sort(devices.begin(), devices.end());
  const auto first = std::find_if(devices.begin(), devices.end(), IsImagingDevice);
  if (first == devices.end()) return {kNoImagingDevice, std::nullopt};

  const std::optional<std::string> vendor = ReadAttribute(*first / "idVendor");
  const std::optional<std::string> product = ReadAttribute(*first / "idProduct");
  if (!vendor || !product) return {kNoDeviceDetails, std::nullopt};
  // The device path as the imaging class names it; searched case-sensitively.
  const std::string path = "usb#vid_" + *vendor + "&pid_" + *product;
  if (path.find("vid_0a82") != std::string::npos) {
    if (path.find("pid_5303") != std::string::npos) return {kScannerPresent, ScannerModel::kFs533};
    if (path.find("pid_6613") != std::string::npos) return {kScannerPresent, ScannerModel::kIda3};
  }
  // Reached by the maker's other products and by imaging devices of other vendors.
  return {kUnsupportedDevice, std::nullopt};
}

int CheckScannerPresent() { return ProbeScanner().code; }

}  // namespace mirrit
