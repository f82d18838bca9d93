// One simulated reader: its identity, firmware, card, program and faults.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "icreader/simulator/chips/chip_state.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

struct Answer {
  uint8_t status = 0;
  std::vector<uint8_t> data;
};

struct ArmedFault {
  int32_t count = 0;
  int32_t value = 0;
};

class SimCpuCard;

struct SimReader {
  std::array<uint8_t, 6> id{};
  uint16_t firmware = 0x300;
  uint8_t number = 0;
  uint16_t identification = 0;

  bool card_present = false;
  std::string card_type;
  std::vector<uint8_t> card_memory;
  ChipState chip;
  std::vector<OstrelSimChipRequest> chip_requests;  // decoded chip functions since the last clear_log
  std::shared_ptr<SimCpuCard> cpu_card;             // the card behind the "CPUCARD" program

  std::vector<uint8_t> program;  // empty: none loaded
  int32_t beeps = 0;
  int32_t downloads = 0;
  int32_t card_power = 0;
  int32_t safe_flag = 0;

  std::map<int32_t, ArmedFault> faults;

  // Runs one request frame's command and answers it.
  Answer Execute(uint8_t command, uint8_t sub, const std::vector<uint8_t>& data);
  // Stores a downloaded program.
  Answer Download(const std::vector<uint8_t>& image);

  // True (and one use consumed) when `fault` is armed.
  bool Consume(int32_t fault, int32_t* value = nullptr);
  bool Silent() const;

  // Inserts a card; a chip card gets its model's layout.
  void InsertCard(const std::string& type, std::vector<uint8_t> memory);

  // The card type the loaded program serves ("" when none or not ours).
  std::string ProgramCardType() const;
};

}  // namespace ostrel_sim
