/*
 * Turns a list of exported names into typed function pointers, all or nothing. Each table row
 * pairs a name with a small function that casts a found address to its field's own type and stores
 * it. A caller picks one model's list and passes it with the loaded module to BindEntryPoints,
 * which walks it in order. The pointers stay usable only while that module remains loaded.
 */
#include "recognition/scanner/driver_entry_points.h"

namespace mirrit {
namespace {

// FeedOn, for example, gives the name "IO_FeedOn" and a store into e.FeedOn, so a field must be
// spelled exactly like the export after its prefix.
#define MIRRIT_BIND(field)                                                     \
  EntryBinding {                                                               \
    "IO_" #field, [](DriverEntryPoints& e, void* address) {                    \
      e.field = reinterpret_cast<decltype(DriverEntryPoints::field)>(address); \
    }                                                                          \
  }

// IsPaperOn2, SetMirror, FeedBack2, SetColor and SetGamma are not in this list and stay null after
// binding it.
constexpr EntryBinding kFs533Bindings[] = {
    MIRRIT_BIND(HasScanner),
    MIRRIT_BIND(Clean),
    MIRRIT_BIND(IsCalibrationNeeded),
    MIRRIT_BIND(CalibrateScanner),
    MIRRIT_BIND(StartScan),
    MIRRIT_BIND(IsPaperOn),
    MIRRIT_BIND(FeedOn),
    MIRRIT_BIND(FeedOn_S),
    MIRRIT_BIND(GetPageDimension),
    MIRRIT_BIND(StartScanPage),
    MIRRIT_BIND(GetImageBlock),
    MIRRIT_BIND(FeedPage),
    MIRRIT_BIND(EndScanPage),
    MIRRIT_BIND(EndScan),
    MIRRIT_BIND(FeedBack),
    MIRRIT_BIND(Beeps),
    MIRRIT_BIND(IsButtonDown),
    MIRRIT_BIND(StopFeed),
    MIRRIT_BIND(ReverseMotor),
    MIRRIT_BIND(GetVidPid),
};

constexpr EntryBinding kIda3Bindings[] = {
    MIRRIT_BIND(HasScanner),
    MIRRIT_BIND(Clean),
    MIRRIT_BIND(IsCalibrationNeeded),
    MIRRIT_BIND(CalibrateScanner),
    MIRRIT_BIND(StartScan),
    MIRRIT_BIND(IsPaperOn),
    MIRRIT_BIND(FeedOn),
    MIRRIT_BIND(FeedOn_S),
    MIRRIT_BIND(GetPageDimension),
    MIRRIT_BIND(StartScanPage),
    MIRRIT_BIND(GetImageBlock),
    MIRRIT_BIND(FeedPage),
    MIRRIT_BIND(EndScanPage),
    MIRRIT_BIND(EndScan),
    MIRRIT_BIND(FeedBack),
    MIRRIT_BIND(Beeps),
    MIRRIT_BIND(IsButtonDown),
    MIRRIT_BIND(StopFeed),
    MIRRIT_BIND(IsPaperOn2),
    MIRRIT_BIND(ReverseMotor),
    MIRRIT_BIND(SetMirror),
    MIRRIT_BIND(FeedBack2),
    MIRRIT_BIND(SetColor),
    MIRRIT_BIND(SetGamma),
    MIRRIT_BIND(GetVidPid),
};

#undef MIRRIT_BIND

// Adding or dropping a row stops the build until the count here is changed too.
static_assert(sizeof kFs533Bindings / sizeof kFs533Bindings[0] == 20);
static_assert(sizeof kIda3Bindings / sizeof kIda3Bindings[0] == 25);

}  // namespace

std::span<const EntryBinding> Fs533EntryBindings() { return kFs533Bindings; }
std::span<const EntryBinding> Ida3EntryBindings() { return kIda3Bindings; }

bool BindEntryPoints(const korvan::module::Module& module, std::span<const EntryBinding> bindings,
                     DriverEntryPoints& entries) {
  // Filled aside, so that the caller never sees a half-bound set.
  DriverEntryPoints bound;
  for (const EntryBinding& binding : bindings) {
    void* address = module.Symbol(binding.name);
    if (address == nullptr) {
      // Also wipes pointers left from an earlier successful bind.
      entries = DriverEntryPoints{};
      return false;
    }
    binding.bind(bound, address);
  }
  entries = bound;
  return true;
}

}  // namespace mirrit
