// SLE4428 and SLE4442: chunked transfers, protection and the PSC.
#include <gtest/gtest.h>

#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class Sle44x8Test : public ChipCardTest {
 protected:
  // Presents the PSC a fresh SLE4442 accepts and drops that call from the log, so expected call
  // lists begin with the test's own transfers.
  void Unlock4442() {
    uint8_t psc[3] = {0xFF, 0xFF, 0xFF};
    ASSERT_EQ(csc_4442(0, 3, psc), 0);
    ClearCalls();
  }
  void Unlock4428() {
    uint8_t psc[2] = {0xFF, 0xFF};
    ASSERT_EQ(csc_4428(0, 2, psc), 0);
    ClearCalls();
  }
};

TEST_F(Sle44x8Test, Sle4428TransfersAndProtectionFlags) {
  OpenWith("SLE4428");
  Unlock4428();
  std::vector<uint8_t> data = Counting(24, 0x30);
  ASSERT_EQ(swr_4428(0, 1000, 21, data.data()), 0);  // up to the counter
  ClearCalls();
  std::vector<uint8_t> back(24);
  ASSERT_EQ(srd_4428(0, 1000, 24, back.data()), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{3, 1000, 1}, {3, 1000, 24}}));  // address bytes 3, 232
  // The read runs to the end of the card, 1000 + 24 = 1024, but the last three bytes start at the
  // counter and were not written, so just the first 21 are compared. One byte more is refused.
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 21),
            std::vector<uint8_t>(data.begin(), data.begin() + 21));
  EXPECT_EQ(srd_4428(0, 1000, 25, back.data()), -1);

  // Write with protection, then read data and flags for 100 card bytes.
  std::vector<uint8_t> guarded = {0xA1, 0xA2};
  ASSERT_EQ(wrwpb_4428(0, 10, 2, guarded.data()), 0);
  ClearCalls();
  // Each card byte comes back as a pair, data then flag, so the buffer needs twice the count.
  std::vector<uint8_t> flagged(200);
  ASSERT_EQ(rdwpb_4428(0, 0, 100, flagged.data()), 0);
  // The probe asks for one pair. The 200 bytes then go in chunks of 128 and 72, and since 128
  // bytes cover 64 card bytes, the second chunk starts at address 64, not 128.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{4, 0, 2}, {4, 0, 128}, {4, 64, 72}}));
  // Card byte n has its data at index 2n and its flag at 2n + 1. Byte 10 is at 20 and 21, and a
  // flag of 0xFF means protected; byte 12 has its flag at 25, still 0x00.
  EXPECT_EQ(flagged[20], 0xA1);
  EXPECT_EQ(flagged[21], 0xFF);
  EXPECT_EQ(flagged[23], 0xFF);
  EXPECT_EQ(flagged[25], 0x00);
  // A protected byte keeps its value.
  std::vector<uint8_t> later = {0x11, 0x22, 0x33};
  // The write returns 0 even though two of its three bytes did not change, so success does not
  // mean that the data was stored.
  ASSERT_EQ(swr_4428(0, 10, 3, later.data()), 0);
  EXPECT_EQ(MemoryAt(10, 3), (std::vector<uint8_t>{0xA1, 0xA2, 0x33}));
  // pwr_4428 protects a byte whose value it confirms.
  std::vector<uint8_t> confirm = {0x33};
  // The value must match what the card holds, which is the 0x33 the previous write left in the
  // unprotected byte 12.
  ASSERT_EQ(pwr_4428(0, 12, 1, confirm.data()), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_PROTECTION)[12], 1);

  // Empty and negative transfers never reach the reader.
  ClearCalls();
  EXPECT_EQ(rdwpb_4428(0, 0, 0, flagged.data()), -1);
  EXPECT_EQ(swr_4428(0, 0, 0, later.data()), -1);
  EXPECT_EQ(srd_4428(0, -1, 2, back.data()), -1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Sle44x8Test, Sle4442WritesProtectsAndKeepsProtectedBytes) {
  OpenWith("SLE4442");
  Unlock4442();
  std::vector<uint8_t> data = Counting(200, 1);
  ASSERT_EQ(swr_4442(0, 50, 200, data.data()), 0);
  // After a one-byte call at the start address, 200 bytes are split into 128 and 72, the second
  // part at 50 + 128 = 178.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 50, 1}, {2, 50, 128}, {2, 178, 72}}));
  EXPECT_EQ(MemoryAt(50, 200), data);
  std::vector<uint8_t> back(200);
  ASSERT_EQ(srd_4442(0, 50, 200, back.data()), 0);
  EXPECT_EQ(back, data);

  std::vector<uint8_t> head = MemoryAt(0, 32);
  ClearCalls();
  ASSERT_EQ(pwr_4442(0, 0, 32, head.data()), 0);
  // Protection is sent in chunks of 16 bytes rather than 128, and the bytes passed are the card's
  // own current contents.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{5, 0, 1}, {5, 0, 16}, {5, 16, 16}}));
  // Filled with ones so that the zeros expected below must come from the card. Four bytes hold 32
  // bits, one for each byte that can be protected, and a clear bit means protected.
  uint8_t protection[4] = {1, 1, 1, 1};
  ASSERT_EQ(prd_4442(0, 4, protection), 0);
  EXPECT_EQ(std::vector<uint8_t>(protection, protection + 4), std::vector<uint8_t>(4, 0));
  std::vector<uint8_t> other(40, 0x5A);
  // The write crosses the end of the protected area: bytes 0 to 31 keep their values while 32 to
  // 39 take the new one.
  ASSERT_EQ(swr_4442(0, 0, 40, other.data()), 0);
  EXPECT_EQ(MemoryAt(0, 32), head);
  EXPECT_EQ(MemoryAt(32, 8), std::vector<uint8_t>(8, 0x5A));

  ClearCalls();
  // 20 + 13 = 33 passes the 32 bytes that can be protected.
  EXPECT_EQ(pwr_4442(0, 20, 13, head.data()), -1);
  EXPECT_EQ(pwr_4442(0, 0, 0, head.data()), -1);  // would protect byte 0 for good
  EXPECT_EQ(prd_4442(0, 3, protection), -1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Sle44x8Test, PscCountersCountDownAndLock) {
  OpenWith("SLE4442");
  uint8_t right[3] = {0xFF, 0xFF, 0xFF};
  uint8_t wrong[3] = {1, 2, 3};
  int16_t counter = -1;
  EXPECT_EQ(csc_4442(0, 3, wrong), -1);
  // 0x06 is binary 110, so two attempts remain after one wrong code.
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_CODE_COUNTER), (std::vector<uint8_t>{0x06}));
  ASSERT_EQ(rsct_4442(0, &counter), 0);
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(csc_4442(0, 3, right), 0);
  uint8_t fresh[3] = {0x12, 0x34, 0x56};
  ASSERT_EQ(wsc_4442(0, 3, fresh), 0);
  uint8_t psc[3] = {};
  ASSERT_EQ(rsc_4442(0, 3, psc), 0);
  EXPECT_EQ(std::vector<uint8_t>(psc, psc + 3), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
  // 0x05 is binary 101 and still counts as 2: on the SLE4442 the set bits are added up wherever
  // they stand.
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x05});
  ASSERT_EQ(rsct_4442(0, &counter), 0);
  EXPECT_EQ(counter, 2);
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x00});
  // The code is the one wsc_4442 stored, so it is the empty counter that makes the card refuse it.
  // The next call fails on its length of 2.
  EXPECT_EQ(csc_4442(0, 3, fresh), -1);  // locked
  EXPECT_EQ(csc_4442(0, 2, fresh), -1);

  Insert("SLE4428");
  uint8_t right28[2] = {0xFF, 0xFF};
  uint8_t wrong28[2] = {0, 0};
  EXPECT_EQ(csc_4428(0, 2, wrong28), -1);
  ASSERT_EQ(rsct_4428(0, &counter), 0);
  EXPECT_EQ(counter, 7);
  EXPECT_EQ(csc_4428(0, 2, right28), 0);
  ASSERT_EQ(rsct_4428(0, &counter), 0);
  EXPECT_EQ(counter, 8);
  uint8_t fresh28[2] = {0x42, 0x43};
  ASSERT_EQ(wsc_4428(0, 2, fresh28), 0);
  uint8_t read28[2] = {};
  ASSERT_EQ(rsc_4428(0, 2, read28), 0);
  EXPECT_EQ(read28[1], 0x43);
  // 0x7F has seven bits set but counts as 0, unlike on the SLE4442: a clear bit 7 means that no
  // attempts are left, and the chip then refuses even the current code.
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x7F});
  ASSERT_EQ(rsct_4428(0, &counter), 0);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(csc_4428(0, 2, fresh28), -1);  // locked
  EXPECT_EQ(chk_4428(0), 0);
}

class CardTypeProbeTest : public ChipCardTest {};

TEST_F(CardTypeProbeTest, ProbeNamesAndSelectsTheInsertedType) {
  OpenWith("SLE4442");
  EXPECT_EQ(get_cardtype(0), 1);
  EXPECT_STREQ(g_szCurCardName, "SLE4442");
  EXPECT_EQ(Downloads(), 1);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{9, 0, 1}}));

  Insert("AT45DB161");
  EXPECT_EQ(get_cardtype(0), 3);
  EXPECT_STREQ(g_szCurCardName, "AT45DB161");
  EXPECT_EQ(Downloads(), 2);
  // The change of type costs one program download. Probing the same card again must find the
  // program in place and leave the total at 2.
  EXPECT_EQ(ExpectedProgramLoaded("AT45DB161"), true);
  EXPECT_EQ(get_cardtype(0), 3);
  EXPECT_EQ(Downloads(), 2);
}

TEST_F(CardTypeProbeTest, OtherTypesAndNoCardAnswerZero) {
  OpenWith("AT24C02");
  uint8_t data[4] = {};
  // A successful read makes the AT24C02 the current card, so the checks below can show that an
  // unrecognised type leaves the selected name alone and sends no chip call.
  ASSERT_EQ(srd_24c02(0, 0, 4, data), 0);
  ClearCalls();
  EXPECT_EQ(get_cardtype(0), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_STREQ(g_szCurCardName, "AT24C02");

  Insert("SLE4442");
  // Selecting the name by hand leaves the missing card as the one reason for the answer 0.
  gen_SetCurCardName("SLE4442");
  sim_->remove_card(0);
  EXPECT_EQ(get_cardtype(0), 0);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace ostrel::testing
