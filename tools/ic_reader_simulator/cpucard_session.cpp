/*
 * Puts a simulated CPU card into a reader and runs a fixed series of library calls on it.
 * InsertCpuCard works through a function table looked up in the module, while RunCpuCardSession
 * uses the library's own calls and so needs the card inserted and the readers opened beforehand.
 * Results are printed and do not steer the sequence.
 */
#include "tools/ic_reader_simulator/cpucard_session.h"

#include <cstdio>

#include "icreader/include/ostrel.h"
#include "icreader/simulator/ostrel_sim_cpucard.h"

namespace {

void PrintBytes(const uint8_t* bytes, int count) {
  std::printf("%-28s   ", "");
  for (int i = 0; i < count; ++i) std::printf(" %02X", bytes[i]);
  std::printf("\n");
}

void Report(const char* call, int result, const uint8_t* sw) {
  std::printf("%-28s -> %d (SW %02X %02X)\n", call, result, sw[0], sw[1]);
}

}  // namespace

bool InsertCpuCard(const korvan::module::Module& module, int32_t reader) {
  const auto* card = static_cast<const OstrelSimCpuCard*>(module.Symbol(OSTREL_SIM_CPUCARD_SYMBOL));
  // The version is compared before any function pointer of the table is used.
  if (card == nullptr || card->abi_version != OSTREL_SIM_CPUCARD_ABI) return false;
  card->insert(reader);
  card->set_purse(reader, 2, 10000, 0);
  return true;
}

void RunCpuCardSession() {
  uint8_t sw[2] = {};
  std::printf("%-28s -> %d\n", "Init_CPUCard", Init_CPUCard());
  uint8_t atr_length = 0;
  uint8_t atr[33] = {};
  std::printf("%-28s -> %d\n", "coolrst_cpu", coolrst_cpu(1, &atr_length, atr));
  PrintBytes(atr, atr_length);
  uint8_t length = 0;
  uint8_t response[256] = {};
  // Report gets sw as a pointer and reads it in its body, after the call in the argument list has
  // filled it.
  Report("Select_File_FID 3F00", Select_File_FID(0x3F00, &length, response, sw), sw);
  PrintBytes(response, length);
  Report("Get_Challenge 8", Get_Challenge(8, response, sw), sw);
  PrintBytes(response, 8);
  uint8_t balance[4] = {};
  Report("Get_Balance purse", Get_Balance(2, 4, balance, sw), sw);
  PrintBytes(balance, 4);
}
