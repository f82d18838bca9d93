// keslo_encoder_simulator: a simulated card encoder on a pseudo-terminal.
//
// Prints the device path on its first output line; point the library at it
// with KESLO_PORT_PATTERN="COM1=<path>". Options set the card and an initial
// fault; afterwards commands on standard input change them (see "help").
// Runs until "quit", or until interrupted once its input has ended.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/encoder_simulator/simulator_commands.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: keslo_encoder_simulator [--card 1k|4k|none] [--uid HEX8] [--fault NAME [STATUS]]\n"
               "key tables: KESLO_SCRAMBLE_XOR / KESLO_SCRAMBLE_ADD (as for the library)\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace keslo::sim;
  std::string card = "1k";
  std::string uid = "12345678";
  std::string fault_line;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--card" && i + 1 < argc) {
      card = argv[++i];
    } else if (arg == "--uid" && i + 1 < argc) {
      uid = argv[++i];
    } else if (arg == "--fault" && i + 1 < argc) {
      fault_line = std::string("fault ") + argv[++i];
      if (std::strcmp(argv[i], "status") == 0 && i + 1 < argc) fault_line += std::string(" ") + argv[++i];
    } else {
      Usage();
      return 2;
    }
  }

  PtyEncoder encoder;
  if (!encoder.ok()) {
    std::fprintf(stderr, "cannot create a pseudo-terminal\n");
    return 1;
  }
  if (card != "none") {
    const std::string reply = RunCommand(encoder, "card " + card + " " + uid);
    if (reply.rfind("usage", 0) == 0) {
      Usage();
      return 2;
    }
  }
  if (!fault_line.empty()) {
    const std::string reply = RunCommand(encoder, fault_line);
    if (reply != "fault set\n") {
      std::fputs(reply.c_str(), stderr);
      return 2;
    }
  }

  std::cout << encoder.SlavePath() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "quit") return 0;
    std::cout << RunCommand(encoder, line) << std::flush;
  }
  // Input ended (started in the background): serve until interrupted.
  for (;;) ::pause();
}
