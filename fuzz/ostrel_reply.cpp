// Replies of the card reader: packet-framed and directly framed answers to a
// command, the discovery broadcast and the firmware probe, served by a driver
// module that plays the reader from the input (ostrel_fuzz_usb_driver.cpp).
// The input holds the link state and the command, then the reader's
// transfers.
#include <dlfcn.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/firmware_probe.h"
#include "icreader/link/transport.h"

namespace {

using FeedFunction = void (*)(const uint8_t*, std::size_t);
FeedFunction g_feed = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("OSTREL_USB_DRIVER", OSTREL_FUZZ_DRIVER, 1);
  void* module = dlopen(OSTREL_FUZZ_DRIVER, RTLD_NOW);
  if (module) g_feed = reinterpret_cast<FeedFunction>(dlsym(module, "ostrel_fuzz_feed"));
  if (!g_feed) {
    std::fprintf(stderr, "cannot load %s: %s\n", OSTREL_FUZZ_DRIVER, dlerror());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ostrel::LinkState& link = ostrel::Context().link;
  link = ostrel::LinkState{};
  g_SendNr = 0;
  g_Status = 0;
  link.firmware_version = input.ConsumeBool() ? 0x311 : ostrel::kDefaultFirmware;
  link.exchange_attempts = input.ConsumeIntegralInRange<int32_t>(1, 3);
  link.packet_framing = input.ConsumeBool();
  const int operation = input.ConsumeIntegralInRange<int>(0, 2);
  const uint8_t command = input.ConsumeIntegral<uint8_t>();
  const uint16_t reply_length = input.ConsumeIntegralInRange<uint16_t>(0, 1100);
  const std::vector<uint8_t> stream = input.ConsumeRemainingBytes<uint8_t>();
  g_feed(stream.data(), stream.size());

  switch (operation) {
    case 0: {
      const uint8_t request[4] = {0x00, 0x01, 0x02, 0x03};
      std::vector<uint8_t> reply(reply_length);
      ostrel::Transact(command, 0, request, sizeof request, reply.data(), reply_length, 100);
      break;
    }
    case 1: gen_BroadcastIP(); break;
    default: ostrel::ProbeFirmware(); break;
  }
  return 0;
}
