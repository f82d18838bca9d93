/*
 * Carries out the commands that reach one simulated reader. Download stores a program image, and
 * ProgramCardType reads from it which card type it serves; Execute refuses card and chip commands
 * until such an image is loaded. For plain memory cards it then checks card type and address range
 * before touching `card_memory`. Faults are armed from outside in `faults` and used up through
 * Consume, both here and when the answer is sent.
 */
#include "icreader/simulator/sim_reader.h"

#include <algorithm>
#include <cstring>

#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"
#include "icreader/simulator/sim_cpucard.h"
#include "icreader/simulator/sim_wire.h"

namespace ostrel_sim {

namespace {

constexpr uint8_t kCardPower = 2;
constexpr uint8_t kGetInfo = 3;
constexpr uint8_t kBeep = 5;
constexpr uint8_t kSafeFlag = 6;
constexpr uint8_t kGetMemory = 0x42;
constexpr uint8_t kCheckCard = 0x48;
constexpr uint8_t kCardCommand = 0x50;

constexpr uint8_t kNoProgram = 0x31;
constexpr uint8_t kWrongCard = 0x32;
constexpr uint8_t kOutOfRange = 0x33;
constexpr uint8_t kUnknownFunction = 0x34;

// Writes exactly `size` bytes, cutting long text and padding short text with zeros, so the fields
// after it stay at fixed offsets.
void PutField(std::vector<uint8_t>* out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out->push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

void PutLittle32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Uses up one count of an armed fault: a count of 2 gives true twice, then false. A negative count
// is never lowered and stays armed.
bool SimReader::Consume(int32_t fault, int32_t* value) {
  auto it = faults.find(fault);
  if (it == faults.end() || it->second.count == 0) return false;
  if (value != nullptr) *value = it->second.value;
  if (it->second.count > 0) --it->second.count;
  return true;
}

// Only looks, unlike Consume, so asking several times during one request does not wear the fault
// out.
bool SimReader::Silent() const {
  auto it = faults.find(OSTREL_SIM_FAULT_SILENT);
  return it != faults.end() && it->second.count != 0;
}

std::string SimReader::ProgramCardType() const {
  if (program.size() < 5 || std::memcmp(program.data(), "OSIM", 4) != 0) return {};
  // The length byte is capped by what really follows it: a length of 20 with 7 bytes left yields 7
  // characters.
  const std::size_t length = std::min<std::size_t>(program[4], program.size() - 5);
  return std::string(reinterpret_cast<const char*>(program.data()) + 5, length);
}

void SimReader::InsertCard(const std::string& type, std::vector<uint8_t> memory) {
  card_present = true;
  card_type = type;
  card_memory = std::move(memory);
  // Clears the previous card's chip state before the model sets up the new one.
  chip = ChipState{};
  if (const ChipModel* model = ChipModelFor(card_type)) {
    ChipCard card{card_type, card_memory, chip};
    model->insert(card);
  }
}

Answer SimReader::Download(const std::vector<uint8_t>& image) {
  program = image;
  ++downloads;
  return {};
}

Answer SimReader::Execute(uint8_t command, uint8_t sub, const std::vector<uint8_t>& data) {
  Answer answer;
  switch (command) {
    case kCardPower: card_power = data.empty() ? 0 : data[0]; return answer;
    case kGetInfo:
      PutField(&answer.data, "OSTREL SIMULATED READER", 70);
      answer.data.push_back(static_cast<uint8_t>(firmware >> 8));
      answer.data.push_back(static_cast<uint8_t>(firmware));
      return answer;
    case kBeep: ++beeps; return answer;
    case kSafeFlag: safe_flag = data.empty() ? 0 : data[0]; return answer;
    case kGetMemory: answer.data = {0x7F, 0x00}; return answer;
    case kCheckCard: {
      int32_t forced = 0;
      if (Consume(OSTREL_SIM_FAULT_CHECK_ANSWER, &forced)) {
        answer.data = {static_cast<uint8_t>(forced)};
      } else {
        answer.data = {static_cast<uint8_t>(card_present ? 0x00 : 0xFF)};
      }
      return answer;
    }
    case kCardCommand: break;
    case kChipCommand: {
      const std::string served = ProgramCardType();
      if (program.empty() || served.empty()) return {kNoProgram, {}};
      return RunChipFunction(*this, served, sub, data);
    }
    default: answer.status = kUnknownFunction; return answer;
  }

  const std::string served = ProgramCardType();
  if (program.empty() || served.empty()) return {kNoProgram, {}};
  // Answered before the card checks, so the program can be identified with no card inserted. The
  // answer is 24 + 4 * 4 + 24 + 80 = 144 bytes long.
  if (sub == 0x03) {
    PutField(&answer.data, "OSIM " + served, 24);
    uint32_t sum = 0;
    for (uint8_t byte : program) sum += byte;
    PutLittle32(&answer.data, static_cast<uint32_t>(program.size()));
    PutLittle32(&answer.data, sum);
    PutLittle32(&answer.data, static_cast<uint32_t>(downloads));
    PutLittle32(&answer.data, static_cast<uint32_t>(card_memory.size()));
    PutField(&answer.data, served, 24);
    for (std::size_t i = 0; i < 80; ++i) answer.data.push_back(i < program.size() ? program[i] : 0);
    return answer;
  }
  if (!card_present || card_type != served) return {kWrongCard, {}};
  // This card gets the data unparsed, so the branch must come before address and length are read
  // from it.
  if (cpu_card && served == "CPUCARD") return cpu_card->RunProgram(sub, data, safe_flag != 0);
  if (data.size() < 4) return {kUnknownFunction, {}};
  const std::size_t address = Big16(&data[0]);
  const std::size_t length = Big16(&data[2]);
  // Both values come from 16-bit fields, so the sum cannot overflow. On a 256-byte card, address
  // 250 with length 6 passes and length 7 does not.
  if (address + length > card_memory.size()) return {kOutOfRange, {}};
  switch (sub) {
    case 0x01: answer.data.assign(card_memory.begin() + address, card_memory.begin() + address + length); return answer;
    case 0x02:
      // A write must carry as many bytes as it announces; a mismatch leaves the card unchanged.
      if (data.size() != 4 + length) return {kOutOfRange, {}};
      std::copy(data.begin() + 4, data.end(), card_memory.begin() + address);
      return answer;
    default: return {kUnknownFunction, {}};
  }
}

}  // namespace ostrel_sim
