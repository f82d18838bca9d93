// A simulated encoder on a pseudo-terminal, reachable through the library as
// COM1, with helpers to look at what reached the card.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/scoped_env.h"
#include "lockcard/simulator/pty_encoder.h"

namespace keslo::test {

using sim::Block;
using sim::CardType;
using sim::Fault;
using sim::FaultPlan;
using Bytes = std::vector<uint8_t>;

// Starts every test without KESLO_ settings and puts the environment back
// afterwards.
class KesloEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"KESLO_PORT_PATTERN", "KESLO_SCRAMBLE_XOR", "KESLO_SCRAMBLE_ADD", "KESLO_DIVERSIFY_MAP",
                             "KESLO_XORSS_KEY", "KESLO_CHECK_SEED", "KESLO_DLL_VERSION"}) {
      env_.Unset(name);
    }
  }
  // This member sits in the base class, so in EncoderTest it outlives encoder_: the simulator is
  // destroyed before the environment is put back.
  korvan::testing::ScopedEnv env_;
};

class EncoderTest : public KesloEnvironmentTest {
 protected:
  static constexpr int32_t kPort = 1;
  // Six FF key bytes as hex text, the key that opens a freshly inserted simulated card.
  static constexpr const char* kTransport = "FFFFFFFFFFFF";

  // The base SetUp has to run first, because it unsets KESLO_PORT_PATTERN and would wipe the
  // mapping set at the end here. That mapping names COM1 to match kPort, so the two must change
  // together.
  void SetUp() override {
    KesloEnvironmentTest::SetUp();
    encoder_ = std::make_unique<sim::PtyEncoder>();
    ASSERT_TRUE(encoder_->ok());
    env_.Set("KESLO_PORT_PATTERN", "COM1=" + encoder_->SlavePath());
  }

  void InsertCard(CardType type, std::array<uint8_t, 4> uid = {0x00, 0x00, 0x01, 0x00}) {
    encoder_->With([&](sim::EncoderFirmware& f) { f.InsertCard(type, uid); });
  }
  void RemoveCard() {
    encoder_->With([](sim::EncoderFirmware& f) { f.RemoveCard(); });
  }
  void SetFault(FaultPlan plan) {
    encoder_->With([&](sim::EncoderFirmware& f) { f.SetFault(plan); });
  }
  void ClearLogs() {
    encoder_->With([](sim::EncoderFirmware& f) { f.ClearLogs(); });
  }
  // Goes to the card object directly, with no request over the port and no key, so a test can
  // check stored bytes independently of the library's own reading. Insert a card first.
  Block Raw(int block) {
    return encoder_->With([&](sim::EncoderFirmware& f) { return f.card()->Raw(block); });
  }
  void Put(int block, const Block& data) {
    encoder_->With([&](sim::EncoderFirmware& f) { f.card()->Write(block, data); });
  }
  std::vector<int> Written() {
    return encoder_->With([](sim::EncoderFirmware& f) { return f.written_blocks(); });
  }
  Bytes Beeps() {
    return encoder_->With([](sim::EncoderFirmware& f) { return f.beeps(); });
  }
  std::vector<sim::LoggedRequest> Requests() {
    return encoder_->With([](sim::EncoderFirmware& f) { return f.requests(); });
  }
  // Bytes [from, to] of the card data stored in `blocks`, in order.
  Bytes CardBytes(const std::vector<int>& blocks) {
    Bytes out;
    // Blocks are joined in the order given, not by number: {6, 4} puts block 6 in front of block
    // 4.
    for (int b : blocks) {
      const Block raw = Raw(b);
      out.insert(out.end(), raw.begin(), raw.end());
    }
    return out;
  }

  std::unique_ptr<sim::PtyEncoder> encoder_;
};

// Both ends are included, hence the + 1: from 2 to 4 gives three bytes. The index `to` must be
// below b.size(), or the range runs past the end.
inline Bytes Sub(const Bytes& b, std::size_t from, std::size_t to) {
  return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to) + 1);
}

}  // namespace keslo::test
