/*
 * Finds and loads the USB driver module and passes transfers to its function table. Each transfer
 * asks Driver(), which loads on first use and then returns the cached table; a failed load is not
 * remembered, so the next transfer tries again. Transfers return true only if a driver is loaded
 * and its function returns 0, so a missing driver looks the same as a failed transfer.
 */
#include "icreader/usb/usb_link.h"

#include <cstdlib>

#include "common/host/host_folder.h"

namespace ostrel {

namespace {
constexpr const char* kDefaultDriverFile = "EasyD12.so";

// Exists for its address, which lies in the module containing this code and so leads to that
// module's folder.
void Anchor() {}
}  // namespace

std::filesystem::path UsbDriverPath() {
  const char* setting = std::getenv("OSTREL_USB_DRIVER");
  // An empty setting counts as unset.
  if (setting != nullptr && *setting != '\0') return setting;
  std::filesystem::path folder = korvan::host::ModuleFolderOf(reinterpret_cast<const void*>(&Anchor));
  if (folder.empty()) return {};
  return folder / kDefaultDriverFile;
}

const OstrelUsbDriver* UsbLink::Driver() {
  if (driver_ != nullptr) return driver_;
  std::filesystem::path path = UsbDriverPath();
  if (path.empty()) return nullptr;
  std::unique_ptr<korvan::module::Module> module = korvan::module::Module::Open(path);
  if (!module) return nullptr;
  auto* table = static_cast<const OstrelUsbDriver*>(module->Symbol(OSTREL_USB_DRIVER_SYMBOL));
  // The version is tested first, since the pointers after it are meaningful only in a matching
  // layout.
  if (table == nullptr || table->abi_version != OSTREL_USB_DRIVER_ABI || table->control_read == nullptr ||
      table->bulk_read == nullptr || table->control_write == nullptr || table->bulk_write == nullptr) {
    return nullptr;
  }
  // Stored only after every check; on an earlier return the local handle releases the module.
  module_ = std::move(module);
  driver_ = table;
  return driver_;
}

void UsbLink::Unload() {
  // The table lives in the module, so the pointer goes first.
  driver_ = nullptr;
  module_.reset();
}

bool UsbLink::ControlRead(uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  const OstrelUsbDriver* driver = Driver();
  return driver != nullptr && driver->control_read(buffer, length, timeout_ms) == 0;
}

bool UsbLink::BulkRead(uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  const OstrelUsbDriver* driver = Driver();
  return driver != nullptr && driver->bulk_read(buffer, length, timeout_ms) == 0;
}

bool UsbLink::ControlWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  const OstrelUsbDriver* driver = Driver();
  return driver != nullptr && driver->control_write(buffer, length, timeout_ms) == 0;
}

bool UsbLink::BulkWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  const OstrelUsbDriver* driver = Driver();
  return driver != nullptr && driver->bulk_write(buffer, length, timeout_ms) == 0;
}

}  // namespace ostrel
