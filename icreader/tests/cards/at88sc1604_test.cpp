// AT88SC1604 and AT88SC1604B: zone maps, codes, erase keys and counters.
#include <gtest/gtest.h>

#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class At88sc1604Test : public ChipCardTest {};

uint8_t kFactory[2] = {0x16, 0x04};

TEST_F(At88sc1604Test, ZoneTransfersFollowEachCardsMap) {
  OpenWith("AT88SC1604");
  ASSERT_EQ(csc_1604(0, 1, 2, kFactory), 0);
  std::vector<uint8_t> data = Counting(195, 2);
  ASSERT_EQ(swr_1604(0, 1, 1000, 195, data.data()), 0);
  EXPECT_EQ(MemoryAt(1027, 195), data);
  ClearCalls();
  std::vector<uint8_t> back(195);
  ASSERT_EQ(srd_1604(0, 1, 1000, 195, back.data()), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 1027, 1}, {2, 1027, 128}, {2, 1155, 67}}));
  EXPECT_EQ(back, data);
  EXPECT_EQ(srd_1604b(0, 1, 1000, 195, back.data()), -1);  // zone 1 of the 1604B ends at 512

  std::vector<uint8_t> zone4(259);
  EXPECT_EQ(srd_1604(0, 4, 0, 258, zone4.data()), 0);
  EXPECT_EQ(srd_1604(0, 4, 0, 259, zone4.data()), -1);
  // Empty transfers never reach the reader (the probe would move a byte).
  ClearCalls();
  EXPECT_EQ(swr_1604(0, 1, 0, 0, data.data()), -1);
  EXPECT_EQ(ser_1604(0, 1, 5, 0), -1);
  EXPECT_TRUE(Calls().empty());

  // Erasing needs the zone's erase key.
  EXPECT_EQ(ser_1604(0, 1, 1000, 4), -1);
  ASSERT_EQ(cesc_1604(0, 1, 2, kFactory), 0);
  ClearCalls();
  ASSERT_EQ(ser_1604(0, 1, 1000, 4), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{4, 1027, 1}, {4, 1027, 4}}));
  EXPECT_EQ(MemoryAt(1027, 4), std::vector<uint8_t>(4, 0xFF));
}

TEST_F(At88sc1604Test, CodesKeysAndCounters) {
  OpenWith("AT88SC1604");
  uint8_t wrong[2] = {0, 0};
  int16_t counter = -1;
  EXPECT_EQ(csc_1604(0, 1, 2, wrong), -1);
  ASSERT_EQ(rsct_1604(0, 1, &counter), 0);
  EXPECT_EQ(counter, 7);
  EXPECT_EQ(csc_1604(0, 1, 2, kFactory), 0);
  ASSERT_EQ(rsct_1604(0, 1, &counter), 0);
  EXPECT_EQ(counter, 8);
  uint8_t fresh[2] = {0xAB, 0xCD};
  ASSERT_EQ(wesc_1604(0, 1, 2, fresh), 0);
  uint8_t key[2] = {};
  ASSERT_EQ(resc_1604(0, 1, 2, key), 0);
  EXPECT_EQ(key[0], 0xAB);
  ASSERT_EQ(wsc_1604(0, 1, 2, fresh), 0);
  uint8_t code[2] = {};
  ASSERT_EQ(rsc_1604(0, 1, 2, code), 0);
  EXPECT_EQ(code[1], 0xCD);

  struct Case {
    uint8_t stored;
    int16_t result;
    int16_t count;
  } cases[] = {{0x3F, 0, 6}, {0x0B, -1, 99}, {0x00, 0, 0}, {0xFF, 0, 8}};
  for (const Case& c : cases) {
    SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {c.stored}, 0);
    counter = 99;
    EXPECT_EQ(rsct_1604(0, 0, &counter), c.result) << int(c.stored);
    EXPECT_EQ(counter, c.count) << int(c.stored);
  }
  SetValue(OSTREL_SIM_CHIP_ERASE_COUNTER, {0x07}, 2);
  ASSERT_EQ(resct_1604(0, 2, &counter), 0);
  EXPECT_EQ(counter, 3);

  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x00}, 1);
  EXPECT_EQ(csc_1604(0, 1, 2, fresh), -1);  // locked: even the right code is refused

  ClearCalls();
  EXPECT_EQ(rsct_1604(0, 2, &counter), -1);  // the 1604 cannot read this counter
  EXPECT_EQ(cesc_1604(0, 0, 2, kFactory), -1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(cesc_1604(0, 3, 2, kFactory), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{5, 49, 2}}));

  Insert("AT88SC1604B");
  ASSERT_EQ(rsct_1604b(0, 2, &counter), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 541, 1}}));
  EXPECT_EQ(counter, 8);
}

TEST_F(At88sc1604Test, ProtectionClearingAndFuses) {
  OpenWith("AT88SC1604");
  g_szCurCardName[0] = '\0';
  EXPECT_EQ(clrrd_1604(0, 3), -1);
  EXPECT_STREQ(g_szCurCardName, "");
  EXPECT_EQ(clrrd_1604(0, 1), -1);  // the card program answers 1 before the issuer code
  ASSERT_EQ(csc_1604(0, 0, 2, kFactory), 0);
  EXPECT_EQ(clrrd_1604(0, 1), 0);
  EXPECT_EQ(clrpr_1604(0, 2), 0);
  sim_->set_fault(0, OSTREL_SIM_FAULT_STATUS, 1, 0x40);
  EXPECT_EQ(clrpr_1604(0, 2), -1);

  ASSERT_EQ(fakefus_1604(0, 1), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_FUSE), (std::vector<uint8_t>{1}));
  EXPECT_EQ(fakefus_1604(0, 2), -1);
  uint8_t data[2] = {1, 2};
  EXPECT_EQ(swr_1604(0, 0, 0, 2, data), -1);  // the issuer zone is frozen
  EXPECT_EQ(psnl_1604(0), 0);
  EXPECT_EQ(chk_1604(0), 0);
  EXPECT_EQ(chk_1604b(0), 0);
}

// The reply is preset to the success value: a call that never reached the
// reader (no function block) must not pass for success.
TEST_F(At88sc1604Test, UnsentProtectionClearingIsNoSuccess) {
  EditedInstallation edited("no1604", "[AT88SC1604]\n", "[AT88SC1604 withdrawn]\n");
  OpenWith("AT88SC1604");
  g_Status = 0;
  EXPECT_EQ(clrpr_1604(0, 1), -1);
  EXPECT_EQ(clrrd_1604(0, 2), -1);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace ostrel::testing
