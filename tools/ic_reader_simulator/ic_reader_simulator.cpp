// ic_reader_simulator: runs libostrel against simulated readers.
//
//   ic_reader_simulator [--readers N] [--firmware 0xNNN] [--card NAME|none]
//
// Opens the readers (ic_init), asks for the card, beeps, powers the card on
// and off and, with a memory card, loads its program and reads its first 16
// bytes (with CPUCARD: resets the CPU card, selects its MF, asks for a
// challenge and reads its purse balance);
// then prints every frame of the session. info.inf and the card programs come
// from OSTREL_DATFILES, by default the sample installation of the source tree
// (of the package, for the installed program).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/host/host_folder.h"
#include "common/module/module.h"
#include "icreader/include/ostrel.h"
#include "icreader/simulator/ostrel_sim_control.h"
#include "tools/ic_reader_simulator/cpucard_session.h"
#include "tools/ic_reader_simulator/frame_printer.h"

namespace {

struct Options {
  int readers = 1;
  uint16_t firmware = 0x300;
  std::string card = "AT24C02";
};

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (flag == "--readers") {
      options->readers = std::atoi(value);
      if (options->readers < 1 || options->readers > 8) return false;
    } else if (flag == "--firmware") {
      options->firmware = static_cast<uint16_t>(std::strtoul(value, nullptr, 0));
    } else if (flag == "--card") {
      options->card = value;
    } else {
      return false;
    }
  }
  return true;
}

// The build-tree program names its module and sample folder by absolute
// path; the installed one by paths relative to its own folder, so that a
// package works wherever it is unpacked.
std::string BesideProgram(const char* path) {
  if (path[0] == '/') return path;
  const auto folder = korvan::host::ModuleFolderOf(reinterpret_cast<const void*>(&BesideProgram));
  return (folder / path).lexically_normal().string();
}

void Report(const char* call, long result) {
  std::printf("%-28s -> %ld (status %02X)\n", call, result, static_cast<unsigned>(g_Status));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: %s [--readers 1-8] [--firmware 0xNNN] [--card NAME|none]\n", argv[0]);
    return 2;
  }
  const std::string module_path = BesideProgram(OSTREL_SIM_MODULE);
  setenv("OSTREL_USB_DRIVER", module_path.c_str(), 1);
  setenv("OSTREL_DATFILES", BesideProgram(OSTREL_SAMPLE_DATFILES).c_str(), 0);

  std::string error;
  auto module = korvan::module::Module::Open(module_path, &error);
  if (!module) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const auto* sim = static_cast<const OstrelSimControl*>(module->Symbol(OSTREL_SIM_CONTROL_SYMBOL));
  if (sim == nullptr || sim->abi_version != OSTREL_SIM_CONTROL_ABI) {
    std::fprintf(stderr, "%s is not a simulated reader module\n", module_path.c_str());
    return 1;
  }
  sim->reset();
  for (int i = 0; i < options.readers; ++i) {
    const uint8_t id[6] = {'O', 'S', 'I', 'M', 0, static_cast<uint8_t>(i + 1)};
    const int32_t reader = sim->add_reader(id, options.firmware);
    if (options.card == "CPUCARD") {
      if (!InsertCpuCard(*module, reader)) return 1;
    } else if (options.card != "none") {
      std::vector<uint8_t> memory(256);
      for (std::size_t b = 0; b < memory.size(); ++b) memory[b] = static_cast<uint8_t>(b);
      sim->insert_card(reader, options.card.c_str(), memory.data(), static_cast<int32_t>(memory.size()));
    }
  }

  g_IPnumber = options.readers;
  Report("ic_init", ic_init(0, 0));
  int16_t state = -1;
  Report("get_status", get_status(1, &state));
  std::printf("%-28s    card %s\n", "", state == 1 ? "present" : state == 0 ? "absent" : "unknown");
  Report("dv_beep", dv_beep(1, 10));
  Report("turn_on", turn_on(1));
  Report("turn_off", turn_off(1));
  if (options.card == "CPUCARD") {
    RunCpuCardSession();
  } else if (options.card != "none") {
    gen_SetCurCardName(options.card.c_str());
    Report("gen_Init", gen_Init());
    uint8_t data[16] = {};
    const uint8_t address[2] = {0, 0};
    Report("gen_Read (function 2, 16 bytes)", gen_Read(2, nullptr, address, data, sizeof data));
    std::printf("%-28s   ", "");
    for (uint8_t b : data) std::printf(" %02X", b);
    std::printf("\n");
  }
  ic_exit(1);

  std::printf("\nframes on the link:\n");
  for (int32_t i = 0; i < sim->message_count(); ++i) {
    OstrelSimMessage message{};
    if (sim->message(i, &message) == 0) PrintMessage(stdout, message);
  }
  return 0;
}
