/*
 * Inserts simulated chip cards for the tests, reads back what reached them, and prepares altered
 * copies of the installation. The fixture's methods work on slot 0 of one simulator: a card is
 * inserted first, then its memory or values are changed, then the library is called and the log is
 * compared. Inserting through the fixture empties the log, and changing memory inserts the card
 * again, so chip values have to be set afterwards. An edited installation works through an
 * environment variable and has to exist before the reader is opened.
 */
#include "icreader/tests/cards/chip_harness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "icreader/include/ostrel.h"

namespace ostrel::testing {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChipCall; without it a failed comparison would print raw bytes.
void PrintTo(const ChipCall& call, std::ostream* out) {
  *out << "{id " << call.function_id << ", address " << call.address << ", length " << call.length << "}";
}

void ChipCardTest::OpenWith(const std::string& card, uint16_t firmware) {
  Open(firmware);
  Insert(card);
}

void ChipCardTest::Insert(const std::string& card) {
  inserted_ = card;
  sim_->insert_card(0, card.c_str(), nullptr, 0);
  sim_->clear_log();
}

std::vector<ChipCall> ChipCardTest::Calls() const {
  std::vector<ChipCall> calls;
  for (int32_t i = 0; i < sim_->chip_request_count(0); ++i) {
    OstrelSimChipRequest request{};
    sim_->chip_request(0, i, &request);
    calls.push_back({request.function_id, request.address, request.length});
  }
  return calls;
}

void ChipCardTest::SetMemory(std::size_t address, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> memory = Memory();
  ASSERT_LE(address + bytes.size(), memory.size());
  std::copy(bytes.begin(), bytes.end(), memory.begin() + static_cast<std::ptrdiff_t>(address));
  // The simulator takes a complete memory image, hence the read, patch and re-insert. The log is
  // not emptied here, unlike in Insert.
  sim_->insert_card(0, inserted_.c_str(), memory.data(), static_cast<int32_t>(memory.size()));
}

std::vector<uint8_t> ChipCardTest::MemoryAt(std::size_t address, std::size_t length) const {
  const std::vector<uint8_t> memory = Memory();
  // A function that returns a value cannot use ASSERT, so the failure is recorded here and the
  // next line keeps the iterators in range.
  EXPECT_LE(address + length, memory.size());
  if (address + length > memory.size()) return {};
  return std::vector<uint8_t>(memory.begin() + static_cast<std::ptrdiff_t>(address),
                              memory.begin() + static_cast<std::ptrdiff_t>(address + length));
}

std::vector<uint8_t> ChipCardTest::Value(int32_t which, int32_t index) const {
  std::vector<uint8_t> value(512);
  const int32_t length = sim_->chip_value(0, which, index, value.data(), static_cast<int32_t>(value.size()));
  // A negative length, the simulator's error answer, becomes an empty vector.
  value.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
  return value;
}

void ChipCardTest::SetValue(int32_t which, const std::vector<uint8_t>& bytes, int32_t index) const {
  ASSERT_EQ(sim_->set_chip_value(0, which, index, bytes.data(), static_cast<int32_t>(bytes.size())), 0)
      << "chip value " << which << " index " << index;
}

EditedInstallation::EditedInstallation(const std::string& name, const std::string& from, const std::string& to) {
  folder_ = scratch_.path() / name;
  std::filesystem::copy(ostrel_test::TestDatfiles(), folder_);
  std::ifstream in(folder_ / "info.inf", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string info = text.str();
  // The installation's lines end in CR LF.
  const auto crlf = [](std::string lines) {
    // After the insertion the line feed sits at at + 1, so the search resumes at at + 2; from at +
    // 1 it would find the same one forever.
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2)) {
      lines.insert(at, "\r");
    }
    return lines;
  };
  const std::string from_lines = crlf(from);
  const std::size_t at = info.find(from_lines);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) info.replace(at, from_lines.size(), crlf(to));
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // variable points to it.
  std::ofstream(folder_ / "info.inf", std::ios::binary | std::ios::trunc) << info;
  setenv("OSTREL_DATFILES", folder_.c_str(), 1);
}

EditedInstallation::~EditedInstallation() { setenv("OSTREL_DATFILES", ostrel_test::TestDatfiles().c_str(), 1); }

// Values wrap after 255: four bytes from 0xFE are FE FF 00 01.
std::vector<uint8_t> Counting(std::size_t length, uint8_t first) {
  std::vector<uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

}  // namespace ostrel::testing
