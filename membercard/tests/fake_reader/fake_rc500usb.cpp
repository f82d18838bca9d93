// A contactless reader driver for tests: it answers as configured and
// records every call in order. The test configures it through
// FakeRc500Configure after loading the same module path.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/platform/korvan_export.h"

namespace {

struct FakeReader {
  int request_failures = 0;  // how many requests fail before one succeeds
  bool anticoll_fails = false;
  bool select_fails = false;
  uint32_t serial = 0;
  std::string log;  // "init;reset(0);..."
};
FakeReader g_reader;

void Log(const std::string& call) { g_reader.log += call + ";"; }

}  // namespace

KORVAN_EXTERN_C KORVAN_EXPORT void FakeRc500Configure(int request_failures, int anticoll_fails, int select_fails,
                                                      uint32_t serial) {
  g_reader = FakeReader{request_failures, anticoll_fails != 0, select_fails != 0, serial, {}};
}

// Copies the call log into `buffer`; returns its length.
KORVAN_EXTERN_C KORVAN_EXPORT int FakeRc500Log(char* buffer, int size) {
  std::snprintf(buffer, static_cast<size_t>(size), "%s", g_reader.log.c_str());
  return static_cast<int>(g_reader.log.size());
}

KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_init(void) {
  Log("init");
  return 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_reset(int32_t mode) {
  Log("reset(" + std::to_string(mode) + ")");
  return 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_request(int32_t mode, uint32_t* type) {
  Log("request(" + std::to_string(mode) + ")");
  if (g_reader.request_failures > 0) {
    --g_reader.request_failures;
    return 1;
  }
  *type = 4;
  return 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_anticoll(int32_t bits, uint32_t* serial) {
  Log("anticoll(" + std::to_string(bits) + ")");
  if (g_reader.anticoll_fails) return 1;
  *serial = g_reader.serial;
  return 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_select(uint32_t serial, uint8_t* size) {
  Log("select(" + std::to_string(serial) + ")");
  if (g_reader.select_fails) return 1;
  *size = 8;
  return 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_buzzer(int32_t a, int32_t b, int32_t c, int32_t d) {
  Log("buzzer(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d) +
      ")");
  return 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_halt(void) {
  Log("halt");
  return 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RC500USB_exit(void) {
  Log("exit");
  return 0;
}
