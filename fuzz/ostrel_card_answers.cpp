// What cards answer through the reader: CPU-card resets, APDU cases, file,
// record, purse and authentication commands (with secure messaging), the
// memory-chip families' reads and the template reads of info.inf. A driver
// module plays a reader that frames each answer correctly
// (ostrel_fuzz_card_reader.cpp), so the input is the cards' answers. The
// input holds the call and its arguments, then the answers.
#include <dlfcn.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "icreader/context.h"
#include "icreader/generic/card_layer.h"
#include "icreader/include/ostrel.h"

namespace {

using FeedFunction = void (*)(const uint8_t*, std::size_t);
FeedFunction g_feed = nullptr;

constexpr const char* kMemoryCards[] = {"AT24C04",    "AT24C64", "AT45D041", "AT88SC102",
                                        "AT88SC1604", "SLE4404", "SLE4428",  "SLE4442"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("OSTREL_USB_DRIVER", OSTREL_FUZZ_CARD_READER, 1);
  setenv("OSTREL_DATFILES", OSTREL_SAMPLE_DATFILES, 1);
  void* module = dlopen(OSTREL_FUZZ_CARD_READER, RTLD_NOW);
  if (module) g_feed = reinterpret_cast<FeedFunction>(dlsym(module, "ostrel_fuzz_feed"));
  if (!g_feed || gen_FileOpen() != 0) {
    std::fprintf(stderr, "cannot set up the card reader (%s, %s)\n", OSTREL_FUZZ_CARD_READER, OSTREL_SAMPLE_DATFILES);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ostrel::Context().link = ostrel::LinkState{};
  g_SendNr = 0;
  g_Status = 0;
  ostrel::SelectCardName("CPUCARD");
  g_Init = 1;  // the card program counts as loaded: no download in between

  const int operation = input.ConsumeIntegralInRange<int>(0, 11);
  const auto arg = input.ConsumeBytes<uint8_t>(8);
  auto a = [&arg](std::size_t i) -> uint8_t { return i < arg.size() ? arg[i] : 0; };
  std::array<uint8_t, 16> key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0x11 * i);
  const uint8_t mode = std::array<uint8_t, 3>{0x00, 0x80, 0xC0}[a(6) % 3];
  const uint8_t key_length = a(7) & 1 ? 16 : 8;
  const std::vector<uint8_t> answers = input.ConsumeRemainingBytes<uint8_t>();
  g_feed(answers.data(), answers.size());

  std::vector<uint8_t> response(256);
  std::array<uint8_t, 64> atr{};
  std::array<uint8_t, 2> sw{};
  uint8_t length = 0;
  // Command data: the argument bytes, then zeros; room for the longest Lc.
  std::array<uint8_t, 256> command{};
  for (std::size_t i = 0; i < 6; ++i) command[i] = a(i);
  switch (operation) {
    case 0: coolrst_cpu(0, &length, atr.data()); break;
    case 1: cpu_apdu2(0, a(0), a(1), a(2), a(3), a(4), response.data(), sw.data()); break;
    case 2:
      cpu_apdu4(0, a(0), a(1), a(2), a(3), a(5), command.data(), a(4), &length, response.data(), sw.data());
      break;
    case 3: Get_Challenge(a(4), response.data(), sw.data()); break;
    case 4: Select_File_FID(static_cast<uint16_t>(a(0) << 8 | a(1)), &length, response.data(), sw.data()); break;
    case 5: Read_Binary(a(0), a(1), a(4), &length, response.data(), mode, key_length, key.data(), sw.data()); break;
    case 6:
      Read_Fixed_Record(a(0), a(1), a(4), &length, response.data(), mode, key_length, key.data(), sw.data());
      break;
    case 7: Get_Balance(a(0), 4, response.data(), sw.data()); break;
    case 8: {
      std::array<uint8_t, 8> challenge{};
      Inter_Authen(a(0), a(1), key_length, key.data(), challenge.data(), sw.data());
      break;
    }
    case 9: {
      uint16_t version = 0;
      MCU_SoftWare_Ver(&version);
      break;
    }
    case 10: {
      ostrel::SelectCardName(kMemoryCards[a(0) % std::size(kMemoryCards)]);
      g_Init = 1;
      const int32_t count = a(3) % 128;
      std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
      srd_eeprom(0, a(1) << 8 | a(2), count, bytes.data());
      break;
    }
    default: {
      ostrel::SelectCardName(kMemoryCards[a(0) % std::size(kMemoryCards)]);
      g_Init = 1;
      const int32_t count = a(3) % 128;
      std::vector<uint8_t> reply(static_cast<std::size_t>(count));
      gen_Read(2, command.data(), command.data() + 2, reply.data(), count);
      break;
    }
  }
  return 0;
}
