// The bound scanner driver: one object per detected scanner, bound at run
// time to its driver module (scanner_driver_abi.h).
//
// Driver modules are loaded by absolute path from the folder named by the
// environment variable MIRRIT_DRIVER_DIR, or else from the folder of the
// library that contains this code; never by a search for a bare name.
//
// Operations other than Load never call into a module that is not loaded:
// they answer as noted instead. Not thread-safe; one scan at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "common/module/module.h"
#include "recognition/scanner/driver_entry_points.h"
#include "recognition/scanner/scan_parameters.h"
#include "recognition/scanner/scan_windows.h"

namespace mirrit {

// ScanToFile results.
inline constexpr int kScanOk = 0;
inline constexpr int kScanFailed = -1;
inline constexpr int kScanNotSaved = -3;

// Feed modes of ScanToFile.
inline constexpr int kFeedBackOut = 0;   // feed the document back out afterwards
inline constexpr int kFeedWithGrey = 1;  // also scan a grey second image ("_Gray.jpg")
inline constexpr int kFeedKeep = 2;      // do not feed back (FS533 only)

// The folder driver modules are loaded from (see above).
std::filesystem::path DriverModuleFolder();

// One scanner model, as one const table: what the driver binds and how it
// scans. `scan_to_file` is only called with every entry point bound.
struct ScannerModelOps {
  ScannerModel model;
  const char* device_name;       // handed to IO_HasScanner
  const char* module_file_name;  // in DriverModuleFolder()
  std::span<const EntryBinding> (*entry_bindings)();
  int (*scan_to_file)(const DriverEntryPoints& io, const char* image_path, const ScanParameterBlock& block,
                      int feed_mode);
};

// The FS533 scanner (USB 0a82:5303), module FS533.so: window cut to
// 500 x 300, one pass and an optional mirrored grey pass.
extern const ScannerModelOps kFs533Model;
// The IDA3 scanner (USB 0a82:6613), module IDA3.so: window cut to 380 x 260,
// two paper sensors, the document always fed back out.
extern const ScannerModelOps kIda3Model;

class ScannerDriver {
 public:
  explicit ScannerDriver(const ScannerModelOps& ops) : ops_(ops) {}
  virtual ~ScannerDriver();
  ScannerDriver(const ScannerDriver&) = delete;
  ScannerDriver& operator=(const ScannerDriver&) = delete;

  // Scans one page into the image file at `image_path` (format by its
  // extension). 0 scanned and saved; -1 the scanner failed (also: not
  // loaded, a page size of zero, a negative or oversized page, a short
  // block); -3 the image could not be saved. With kFeedWithGrey a grey
  // image is also saved under the path whose last four characters are
  // replaced by "_Gray.jpg"; the answer is the first failure of the two
  // passes.
  int ScanToFile(const char* image_path, const ScanParameterBlock& block, int feed_mode);

  // Loads the driver module (unloading a loaded one first), binds every
  // entry point of the model and asks the module whether the scanner is
  // there. 0 ready; 1 the module is missing, lacks an entry point or reports
  // no scanner (the module is unloaded again).
  int Load();

  // Unloads the module. 1 when a module was unloaded, 0 when none was loaded.
  int Free();

  // IO_CalibrateScanner(0)'s answer when loaded, else 0.
  int Calibrate();
  // IO_IsButtonDown's 16-bit answer sign-extended when loaded, else 4.
  int ButtonDown();
  // Hands both pointers to IO_GetVidPid and answers its result; 0 without
  // touching them when not loaded.
  int GetVidPid(int32_t* vendor, int32_t* product);
  // The window of `scan_type` scanned with `feed_mode`: 0 scanned; 1 the
  // type is not supported (nothing is called) or the scanner failed; 2 the
  // image was not saved; 3 any other ScanToFile answer.
  int ScanImageEx(const char* image_path, int32_t scan_type, int feed_mode);
  // As ScanImageEx with the model's no-back windows, without feeding back
  // (an IDA3 scanner always feeds the document out).
  int ScanImageExNoBack(const char* image_path, int32_t scan_type);
  // ScanToFile with the host's block and feed mode 0, answer unchanged.
  int ScanImageOther(const char* image_path, const ScanParameterBlock& block);
  // IO_FeedBack's answer when loaded, else 0.
  int FeedBack();

  bool loaded() const { return state_ == 1; }
  ScannerModel model() const { return ops_.model; }
  std::string device_name() const { return ops_.device_name; }
  // Absolute path of the module this driver loads.
  std::filesystem::path module_path() const { return DriverModuleFolder() / ops_.module_file_name; }

 private:
  const ScannerModelOps& ops_;
  int32_t state_ = 0;
  std::unique_ptr<korvan::module::Module> module_;
  DriverEntryPoints entries_;
};

// The driver objects of the two models.
class Fs533Driver final : public ScannerDriver {
 public:
  Fs533Driver() : ScannerDriver(kFs533Model) {}
};
class Ida3Driver final : public ScannerDriver {
 public:
  Ida3Driver() : ScannerDriver(kIda3Model) {}
};

// Creates the driver object of a model (not loaded).
std::unique_ptr<ScannerDriver> MakeScannerDriver(ScannerModel model);

// Detection: probes the USB devices (usb_scanner_detection.h). For a
// supported scanner a new driver object replaces *held and the answer is 0;
// for an unsupported device *held becomes empty and the answer is 32; when
// the devices cannot be listed or read (4, 8, 16) *held is left as it was.
int DetectScanner(std::unique_ptr<ScannerDriver>* held);

}  // namespace mirrit
