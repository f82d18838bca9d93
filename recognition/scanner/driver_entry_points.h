// The entry points of a loaded driver module, bound by name.
#pragma once

#include <span>

#include "common/module/module.h"
#include "recognition/scanner/scanner_driver_abi.h"

namespace mirrit {

// Every entry point either model may use; a model binds its own list.
struct DriverEntryPoints {
  IO_HasScanner_fn HasScanner = nullptr;
  IO_Plain_fn Clean = nullptr;
  IO_Plain_fn IsCalibrationNeeded = nullptr;
  IO_CalibrateScanner_fn CalibrateScanner = nullptr;
  IO_StartScan_fn StartScan = nullptr;
  IO_IsPaperOn_fn IsPaperOn = nullptr;
  IO_Plain_fn FeedOn = nullptr;
  IO_Plain_fn FeedOn_S = nullptr;
  IO_GetPageDimension_fn GetPageDimension = nullptr;
  IO_StartScanPage_fn StartScanPage = nullptr;
  IO_GetImageBlock_fn GetImageBlock = nullptr;
  IO_Plain_fn FeedPage = nullptr;
  IO_Plain_fn EndScanPage = nullptr;
  IO_EndScan_fn EndScan = nullptr;
  IO_Plain_fn FeedBack = nullptr;
  IO_Plain_fn Beeps = nullptr;
  IO_IsButtonDown_fn IsButtonDown = nullptr;
  IO_Plain_fn StopFeed = nullptr;
  IO_IsPaperOn_fn IsPaperOn2 = nullptr;
  IO_ReverseMotor_fn ReverseMotor = nullptr;
  IO_SetMirror_fn SetMirror = nullptr;
  IO_Plain_fn FeedBack2 = nullptr;
  IO_Plain_fn SetColor = nullptr;
  IO_Plain_fn SetGamma = nullptr;
  IO_GetVidPid_fn GetVidPid = nullptr;
};

// One name to look up and where its address goes.
struct EntryBinding {
  const char* name;
  void (*bind)(DriverEntryPoints& entries, void* address);
};

// The lookup lists of the two models, in lookup order (20 and 25 names).
std::span<const EntryBinding> Fs533EntryBindings();
std::span<const EntryBinding> Ida3EntryBindings();

// Looks up every name of `bindings` in `module`. Returns false, with
// `entries` reset, when one is missing.
bool BindEntryPoints(const korvan::module::Module& module, std::span<const EntryBinding> bindings,
                     DriverEntryPoints& entries);

}  // namespace mirrit
