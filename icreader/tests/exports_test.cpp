// The built libostrel.so: its dynamic symbol table and a call through it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "common/module/module.h"
#include "common/testing/scoped_env.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace {

// Checks the built library as a separate binary. One test compares the names nm prints with the
// list that ExportList reads, one resolves a fixed set of data symbols, and one calls the library
// through function pointers while a simulated reader counts the effect.
std::set<std::string> ExportList() {
  std::ifstream list(OSTREL_EXPORT_NAMES);
  std::set<std::string> names;
  for (std::string line; std::getline(list, line);) {
    if (!line.empty()) names.insert(line);
  }
  return names;
}

TEST(ExportsTest, DynamicSymbolsEqualTheExportList) {
  const std::set<std::string> expected = ExportList();
  // A list that cannot be opened reads as an empty set, so this stops the test before anything is
  // compared.
  ASSERT_GT(expected.size(), 60u);
  const std::string command = std::string("nm -D --defined-only '") + OSTREL_LIBRARY + "'";
  // The deleter closes the pipe on every way out, including a failed assertion.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::set<std::string> defined;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A line such as "0000000000001139 T ic_init" gives three fields. A line with fewer leaves
    // name empty and is skipped.
    fields >> address >> type >> name;
    if (!name.empty()) defined.insert(name);
  }
  EXPECT_EQ(defined, expected);
}

TEST(ExportsTest, HeaderListAndLibraryAgreeOnDataSymbols) {
  std::string error;
  auto library = korvan::module::Module::Open(OSTREL_LIBRARY, &error);
  ASSERT_TRUE(library) << error;
  for (const char* name :
       {"g_Status", "g_SendNr", "g_IPnumber", "g_szCardType", "g_szCardAB", "g_szCardName", "g_nAllCard",
        "g_nAllCardType", "g_szCurCardName", "g_Init", "g_DesIP", "g_SourceIP", "g_RecNr"}) {
    EXPECT_NE(library->Symbol(name), nullptr) << name;
  }
}

TEST(ExportsTest, LibraryOpensTheSimulatedReader) {
  korvan::testing::ScopedEnv env;
  env.Set("OSTREL_USB_DRIVER", OSTREL_SIM_MODULE);
  env.Set("OSTREL_DATFILES", OSTREL_TEST_DATFILES);
  auto simulator = korvan::module::Module::Open(OSTREL_SIM_MODULE);
  ASSERT_TRUE(simulator);
  // The beep sent through the library is read from this handle's counter, so both must work on one
  // loaded copy of the simulator.
  auto* sim = static_cast<const OstrelSimControl*>(simulator->Symbol(OSTREL_SIM_CONTROL_SYMBOL));
  ASSERT_NE(sim, nullptr);
  sim->reset();
  const uint8_t id[6] = {1, 2, 3, 4, 5, 6};
  sim->add_reader(id, 0x300);

  auto library = korvan::module::Module::Open(OSTREL_LIBRARY);
  ASSERT_TRUE(library);
  auto ic_init = library->Get<int32_t (*)(int32_t, int32_t)>("ic_init");
  auto dv_beep = library->Get<int16_t (*)(int32_t, int32_t)>("dv_beep");
  auto* status = static_cast<int32_t*>(library->Symbol("g_Status"));
  // The symbol is a table of 50-byte rows, so card_names[1] starts 50 bytes in.
  auto* card_names = static_cast<char(*)[50]>(library->Symbol("g_szCardName"));
  ASSERT_TRUE(ic_init && dv_beep && status && card_names);
  EXPECT_EQ(ic_init(0, 0), 1);
  EXPECT_STREQ(card_names[1], "AT24C01A");
  EXPECT_EQ(dv_beep(1, 0), 0);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(sim->counter(0, OSTREL_SIM_BEEPS), 1);
}

}  // namespace
