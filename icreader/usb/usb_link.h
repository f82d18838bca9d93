// The USB link to the reader: the driver module and its four operations.
//
// The module is loaded on first use from UsbDriverPath() and stays loaded
// while the library is. A module that cannot be loaded (missing file,
// relative path, missing table or another ABI) makes every operation fail, so
// that the exchanges above report their write or read status instead of
// crashing; loading is tried again on the next operation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "common/module/module.h"
#include "icreader/include/ostrel_usb_driver.h"

namespace ostrel {

// OSTREL_USB_DRIVER when set and not empty, else EasyD12.so beside the
// library.
std::filesystem::path UsbDriverPath();

class UsbLink {
 public:
  UsbLink() = default;
  UsbLink(const UsbLink&) = delete;
  UsbLink& operator=(const UsbLink&) = delete;

  // Each answers true when the driver reports success.
  bool ControlRead(uint8_t* buffer, int32_t length, int32_t timeout_ms);
  bool BulkRead(uint8_t* buffer, int32_t length, int32_t timeout_ms);
  bool ControlWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms);
  bool BulkWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms);

  // Forgets the loaded module; the next operation loads it again.
  void Unload();

 private:
  const OstrelUsbDriver* Driver();

  std::unique_ptr<korvan::module::Module> module_;
  const OstrelUsbDriver* driver_ = nullptr;
};

}  // namespace ostrel
