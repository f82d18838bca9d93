/*
 * Opens the simulated reader module once and drives it through the control table it exports. That
 * table belongs to the module, so control_ is good only while module_ is held. Tests act through
 * the library, then read the simulator's log back as copies that later traffic cannot change.
 * SetUp and ResetLibrary give a known starting state, and the checksum and program functions work
 * out expected values without calling the library.
 */
#include "icreader/tests/sim_harness.h"

#include <cstdlib>

#include "icreader/context.h"
#include "icreader/include/ostrel.h"

namespace ostrel_test {

Simulator::Simulator() {
  std::string error;
  module_ = korvan::module::Module::Open(OSTREL_SIM_MODULE, &error);
  // ADD_FAILURE only records the error and would let the constructor go on, so abort ends the run
  // before a method can dereference a null control_.
  if (!module_) {
    ADD_FAILURE() << error;
    std::abort();
  }
  control_ = static_cast<const OstrelSimControl*>(module_->Symbol(OSTREL_SIM_CONTROL_SYMBOL));
  // The version is compared before any function in the table is called, because the layout is
  // known only if both sides agree on it.
  if (control_ == nullptr || control_->abi_version != OSTREL_SIM_CONTROL_ABI) std::abort();
}

int32_t Simulator::AddReader(uint8_t last, uint16_t firmware) {
  const uint8_t id[6] = {0x10, 0x20, 0x30, 0x40, 0x50, last};
  const int32_t reader = control_->add_reader(id, firmware);
  std::vector<uint8_t> memory(256);
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i);
  control_->insert_card(reader, "AT24C02", memory.data(), static_cast<int32_t>(memory.size()));
  return reader;
}

std::vector<UsbCall> Simulator::UsbCalls() const {
  std::vector<UsbCall> calls;
  for (int32_t i = 0; i < control_->usb_call_count(); ++i) {
    OstrelSimUsbCall call{};
    control_->usb_call(i, &call);
    // Keeps the bytes transferred, not the length asked for: a 64-byte read that yields 1 byte has
    // length 64 and bytes.size() 1.
    calls.push_back({call.operation, call.length, call.timeout_ms, call.result,
                     std::vector<uint8_t>(call.bytes, call.bytes + call.transferred)});
  }
  return calls;
}

std::vector<UsbCall> Simulator::CallsOf(int32_t operation) const {
  std::vector<UsbCall> calls;
  for (UsbCall& call : UsbCalls()) {
    if (call.operation == operation) calls.push_back(std::move(call));
  }
  return calls;
}

std::vector<Message> Simulator::Messages() const {
  std::vector<Message> messages;
  for (int32_t i = 0; i < control_->message_count(); ++i) {
    OstrelSimMessage m{};
    control_->message(i, &m);
    messages.push_back({m.from_host != 0, m.framing, m.reader, m.checksums_ok != 0,
                        std::vector<uint8_t>(m.bytes, m.bytes + m.length)});
  }
  return messages;
}

std::vector<Message> Simulator::HostMessages() const {
  std::vector<Message> messages;
  for (Message& m : Messages()) {
    if (m.from_host) messages.push_back(std::move(m));
  }
  return messages;
}

std::vector<uint8_t> Simulator::Program(int32_t reader) const {
  std::vector<uint8_t> image(70000);
  image.resize(static_cast<std::size_t>(control_->program(reader, image.data(), static_cast<int32_t>(image.size()))));
  return image;
}

std::vector<uint8_t> Simulator::CardMemory(int32_t reader) const {
  // The call without a buffer only asks for the size; a negative answer gives an empty vector.
  const int32_t size = control_->card_memory(reader, nullptr, 0);
  std::vector<uint8_t> memory(size < 0 ? 0 : static_cast<std::size_t>(size));
  control_->card_memory(reader, memory.data(), static_cast<int32_t>(memory.size()));
  return memory;
}

std::string TestDatfiles() { return OSTREL_TEST_DATFILES; }

void ResetLibrary() {
  setenv("OSTREL_USB_DRIVER", OSTREL_SIM_MODULE, 1);
  setenv("OSTREL_DATFILES", OSTREL_TEST_DATFILES, 1);
  ostrel::OstrelContext& context = ostrel::Context();
  context.link = ostrel::LinkState{};
  context.info.Close();
  // Drops the cached driver, so the next transfer looks at OSTREL_USB_DRIVER again.
  context.usb.Unload();
  g_Status = 0;
  g_SendNr = 0;
  g_IPnumber = 1;
  g_Init = 0;
  g_szCurCardName[0] = '\0';
}

void SimulatedReaderTest::SetUp() {
  // Set through env_ first so the earlier values are on record before ResetLibrary overwrites both
  // variables with plain setenv.
  env_.Set("OSTREL_USB_DRIVER", OSTREL_SIM_MODULE);
  env_.Set("OSTREL_DATFILES", OSTREL_TEST_DATFILES);
  ResetLibrary();
  sim_->reset();
}

void SimulatedReaderTest::Open(uint16_t firmware, int readers) {
  for (int i = 0; i < readers; ++i) sim_.AddReader(static_cast<uint8_t>(i + 1), firmware);
  g_IPnumber = readers;
  // A failed ASSERT returns from Open only; the calling test carries on.
  ASSERT_EQ(ic_init(0, 0), 1);
  sim_->clear_log();
}

uint16_t ReferenceChecksum(const std::vector<uint8_t>& bytes) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const uint32_t high = bytes[i];
    const uint32_t low = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    // Words are big-endian and an odd last byte is padded with 0. For FF FF 00 02 the sum is
    // 0x10001, the carry folds to 0x0002, and the result is 0xFFFD.
    sum += high << 8 | low;
  }
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

bool ReferencePacketValid(const std::vector<uint8_t>& packet) {
  if (packet.size() < 40 || Big16(packet, 2) != packet.size()) return false;
  // Summing data that includes its own correct checksum gives 0.
  if (ReferenceChecksum({packet.begin(), packet.begin() + 20}) != 0) return false;
  const std::size_t tcp_length = packet.size() - 20;
  std::vector<uint8_t> pseudo(packet.begin() + 12, packet.begin() + 20);
  // Completes the TCP pseudo-header after the two addresses: zero, protocol, TCP length. A 47-byte
  // packet adds 0, 6, 0, 27.
  pseudo.insert(pseudo.end(), {0, packet[9], static_cast<uint8_t>(tcp_length >> 8), static_cast<uint8_t>(tcp_length)});
  pseudo.insert(pseudo.end(), packet.begin() + 20, packet.end());
  return ReferenceChecksum(pseudo) == 0;
}

uint16_t Big16(const std::vector<uint8_t>& bytes, std::size_t offset) {
  return static_cast<uint16_t>(bytes.at(offset) << 8 | bytes.at(offset + 1));
}

std::vector<uint8_t> ExpectedProgram(const std::string& card) {
  std::vector<uint8_t> image;
  for (char c : std::string("OSIM")) image.push_back(static_cast<uint8_t>(c));
  image.push_back(static_cast<uint8_t>(card.size()));
  for (char c : card) image.push_back(static_cast<uint8_t>(c));
  unsigned seed = 0;
  for (char c : card) seed += static_cast<unsigned char>(c);
  // For a card named "A" the seed is 65, so the bytes start 455 & 0xFF = 199, then 212.
  for (unsigned i = 0; i < 40; ++i) image.push_back(static_cast<uint8_t>((seed * 7 + i * 13) & 0xFF));
  return image;
}

}  // namespace ostrel_test
