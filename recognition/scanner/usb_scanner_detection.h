// Finding the attached document scanner among the USB devices.
//
// The USB device tree is read from sysfs: the folder named by the
// environment variable MIRRIT_SYSFS_ROOT, or /sys/bus/usb/devices. A device
// is a folder there holding idVendor and idProduct. Imaging devices are
// those with a still-image interface or device class (06) and those of the
// scanner maker (vendor 0a82), whose driver package installs them as
// imaging devices. Only the first imaging device, in name order, is looked
// at; its ids are compared as sysfs spells them (lower-case hexadecimal),
// so "0A82" does not match.
#pragma once

#include <filesystem>
#include <optional>

#include "recognition/scanner/scan_windows.h"

namespace mirrit {

// Result codes shared by the presence test and detection.
inline constexpr int kScannerPresent = 0;
inline constexpr int kNoDeviceList = 4;          // the device tree cannot be read
inline constexpr int kNoImagingDevice = 8;       // no imaging device
inline constexpr int kNoDeviceDetails = 16;      // its ids cannot be read
inline constexpr int kUnsupportedDevice = 18;    // presence test: not a supported scanner
inline constexpr int kDetectedUnsupported = 32;  // detection: not a supported scanner

struct ScannerProbe {
  int code;                           // kScannerPresent, 4, 8, 16 or 18
  std::optional<ScannerModel> model;  // set with kScannerPresent
};

// The sysfs folder that is searched (see above).
std::filesystem::path UsbDevicesRoot();

// Looks at the first imaging device and tells which supported scanner it is.
ScannerProbe ProbeScanner();

// 0 when the first imaging device is a supported scanner; 4, 8, 16 or 18.
int CheckScannerPresent();

}  // namespace mirrit
