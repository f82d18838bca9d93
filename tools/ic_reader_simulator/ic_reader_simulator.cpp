// ic_reader_simulator: runs libostrel against simulated readers.
//
//   ic_reader_simulator [--readers N] [--firmware 0xNNN] [--card NAME|none]
//
// Opens the readers (ic_init), asks for the card, beeps, powers the card on
// and off and, with a memory card (any chip card name of the installation),
// reads its first bytes through the chip family's export (with CPUCARD: resets the CPU card, selects its MF, asks for a
// challenge and reads its purse balance);
// then prints every frame of the session. info.inf and the card programs come
// from OSTREL_DATFILES, by default the sample installation of the source tree
// (of the package, for the installed program).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

// The first bytes of each chip card, read through its family's export (which
// also selects the card type and loads its program).
struct ChipRead {
  const char* card;
  const char* label;
  int length;
  int16_t (*read)(uint8_t* data);
};

const ChipRead kChipReads[] = {
    {"AT24C01A", "srd_24c01a (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c01a(1, 0, 16, d); }},
    {"AT24C02", "srd_24c02 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c02(1, 0, 16, d); }},
    {"AT24C04", "srd_24c04 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c04(1, 0, 16, d); }},
    {"AT24C08", "srd_24c08 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c08(1, 0, 16, d); }},
    {"AT24C16", "srd_24c16 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c16(1, 0, 16, d); }},
    {"AT24C32", "srd_24c32 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c32(1, 0, 16, d); }},
    {"AT24C64", "srd_24c64 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c64(1, 0, 16, d); }},
    {"AT24C128", "srd_24c128 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c128(1, 0, 16, d); }},
    {"AT24C256", "srd_24c256 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c256(1, 0, 16, d); }},
    {"AT24C512", "srd_24c512 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_24c512(1, 0, 16, d); }},
    {"AT45D041", "srd_45d041 (page 0, 16 bytes)", 16, [](uint8_t* d) { return srd_45d041(1, 0, 0, 16, d); }},
    {"AT45DB161", "srd_45db161 (page 0, 16 bytes)", 16, [](uint8_t* d) { return srd_45db161(1, 0, 0, 16, d); }},
    {"AT88SC102", "srd_102 (zone 0, 16 bytes)", 16, [](uint8_t* d) { return srd_102(1, 0, 0, 16, d); }},
    {"AT88SC153", "srd_153 (zone 0, 16 bytes)", 16, [](uint8_t* d) { return srd_153(1, 0, 0, 16, d); }},
    {"AT88SC1608", "srd_1608 (zone 0, 16 bytes)", 16, [](uint8_t* d) { return srd_1608(1, 0, 0, 16, d); }},
    {"AT88SC1604", "srd_1604 (zone 0, 16 bytes)", 16, [](uint8_t* d) { return srd_1604(1, 0, 0, 16, d); }},
    {"AT88SC1604B", "srd_1604b (zone 0, 16 bytes)", 16, [](uint8_t* d) { return srd_1604b(1, 0, 0, 16, d); }},
    {"SLE4404", "srd_4404 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_4404(1, 0, 16, d); }},
    {"SLE4406", "srd_4406 (13 bytes at 0)", 13, [](uint8_t* d) { return srd_4406(1, 0, 13, d); }},
    {"SLE4428", "srd_4428 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_4428(1, 0, 16, d); }},
    {"SLE4442", "srd_4442 (16 bytes at 0)", 16, [](uint8_t* d) { return srd_4442(1, 0, 16, d); }},
};

const ChipRead* FindChipRead(const std::string& card) {
  for (const ChipRead& chip : kChipReads) {
    if (card == chip.card) return &chip;
  }
  return nullptr;
}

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
      if (options->card != "none" && options->card != "CPUCARD" && FindChipRead(options->card) == nullptr) {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

// The build-tree program names its module and sample folder by absolute
// path; the installed one by paths relative to its own folder, so that a
// package works wherever it is unpacked.
// The program's own file is read from /proc/self/exe: the name it was
// started by may be a bare name found through PATH.
std::string BesideProgram(const char* path) {
  if (path[0] == '/') return path;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (program.parent_path() / path).lexically_normal().string();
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
    const ChipRead* chip = FindChipRead(options.card);
    uint8_t data[16] = {};
    Report(chip->label, chip->read(data));
    std::printf("%-28s   ", "");
    for (int i = 0; i < chip->length; ++i) std::printf(" %02X", data[i]);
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
