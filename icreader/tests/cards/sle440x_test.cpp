// SLE4404 and SLE4406: the read probe, codes, counters and protection.
#include <gtest/gtest.h>

#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class Sle440xTest : public ChipCardTest {
 protected:
  // Presents the code a fresh SLE4404 accepts, then clears the log so that a test's expected calls
  // start after the presentation. A failed ASSERT leaves just this helper, not the calling test.
  void Unlock4404() {
    uint8_t code[2] = {0xF0, 0xF0};
    ASSERT_EQ(csc_4404(0, 2, code), 0);
    ClearCalls();
  }
};

TEST_F(Sle440xTest, Sle4404ReadsWritesAndErasesBehindTheProbe) {
  OpenWith("SLE4404");
  Unlock4404();
  std::vector<uint8_t> data = {0x12, 0x34, 0x56};
  ASSERT_EQ(swr_4404(0, 20, 3, data.data()), 0);
  // The probe is a one-byte read at the target address, even when the operation is a write.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 20, 1}, {3, 20, 3}}));
  EXPECT_EQ(MemoryAt(20, 3), data);
  ClearCalls();
  uint8_t last = 0;
  // Byte 51 is the last one: one byte from there is allowed, two are refused before the probe.
  ASSERT_EQ(srd_4404(0, 51, 1, &last), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 51, 1}, {2, 51, 1}}));
  ClearCalls();
  EXPECT_EQ(srd_4404(0, 51, 2, data.data()), -1);
  EXPECT_EQ(srd_4404(0, 0, 0, data.data()), -1);
  EXPECT_TRUE(Calls().empty());

  std::vector<uint8_t> zeros(2, 0x00);
  // Programs zeros first so that the erase has bits to restore; otherwise 0xFF afterwards would
  // prove nothing about these two bytes.
  ASSERT_EQ(swr_4404(0, 11, 2, zeros.data()), 0);
  ClearCalls();
  ASSERT_EQ(ser_4404(0, 10, 3), 0);
  // An erase probes address 0, not its own start, and then sends one command per byte with a
  // length of 0.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 0, 1}, {4, 10, 0}, {4, 11, 0}, {4, 12, 0}}));
  EXPECT_EQ(MemoryAt(10, 3), std::vector<uint8_t>(3, 0xFF));
}

TEST_F(Sle440xTest, Sle4404CodesKeysAndCounters) {
  OpenWith("SLE4404");
  uint8_t right[2] = {0xF0, 0xF0};
  uint8_t wrong[2] = {0, 0};
  int16_t counter = -1;
  EXPECT_EQ(csc_4404(0, 2, wrong), -1);
  ASSERT_EQ(rsct_4404(0, &counter), 0);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(csc_4404(0, 2, right), 0);
  ASSERT_EQ(rsct_4404(0, &counter), 0);
  EXPECT_EQ(counter, 4);
  // 0xA3 is 1010 0011: two ones in the upper half give 2, where counting the whole byte would give
  // 4.
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0xA3});
  ASSERT_EQ(rsct_4404(0, &counter), 0);
  EXPECT_EQ(counter, 2);  // bits 7 to 4 only

  uint8_t code[2] = {0x5A, 0xA5};
  ASSERT_EQ(wsc_4404(0, 2, code), 0);
  uint8_t read[4] = {};
  ASSERT_EQ(rsc_4404(0, 2, read), 0);
  EXPECT_EQ(read[0], 0x5A);
  EXPECT_EQ(wsc_4404(0, 3, code), -1);

  uint8_t key[4] = {1, 2, 3, 4};
  ASSERT_EQ(wesc_4404(0, 4, key), 0);
  ASSERT_EQ(resc_4404(0, 4, read), 0);
  EXPECT_EQ(read[3], 4);
  EXPECT_EQ(cesc_4404(0, 4, key), 0);
  ASSERT_EQ(resct_4404(0, &counter), 0);
  // The erase key has a counter of its own, starting at 64; the wrong key below takes one attempt
  // from it.
  EXPECT_EQ(counter, 64);
  key[0] = 9;
  EXPECT_EQ(cesc_4404(0, 4, key), -1);
  ASSERT_EQ(resct_4404(0, &counter), 0);
  EXPECT_EQ(counter, 63);

  // The upper four bits are clear, so no attempts remain although two low bits are still set. The
  // code presented next is the one wsc_4404 stored above.
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x03});
  EXPECT_EQ(csc_4404(0, 2, code), -1);  // locked: even the right code is refused
  EXPECT_EQ(csc_4404(0, 4, code), -1);
}

TEST_F(Sle440xTest, Sle4404ProtectionByteAndFuse) {
  OpenWith("SLE4404");
  // 0xC3 has bits 7 and 6 both set, so each call can be seen to clear just its own: clrpr_4404
  // leaves 0x43 and clrrd_4404 leaves 0x83. The byte is restored between the two.
  SetMemory(14, {0xC3});
  Unlock4404();
  ASSERT_EQ(clrpr_4404(0), 0);
  EXPECT_EQ(Memory()[14], 0x43);
  // After the probe the byte is read and written back, which is how its other bits survive the
  // change.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 14, 1}, {2, 14, 1}, {3, 14, 1}}));
  SetMemory(14, {0xC3});
  Unlock4404();
  ASSERT_EQ(clrrd_4404(0), 0);
  EXPECT_EQ(Memory()[14], 0x83);
  ASSERT_EQ(fakefus_4404(0, 1), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_FUSE), (std::vector<uint8_t>{1}));
  EXPECT_EQ(psnl_4404(0), 0);
  uint8_t byte = 0;
  EXPECT_EQ(swr_4404(0, 2, 1, &byte), -1);  // personalised: bytes 0 to 7 are frozen
  EXPECT_EQ(chk_4404(0), 0);
}

// The level travels as the one command byte: a wider COMMAND in info.inf
// must not read past it.
TEST_F(Sle440xTest, WiderCommandInTheInstallationFailsUnsent) {
  EditedInstallation edited("wide4404", "$01COMMAND:BYTE:=1", "$01COMMAND:BYTE:=2");
  OpenWith("SLE4404");
  // The log below holds no fuse command, so the failure is decided on the host and not by the
  // chip, and the fuse value stays 0.
  EXPECT_EQ(fakefus_4404(0, 1), -1);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 0, 1}}));  // the probe only
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_FUSE), (std::vector<uint8_t>{0}));
}

TEST_F(Sle440xTest, Sle4406TransportCodeAndCounter) {
  OpenWith("SLE4406");
  uint8_t code[3] = {0x0F, 0x0F, 0x0F};
  uint8_t wrong[3] = {1, 1, 1};
  int16_t counter = -1;
  EXPECT_EQ(csc_4406(0, 3, wrong), -1);
  ASSERT_EQ(rsct_4406(0, &counter), 0);
  EXPECT_EQ(counter, 7);
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0xA3});
  // All eight bits count on this chip: 0xA3 gives 4 here, but 2 on the SLE4404.
  ASSERT_EQ(rsct_4406(0, &counter), 0);
  EXPECT_EQ(counter, 4);
  ASSERT_EQ(csc_4406(0, 3, code), 0);
  uint8_t read[3] = {};
  ASSERT_EQ(rsc_4406(0, 3, read), 0);
  EXPECT_EQ(read[2], 0x0F);

  // Writes only clear bits: a code with a bit the old one lacks reads back
  // different, and wsc_4406 says so.
  uint8_t subset[3] = {0x0E, 0x0E, 0x0E};
  // 0x0F & 0x0E is 0x0E, the requested value, so the write succeeds. In the next case 0x0E & 0x1E
  // stays 0x0E, which differs from 0x1E and returns -1 with the stored code unchanged.
  EXPECT_EQ(wsc_4406(0, 3, subset), 0);
  uint8_t superset[3] = {0x1E, 0x0E, 0x0E};
  EXPECT_EQ(wsc_4406(0, 3, superset), -1);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_CODE), (std::vector<uint8_t>{0x0E, 0x0E, 0x0E}));

  ClearCalls();
  EXPECT_EQ(eswc_4406(0, 7), -1);
  EXPECT_EQ(eswc_4406(0, 13), -1);
  // Two bytes from address 12 would pass the end of the card at 13 bytes.
  EXPECT_EQ(srd_4406(0, 12, 2, read), -1);
  EXPECT_TRUE(Calls().empty());
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0xFF});
  SetValue(OSTREL_SIM_CHIP_CODE, {0x00, 0x0E, 0x0E});
  ASSERT_EQ(eswc_4406(0, 10), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{5, 10, 0}}));
  // One command, with no probe ahead of it, leaves byte 9 with bit 0 clear and the addressed byte
  // 10 filled with ones.
  EXPECT_EQ(MemoryAt(9, 2), (std::vector<uint8_t>{0xFE, 0xFF}));
  EXPECT_EQ(psnl_4406(0), 0);
  EXPECT_EQ(chk_4406(0), 0);
}

// A counter read that never got an answer counts zero bits, not whatever the
// buffer held; the export still says it failed.
TEST_F(Sle440xTest, FailedCounterReadCountsNothing) {
  OpenWith("SLE4406");
  uint8_t data[1] = {};
  // A read that works comes first, so the failure below is due to the injected fault and not to
  // opening the reader or selecting the card.
  ASSERT_EQ(srd_4406(0, 0, 1, data), 0);
  sim_->set_fault(0, OSTREL_SIM_FAULT_NO_REPLY, 3, 0);
  // 77 is more than an eight-bit counter can yield, so the 0 below must have been stored by the
  // failing call.
  int16_t counter = 77;
  EXPECT_EQ(rsct_4406(0, &counter), -1);
  EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace ostrel::testing
