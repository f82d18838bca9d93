/*
 * Sets up a simulated reader with a CPU card in it and turns the logged host messages back into
 * the commands the host sent. SetUp loads the simulator module and checks its ABI version before a
 * test uses the card functions. OpenCard then brings the reader and card to a ready state and
 * clears the log, so PipeOps and Apdus see just what the test itself causes.
 */
#include "icreader/tests/cpucard_harness.h"

#include <string>

#include "icreader/include/ostrel.h"

namespace ostrel_test {

void CpuCardTest::SetUp() {
  // The base set-up runs first because OpenCard relies on the sim_ it provides.
  SimulatedReaderTest::SetUp();
  std::string error;
  module_ = korvan::module::Module::Open(OSTREL_SIM_MODULE, &error);
  ASSERT_TRUE(module_) << error;
  card_ = static_cast<const OstrelSimCpuCard*>(module_->Symbol(OSTREL_SIM_CPUCARD_SYMBOL));
  ASSERT_NE(card_, nullptr);
  ASSERT_EQ(card_->abi_version, OSTREL_SIM_CPUCARD_ABI);
}

void CpuCardTest::OpenCard() {
  const uint8_t id[6] = {'C', 'P', 'U', 0, 0, 1};
  const int32_t reader = sim_->add_reader(id, 0x300);
  // The card goes in before ic_init and Init_CPUCard, which need a reader with a card to talk to.
  card_->insert(reader);
  ASSERT_EQ(ic_init(0, 0), 1);
  ASSERT_EQ(Init_CPUCard(), 0);
  sim_->clear_log();
}

std::vector<PipeOp> CpuCardTest::PipeOps() const {
  std::vector<PipeOp> ops;
  for (const Message& m : sim_.HostMessages()) {
    // 40 bytes of IP and TCP headers plus the 6-byte frame header make 46; shorter messages carry
    // no frame to decode.
    if (m.bytes.size() < 46) continue;
    const Bytes frame(m.bytes.begin() + 40, m.bytes.end());
    // Card-program command 'P', function 0x01 (read) or 0x02 (write).
    if (frame[1] != 0x50 || frame.size() < 10 || frame[6] != 1) continue;
    // The length is big-endian: bytes 0x01 0x04 give 260.
    const std::size_t length = static_cast<std::size_t>(frame[8] << 8 | frame[9]);
    if (frame[2] == 0x02) {
      ops.push_back({true, frame[7], Bytes(frame.begin() + 10, frame.end()), length});
    } else if (frame[2] == 0x01) {
      ops.push_back({false, frame[7], {}, length});
    }
  }
  return ops;
}

std::vector<Bytes> CpuCardTest::Apdus() const {
  std::vector<Bytes> apdus;
  for (const PipeOp& op : PipeOps()) {
    // Sub-commands 0 and 16 also write to the pipe but do not carry an APDU.
    if (op.write && op.command != 0 && op.command != 16) apdus.push_back(op.bytes);
  }
  return apdus;
}

Bytes Sw(const uint8_t* sw) { return Bytes(sw, sw + 2); }

}  // namespace ostrel_test
