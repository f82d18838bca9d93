/*
 * Exported calls that find the encoder, sound its buzzer and report its version, all through the
 * shared context. LinkDataRegister is refused outright.
 */
#include "lockcard/include/keslo.h"

#include "lockcard/exports/module_state.h"
#include "lockcard/exports/text_out.h"
#include "lockcard/link/exchange.h"
#include "lockcard/service/service_cards.h"

using keslo::ModuleLink;

namespace {

constexpr std::size_t kVersionTextSize = 11;

// The caller's text is touched only after a successful read.
int32_t WriteEquipmentVersion(char* text) {
  uint16_t version = 0;
  const int32_t rc = keslo::ReadVersionWord(ModuleLink(), &version);
  if (rc != 0) return rc;
  char formatted[kVersionTextSize];
  keslo::FormatVersionText(version, formatted);
  keslo::CopyText(text, kVersionTextSize, formatted);
  return 0;
}

}  // namespace

extern "C" {

KORVAN_EXPORT int32_t KORVAN_STDCALL LinkEncoder(int32_t limit, int32_t, int32_t, int32_t first, int32_t, int32_t,
                                                 int32_t, char* version_text, int32_t, int32_t) {
  const int32_t port = keslo::FindEncoder(&ModuleLink(), limit, first);
  // Any negative result is reported as -1, before a beep or version read is tried.
  if (port < 0) return -1;
  keslo::Beep(ModuleLink(), 1);
  (void)WriteEquipmentVersion(version_text);
  // A failed version read does not undo the link: the text stays as it was and the port is still
  // returned.
  return port;
}

KORVAN_EXPORT int32_t KORVAN_STDCALL SetBuzzerSound(int32_t port, int32_t sound) {
  ModuleLink().current_port = port;
  // Only the low byte is sent, so 257 acts as 1.
  return keslo::Beep(ModuleLink(), static_cast<uint8_t>(sound));
}

// The port argument is ignored; the shared context decides.
KORVAN_EXPORT int32_t KORVAN_STDCALL GetEquipmentVersion(int32_t, char* version_text) {
  return WriteEquipmentVersion(version_text);
}

KORVAN_EXPORT int32_t KORVAN_STDCALL LinkDataRegister(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                      int32_t, int32_t, int32_t) {
  return keslo::kNotSupported;
}

}  // extern "C"
