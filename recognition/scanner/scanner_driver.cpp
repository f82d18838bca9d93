/*
 * Ties a detected scanner to its driver module and runs scans through it. DetectScanner creates an
 * unloaded driver object; Load must succeed before scans and queries reach the module, and Free
 * ends that. The scan calls choose a window and feed mode, and ScanToFile passes them to the
 * model's own scan function. The bound entry points are valid only while module_ is held, so the
 * two are set and cleared together.
 */
#include "recognition/scanner/scanner_driver.h"

#include <cstdlib>

#include "common/host/host_folder.h"
#include "recognition/scanner/usb_scanner_detection.h"

namespace mirrit {

std::filesystem::path DriverModuleFolder() {
  const char* folder = std::getenv("MIRRIT_DRIVER_DIR");
  // An empty variable counts as unset. It is read again on each call, so a change takes effect at
  // the next Load.
  if (folder != nullptr && folder[0] != '\0') return folder;
  return korvan::host::ModuleFolderOf(reinterpret_cast<const void*>(&DriverModuleFolder));
}

ScannerDriver::~ScannerDriver() = default;

int ScannerDriver::Load() {
  // The old module goes first, so a failed reload leaves the driver unloaded instead of falling
  // back to the earlier module.
  if (module_) Free();
  std::unique_ptr<korvan::module::Module> module = korvan::module::Module::Open(module_path());
  if (!module) return 1;
  // Binding must come first, because HasScanner is itself one of the bound entries. On failure the
  // entries are cleared so that none points into the module about to be unloaded.
  if (!BindEntryPoints(*module, ops_.entry_bindings(), entries_) || entries_.HasScanner(ops_.device_name) == 0) {
    entries_ = DriverEntryPoints{};
    return 1;  // the module is unloaded as it goes out of scope
  }
  module_ = std::move(module);
  state_ = 1;
  return 0;
}

int ScannerDriver::Free() {
  state_ = 0;
  // Cleared before module_ is released, so no entry outlives the code it points to.
  entries_ = DriverEntryPoints{};
  if (!module_) return 0;
  module_.reset();
  return 1;
}

int ScannerDriver::ScanToFile(const char* image_path, const ScanParameterBlock& block, int feed_mode) {
  if (!loaded() || image_path == nullptr) return kScanFailed;
  return ops_.scan_to_file(entries_, image_path, block, feed_mode);
}

int ScannerDriver::Calibrate() { return loaded() ? entries_.CalibrateScanner(0) : 0; }

int ScannerDriver::ButtonDown() { return loaded() ? static_cast<int>(entries_.IsButtonDown()) : 4; }

int ScannerDriver::GetVidPid(int32_t* vendor, int32_t* product) {
  return loaded() ? entries_.GetVidPid(vendor, product) : 0;
}

int ScannerDriver::FeedBack() { return loaded() ? entries_.FeedBack() : 0; }

namespace {

// Turns ScanToFile's results into the codes of the ScanImageEx calls: -1 becomes 1 and -3 becomes
// 2. ScanImageOther bypasses this and returns the raw value.
int ScanImageAnswer(int scan_result) {
  switch (scan_result) {
    case kScanOk: return 0;
    case kScanFailed: return 1;
    case kScanNotSaved: return 2;
    default: return 3;
  }
}

}  // namespace

int ScannerDriver::ScanImageEx(const char* image_path, int32_t scan_type, int feed_mode) {
  const std::optional<ScanParameterBlock> block = WindowForScanType(ops_.model, ScanOperation::kScanImageEx, scan_type);
  // An unsupported type gives the same 1 as a failed scan, so callers cannot tell them apart by
  // the answer.
  if (!block) return 1;
  return ScanImageAnswer(ScanToFile(image_path, *block, feed_mode));
}

int ScannerDriver::ScanImageExNoBack(const char* image_path, int32_t scan_type) {
  const std::optional<ScanParameterBlock> block =
      WindowForScanType(ops_.model, ScanOperation::kScanImageExNoBack, scan_type);
  if (!block) return 1;
  return ScanImageAnswer(ScanToFile(image_path, *block, kFeedKeep));
}

int ScannerDriver::ScanImageOther(const char* image_path, const ScanParameterBlock& block) {
  return ScanToFile(image_path, block, kFeedBackOut);
}

std::unique_ptr<ScannerDriver> MakeScannerDriver(ScannerModel model) {
  if (model == ScannerModel::kFs533) return std::make_unique<Fs533Driver>();
  return std::make_unique<Ida3Driver>();
}

int DetectScanner(std::unique_ptr<ScannerDriver>* held) {
  const ScannerProbe probe = ProbeScanner();
  // Assigning to *held destroys the previous driver object, so references to it end here. The new
  // one still needs Load.
  if (probe.code == kScannerPresent) {
    *held = MakeScannerDriver(*probe.model);
    return 0;
  }
  if (probe.code == kUnsupportedDevice) {
    held->reset();
    return kDetectedUnsupported;
  }
  return probe.code;
}

}  // namespace mirrit
