// Test support: a private folder with a fake USB device tree and a driver
// folder whose FS533.so and IDA3.so are the fake scanner driver module, the
// environment pointing at both, and the fake's control block.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "recognition/scanner/fake_driver/fake_scanner_control.h"

namespace mirrit::testing {

class FakeScannerHarness {
 public:
  // `module` is the fake driver module file; FS533.so and IDA3.so in the
  // driver folder both link to `driver_module` (default: the same file).
  explicit FakeScannerHarness(const std::string& module, const std::string& driver_module = "") {
    std::filesystem::create_directories(Sysfs());
    std::filesystem::create_directories(Drivers());
    const std::string target = driver_module.empty() ? module : driver_module;
    std::filesystem::create_symlink(target, Drivers() / "FS533.so");
    std::filesystem::create_symlink(target, Drivers() / "IDA3.so");
    env_.Set("MIRRIT_SYSFS_ROOT", Sysfs());
    env_.Set("MIRRIT_DRIVER_DIR", Drivers());
    handle_ = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error("cannot open the fake scanner driver");
    auto block = reinterpret_cast<FakeScannerControlBlock_fn>(dlsym(handle_, "FakeScannerControlBlock"));
    reset_ = reinterpret_cast<FakeScannerReset_fn>(dlsym(handle_, "FakeScannerReset"));
    control_ = block();
    reset_();
  }
  ~FakeScannerHarness() { dlclose(handle_); }
  FakeScannerHarness(const FakeScannerHarness&) = delete;
  FakeScannerHarness& operator=(const FakeScannerHarness&) = delete;

  FakeScannerControl& control() { return *control_; }
  void Reset() { reset_(); }
  std::string Log() const { return std::string(control_->log, static_cast<std::size_t>(control_->log_length)); }
  void ClearLog() {
    control_->log_length = 0;
    control_->log[0] = '\0';
  }
  void FailCall(const char* name, int occurrence = 0) {
    std::snprintf(control_->fail_call, sizeof control_->fail_call, "%s", name);
    control_->fail_on_call = occurrence;
  }

  std::filesystem::path root() const { return root_; }
  std::filesystem::path Sysfs() const { return root_ / "sysfs"; }
  std::filesystem::path Drivers() const { return root_ / "drivers"; }
  std::string File(const std::string& name) const { return (root_ / name).string(); }

  // Adds a USB device folder `name` with the given ids and one interface
  // of class `interface_class` (two hexadecimal digits).
  void AddUsbDevice(const std::string& name, const std::string& vendor, const std::string& product,
                    const std::string& interface_class = "ff") {
    const std::filesystem::path device = Sysfs() / name;
    std::filesystem::create_directories(device / (name + ":1.0"));
    Write(device / "idVendor", vendor + "\n");
    Write(device / "idProduct", product + "\n");
    Write(device / "bDeviceClass", "00\n");
    Write(device / (name + ":1.0") / "bInterfaceClass", interface_class + "\n");
  }
  void AttachFs533() { AddUsbDevice("1-1", "0a82", "5303"); }
  void AttachIda3() { AddUsbDevice("1-1", "0a82", "6613"); }
  void DetachAll() {
    std::filesystem::remove_all(Sysfs());
    std::filesystem::create_directories(Sysfs());
  }

  static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

 private:
  korvan::testing::TempDir folder_{"mirrit-scanner"};
  const std::filesystem::path root_ = folder_.path();
  korvan::testing::ScopedEnv env_;
  void* handle_ = nullptr;
  FakeScannerControl* control_ = nullptr;
  FakeScannerReset_fn reset_ = nullptr;
};

}  // namespace mirrit::testing
