// Test access to the simulated reader module and to a clean library state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/module/module.h"
#include "common/testing/scoped_env.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_test {

struct UsbCall {
  int32_t operation;
  int32_t length;
  int32_t timeout_ms;
  int32_t result;
  std::vector<uint8_t> bytes;
};

struct Message {
  bool from_host;
  int32_t framing;
  int32_t reader;
  bool checksums_ok;
  std::vector<uint8_t> bytes;
};

// The simulated reader module, opened by the path libostrel uses.
class Simulator {
 public:
  Simulator();
  const OstrelSimControl& operator*() const { return *control_; }
  const OstrelSimControl* operator->() const { return control_; }

  // Adds a reader whose id ends in `last` with an "AT24C02" card of 256
  // bytes counting up from 0.
  int32_t AddReader(uint8_t last, uint16_t firmware);

  std::vector<UsbCall> UsbCalls() const;
  std::vector<Message> Messages() const;
  std::vector<Message> HostMessages() const;
  std::vector<UsbCall> CallsOf(int32_t operation) const;
  std::vector<uint8_t> Program(int32_t reader) const;
  std::vector<uint8_t> CardMemory(int32_t reader) const;

 private:
  std::unique_ptr<korvan::module::Module> module_;
  const OstrelSimControl* control_ = nullptr;
};

// Puts the library's globals and link state back to what a fresh load has,
// with the simulator as USB driver and the test installation as datfiles.
void ResetLibrary();

// Fixture: a clean library and an empty simulator.
class SimulatedReaderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Adds `readers` readers with `firmware` and runs ic_init, which must
  // succeed; then clears the simulator's log.
  void Open(uint16_t firmware = 0x300, int readers = 1);

  // The reader settings as they were before the test, put back after it.
  korvan::testing::ScopedEnv env_;
  Simulator sim_;
};

// Independent Internet checksum (RFC 1071) for checking the library's.
uint16_t ReferenceChecksum(const std::vector<uint8_t>& bytes);
// True when both checksums of `packet` verify.
bool ReferencePacketValid(const std::vector<uint8_t>& packet);

uint16_t Big16(const std::vector<uint8_t>& bytes, std::size_t offset);

// The image the test installation's program for `card` holds (see
// datfiles/*.hex): "OSIM", the name's length, the name, 40 program bytes.
std::vector<uint8_t> ExpectedProgram(const std::string& card);

std::string TestDatfiles();

}  // namespace ostrel_test
