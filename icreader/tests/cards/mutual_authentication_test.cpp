// The secure memories' mutual authentication, against the simulator's own
// implementation of the cipher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class MutualAuthenticationTest : public ChipCardTest {};

// A plain TEST without the fixture: the cipher functions work on the library's own registers and
// need no reader.
TEST(SecureCipherTest, SameInputsGiveSameResultsAndTheStateIsConsumed) {
  const uint8_t ci[8] = {0xFF, 1, 2, 3, 4, 5, 6, 7};
  const uint8_t gc[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  const uint8_t q[8] = {9, 8, 7, 6, 5, 4, 3, 2};
  uint8_t answer1[8], card1[8], answer2[8], card2[8], answer3[8], card3[8];
  SetInit(ci, gc, q);
  Authenticate(answer1, card1);
  SetInit(ci, gc, q);
  Authenticate(answer2, card2);
  EXPECT_EQ(std::vector<uint8_t>(answer1, answer1 + 8), std::vector<uint8_t>(answer2, answer2 + 8));
  EXPECT_EQ(std::vector<uint8_t>(card1, card1 + 8), std::vector<uint8_t>(card2, card2 + 8));
  // The two outputs must differ from each other as well, or a cipher that filled both with the
  // same bytes would pass.
  EXPECT_NE(std::vector<uint8_t>(answer1, answer1 + 8), std::vector<uint8_t>(card1, card1 + 8));
  Authenticate(answer3, card3);  // without SetInit: the registers ran on
  EXPECT_NE(std::vector<uint8_t>(answer3, answer3 + 8), std::vector<uint8_t>(answer1, answer1 + 8));
  EXPECT_NE(std::vector<uint8_t>(card3, card3 + 8), std::vector<uint8_t>(card1, card1 + 8));
}

// Pairs a card with its export, so that both secure memories go through the same steps.
struct Chip {
  const char* card;
  int16_t (*auth)(int32_t, const uint8_t*);
};

const Chip kChips[] = {{"AT88SC153", auth_153}, {"AT88SC1608", auth_1608}};

const std::vector<uint8_t> kSeed = {0x3A, 0x51, 0x07, 0xC2, 0x9E, 0x44, 0x18, 0x6B};

TEST_F(MutualAuthenticationTest, RightSeedRenewsTheCryptogram) {
  for (const Chip& chip : kChips) {
    SCOPED_TRACE(chip.card);
    SetUp();
    OpenWith(chip.card);
    // Comes after OpenWith, since inserting a card would put the factory values back. The card and
    // the host then share the seed.
    SetValue(OSTREL_SIM_CHIP_GC, kSeed);
    const std::vector<uint8_t> before = Value(OSTREL_SIM_CHIP_CI);
    ASSERT_EQ(chip.auth(0, kSeed.data()), 0);
    EXPECT_NE(Value(OSTREL_SIM_CHIP_CI), before);
    // The attempt counter is at its full value, 0xFF, after a successful exchange.
    EXPECT_EQ(Value(OSTREL_SIM_CHIP_AUTH_COUNTER), (std::vector<uint8_t>{0xFF}));
    // Each exchange draws a new Q: the renewed cryptogram changes again.
    const std::vector<uint8_t> renewed = Value(OSTREL_SIM_CHIP_CI);
    ASSERT_EQ(chip.auth(0, kSeed.data()), 0);
    EXPECT_NE(Value(OSTREL_SIM_CHIP_CI), renewed);
  }
}

TEST_F(MutualAuthenticationTest, WrongSeedCountsAnAttempt) {
  for (const Chip& chip : kChips) {
    SCOPED_TRACE(chip.card);
    SetUp();
    OpenWith(chip.card);
    SetValue(OSTREL_SIM_CHIP_GC, kSeed);
    std::vector<uint8_t> wrong = kSeed;
    // Flips the lowest bit of the last byte, 0x6B to 0x6A: a single wrong bit in the seed has to
    // be enough.
    wrong[7] ^= 1;
    EXPECT_EQ(chip.auth(0, wrong.data()), -1);
    // One failed attempt clears the lowest bit. The right seed is still accepted at 0xFE, but no
    // longer at 0x00.
    EXPECT_EQ(Value(OSTREL_SIM_CHIP_AUTH_COUNTER), (std::vector<uint8_t>{0xFE}));
    EXPECT_EQ(chip.auth(0, kSeed.data()), 0);
    SetValue(OSTREL_SIM_CHIP_AUTH_COUNTER, {0x00});
    EXPECT_EQ(chip.auth(0, kSeed.data()), -1);  // locked
  }
}

TEST_F(MutualAuthenticationTest, MatchingCryptogramWithALoweredCounterFails) {
  for (const Chip& chip : kChips) {
    SCOPED_TRACE(chip.card);
    SetUp();
    OpenWith(chip.card);
    SetValue(OSTREL_SIM_CHIP_GC, kSeed);
    const std::vector<uint8_t> before = Value(OSTREL_SIM_CHIP_CI);
    // Makes the counter come back as 0xFE although the seed is right. The cryptogram still changes
    // on the card, so the -1 shows that a match alone does not count as success: the counter has
    // to be full too.
    sim_->set_fault(0, OSTREL_SIM_FAULT_AUTH_COUNTER, 1, 0xFE);
    EXPECT_EQ(chip.auth(0, kSeed.data()), -1);
    EXPECT_NE(Value(OSTREL_SIM_CHIP_CI), before);  // the card did accept the answer
  }
}

// A failed read must not leave the cipher or the comparison working on bytes
// that never came back; the exports answer -1 without sending a message.
TEST_F(MutualAuthenticationTest, FailedReadSendsNoMessage) {
  for (const Chip& chip : kChips) {
    SCOPED_TRACE(chip.card);
    SetUp();
    OpenWith(chip.card);
    uint8_t byte = 0;
    // One read that works comes before the fault is set, so the missing replies hit the requests
    // of the authentication itself. The comparison with std::string compares the text; two plain
    // pointers would compare addresses.
    ASSERT_EQ(chip.card == std::string("AT88SC153") ? rdcr_153(0, &byte) : rfuse_1608(0, &byte), 0);
    ClearCalls();
    sim_->set_fault(0, OSTREL_SIM_FAULT_NO_REPLY, 3, 0);
    EXPECT_EQ(chip.auth(0, kSeed.data()), -1);
    // ID 11 is the function that carries the authentication message. Reads may well be in the log,
    // so it is searched for that ID and not expected to be empty.
    for (const ChipCall& call : Calls()) EXPECT_NE(call.function_id, 11);
  }
}

}  // namespace
}  // namespace ostrel::testing
