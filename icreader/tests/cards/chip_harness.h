// Test access to the simulated chip cards: insert a card, look at its
// values and at the chip functions its card program received.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "icreader/simulator/ostrel_sim_control.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel::testing {

struct ChipCall {
  int32_t function_id;
  int64_t address;
  int32_t length;
  bool operator==(const ChipCall&) const = default;
};

void PrintTo(const ChipCall& call, std::ostream* out);

class ChipCardTest : public ostrel_test::SimulatedReaderTest {
 protected:
  // Opens one reader (firmware `firmware`) with a factory-fresh `card`.
  void OpenWith(const std::string& card, uint16_t firmware = 0x300);
  void Insert(const std::string& card);

  std::vector<ChipCall> Calls() const;
  void ClearCalls() const { sim_->clear_log(); }
  std::vector<uint8_t> Memory() const { return sim_.CardMemory(0); }
  std::vector<uint8_t> MemoryAt(std::size_t address, std::size_t length) const;
  // Re-inserts the card with these bytes changed: set chip values after.
  void SetMemory(std::size_t address, const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> Value(int32_t which, int32_t index = 0) const;
  void SetValue(int32_t which, const std::vector<uint8_t>& bytes, int32_t index = 0) const;
  bool ExpectedProgramLoaded(const std::string& card) const {
    return sim_.Program(0) == ostrel_test::ExpectedProgram(card);
  }
  int32_t Downloads() const { return sim_->counter(0, OSTREL_SIM_DOWNLOADS); }

 private:
  std::string inserted_;
};

// A copy of the test installation whose info.inf went through `edit`;
// OSTREL_DATFILES points at it while it lives.
class EditedInstallation {
 public:
  EditedInstallation(const std::string& name, const std::string& from, const std::string& to);
  ~EditedInstallation();

 private:
  korvan::testing::TempDir scratch_{"ostrel-chips"};
  std::filesystem::path folder_;
};

std::vector<uint8_t> Counting(std::size_t length, uint8_t first = 0);

}  // namespace ostrel::testing
