/*
 * Loads the reader driver, runs one complete card read and releases the reader again.
 * ReaderDriverPath chooses the module, Bind collects its entry points, and ReadCardSerial takes
 * the card through request, anticollision and select, stopping at the first step that fails.
 * Nothing is kept between calls: each read loads and initialises the driver anew.
 */
#include "membercard/reader/card_serial_reader.h"

#include <cstdlib>

#include "common/host/host_folder.h"
#include "common/module/module.h"
#include "membercard/reader/rc500usb_abi.h"

namespace sobrel {
namespace {

struct ReaderDriver {
  Rc500InitFn init;
  Rc500ResetFn reset;
  Rc500RequestFn request;
  Rc500AnticollFn anticoll;
  Rc500SelectFn select;
  Rc500BuzzerFn buzzer;
  Rc500HaltFn halt;
  Rc500ExitFn exit;
};

bool Bind(const korvan::module::Module& module, ReaderDriver& d) {
  d.init = module.Get<Rc500InitFn>("RC500USB_init");
  d.reset = module.Get<Rc500ResetFn>("RC500USB_reset");
  d.request = module.Get<Rc500RequestFn>("RC500USB_request");
  d.anticoll = module.Get<Rc500AnticollFn>("RC500USB_anticoll");
  d.select = module.Get<Rc500SelectFn>("RC500USB_select");
  d.buzzer = module.Get<Rc500BuzzerFn>("RC500USB_buzzer");
  d.halt = module.Get<Rc500HaltFn>("RC500USB_halt");
  d.exit = module.Get<Rc500ExitFn>("RC500USB_exit");
  // All eight are required, so a driver lacking one is refused before the hardware is touched, and
  // the read sequence needs no null checks.
  return d.init && d.reset && d.request && d.anticoll && d.select && d.buzzer && d.halt && d.exit;
}

}  // namespace

std::filesystem::path ReaderDriverPath() {
  const char* configured = std::getenv("SOBREL_READER_DRIVER");
  if (configured != nullptr && configured[0] != '\0') return configured;
  // The function's own address identifies the library it lives in, so the default driver is sought
  // beside this library rather than beside the host program.
  return korvan::host::ModuleFolderOf(reinterpret_cast<const void*>(&ReaderDriverPath)) / "RC500USB.so";
}

std::int32_t ReadCardSerial(const std::filesystem::path& driver_path, std::uint32_t* serial) {
  // The pointers in d lead into this module, so it must stay in scope until after the last driver
  // call.
  auto module = korvan::module::Module::Open(driver_path);
  ReaderDriver d{};
  if (!module || !Bind(*module, d)) return kNoCard;

  d.init();
  d.reset(0);
  d.reset(0);
  std::int32_t result = kCardRead;
  std::uint32_t card_type = 0;
  std::uint32_t found = 0;
  std::uint8_t size = 0;
  // The second request is made only when the first fails; kNoCard needs two failures in a row.
  if (d.request(0, &card_type) != 0 && d.request(0, &card_type) != 0) {
    result = kNoCard;
  } else if (d.anticoll(0, &found) != 0) {
    result = kAnticollFailed;
  } else if (d.select(found, &size) != 0) {
    result = kSelectFailed;
  }
  if (result == kCardRead) {
    // The serial waits in found until select has succeeded, so the caller's variable is untouched
    // on failure. A null pointer skips the store, but the read still counts as a success.
    if (serial != nullptr) *serial = found;
    d.buzzer(1, 25, 25, 1);
  } else {
    d.buzzer(1, 25, 25, 2);
  }
  // Halt and exit follow on success and failure alike; an early return above them would leave the
  // reader initialised.
  d.halt();
  d.exit();
  return result;
}

}  // namespace sobrel
