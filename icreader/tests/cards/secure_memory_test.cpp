// AT88SC153 and AT88SC1608: zones, configuration fields, codes and bits.
#include <gtest/gtest.h>

#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class SecureMemoryTest : public ChipCardTest {};

// Packs the two address bytes of a call into the single number a ChipCall records, first byte
// high: Pair(7, 255) is 0x07FF, or 2047.
int64_t Pair(int64_t first, int64_t second) { return first << 8 | second; }

// The code a freshly inserted AT88SC153 accepts for both the read and the write side of set 0.
uint8_t kFactoryCode[3] = {0xDD, 0x42, 0x97};

TEST_F(SecureMemoryTest, ZonesAndConfigurationOfTheAt88sc153) {
  OpenWith("AT88SC153");
  std::vector<uint8_t> data = Counting(5, 0x61);
  ASSERT_EQ(swr_153(0, 2, 10, 5, data.data()), 0);
  // Zones are 64 bytes apart in the chip's memory, so zone 2, offset 10 lands at 2 * 64 + 10 =
  // 138.
  EXPECT_EQ(MemoryAt(138, 5), data);
  ClearCalls();
  std::vector<uint8_t> back(5);
  ASSERT_EQ(srd_153(0, 2, 10, 5, back.data()), 0);
  // A one-byte read at the start address goes out ahead of the real transfer, so a successful read
  // shows up as two calls.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 138, 1}, {2, 138, 5}}));
  EXPECT_EQ(back, data);
  ClearCalls();
  uint8_t byte = 0;
  ASSERT_EQ(rcfg_153(0, 63, 1, &byte), 0);
  // The configuration area follows the three zones at 192, so its offset 63 is address 192 + 63 =
  // 255. The probe and the one-byte read look the same here.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 255, 1}, {2, 255, 1}}));

  ClearCalls();
  // Each refusal has its own cause: zone 3 would start at 192, inside the configuration area; 60 +
  // 5 runs past 64 bytes; a length of 0 is not a transfer; and the identity field takes exactly 7
  // bytes. The empty call log shows that the arguments are rejected before the probe.
  EXPECT_EQ(srd_153(0, 3, 0, 1, back.data()), -1);
  EXPECT_EQ(rcfg_153(0, 60, 5, back.data()), -1);
  EXPECT_EQ(srd_153(0, 0, 0, 0, back.data()), -1);
  EXPECT_EQ(wrNc_153(0, 6, back.data()), -1);
  EXPECT_TRUE(Calls().empty());

  std::vector<uint8_t> nc = Counting(7, 0x10);
  ASSERT_EQ(wrNc_153(0, 7, nc.data()), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_IDENTITY), nc);
  std::vector<uint8_t> gc = Counting(8, 0x20);
  ASSERT_EQ(wrGc_153(0, 8, gc.data()), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_GC), gc);
  std::vector<uint8_t> ci = Counting(7, 0x30);
  ASSERT_EQ(wrCi_153(0, 7, ci.data()), 0);
  std::vector<uint8_t> ci_back(7);
  ASSERT_EQ(rdCi_153(0, 7, ci_back.data()), 0);
  EXPECT_EQ(ci_back, ci);
  uint8_t fuse = 0;
  ASSERT_EQ(rfuse_153(0, &fuse), 0);
  // The three low bits are set on a fresh card, and psnl_153 brings them all to 0. Reading before
  // and after shows that the change comes from that call.
  EXPECT_EQ(fuse, 0x07);
  ASSERT_EQ(psnl_153(0), 0);
  ASSERT_EQ(rfuse_153(0, &fuse), 0);
  EXPECT_EQ(fuse, 0x00);
  EXPECT_EQ(wrGc_153(0, 8, gc.data()), -1);  // personalised: the configuration is frozen
  EXPECT_EQ(chk_153(0), 0);
}

TEST_F(SecureMemoryTest, ZonesAndConfigurationOfTheAt88sc1608) {
  OpenWith("AT88SC1608");
  uint8_t byte = 0x5C;
  ASSERT_EQ(swr_1608(0, 7, 255, 1, &byte), 0);
  // Zones are 256 bytes here, so zone 7, offset 255 is byte 2047. Reading two bytes from there
  // would reach offset 257 and is refused below.
  EXPECT_EQ(Memory()[7 * 256 + 255], 0x5C);
  ClearCalls();
  uint8_t back[2] = {};
  ASSERT_EQ(srd_1608(0, 7, 255, 1, back), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, Pair(7, 255), 1}, {2, Pair(7, 255), 1}}));
  EXPECT_EQ(back[0], 0x5C);
  EXPECT_EQ(srd_1608(0, 7, 255, 2, back), -1);

  std::vector<uint8_t> nc(7);
  ClearCalls();
  ASSERT_EQ(rdNc_1608(0, 99, nc.data()), 0);  // the length is not looked at
  // Seven bytes are requested from configuration address 33 although the caller passed 99, so the
  // buffer must hold 7 whatever length is given. The matching write does check its length and
  // refuses 6.
  EXPECT_EQ(Calls().back(), (ChipCall{9, Pair(0, 33), 7}));
  EXPECT_EQ(wrNc_1608(0, 6, nc.data()), -1);
  std::vector<uint8_t> ci = Counting(8, 0x70);
  ASSERT_EQ(wrCi_1608(0, 8, ci.data()), 0);
  // Configuration writes carry 8 in the first address byte, where the configuration reads in this
  // test carry 0. The second byte is the field's address in both.
  EXPECT_EQ(Calls().back(), (ChipCall{12, Pair(8, 40), 8}));
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_CI), ci);
  uint8_t fuse = 0;
  ClearCalls();
  ASSERT_EQ(rfuse_1608(0, &fuse), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{9, Pair(0, 128), 1}, {9, Pair(0, 128), 1}}));
  EXPECT_EQ(fuse, 0x07);
  std::vector<uint8_t> registers(8);
  ASSERT_EQ(rar_1608(0, registers.data()), 0);
  EXPECT_EQ(registers, std::vector<uint8_t>(8, 0xFF));
  EXPECT_EQ(chk_1608(0), 0);
}

TEST_F(SecureMemoryTest, PasswordSetsAndTheirCounters) {
  OpenWith("AT88SC1608");
  int16_t counter = -1;
  // 0xF8 is 11111000 and counts as 5, while 0x7F below has seven bits set and counts as 0. The
  // count is therefore a run of ones from bit 7 that ends at the first clear bit, not a total of
  // set bits.
  SetValue(OSTREL_SIM_CHIP_READ_COUNTER, {0xF8}, 3);
  ClearCalls();
  ASSERT_EQ(rrsct_1608(0, 3, &counter), 0);
  // The password sets take 8 bytes each from address 64. The read counter sits at offset 4, so set
  // 3 gives 64 + 3 * 8 + 4 = 92. For set 1 below, the write code is at 64 + 8 + 1 = 73 and the
  // read code at 64 + 8 + 5 = 77.
  EXPECT_EQ(Calls().back(), (ChipCall{9, Pair(0, 92), 1}));
  EXPECT_EQ(counter, 5);
  SetValue(OSTREL_SIM_CHIP_READ_COUNTER, {0x7F}, 3);
  ASSERT_EQ(rrsct_1608(0, 3, &counter), 0);
  EXPECT_EQ(counter, 0);

  // wrsc_1608 changes the read code (what rrsc_1608 reads), wwsc_1608 the
  // write code.
  uint8_t read_code[3] = {1, 2, 3};
  uint8_t write_code[3] = {4, 5, 6};
  ClearCalls();
  ASSERT_EQ(wrsc_1608(0, 1, 3, read_code), 0);
  EXPECT_EQ(Calls().back(), (ChipCall{12, Pair(8, 77), 3}));
  ASSERT_EQ(wwsc_1608(0, 1, 3, write_code), 0);
  EXPECT_EQ(Calls().back(), (ChipCall{12, Pair(8, 73), 3}));
  uint8_t code[3] = {};
  ASSERT_EQ(rrsc_1608(0, 1, 3, code), 0);
  EXPECT_EQ(code[0], 1);
  ASSERT_EQ(rwsc_1608(0, 1, 3, code), 0);
  EXPECT_EQ(code[0], 4);
  EXPECT_EQ(wrsc_1608(0, 8, 3, read_code), -1);

  // Presentation: right, wrong (one attempt less), and locked.
  EXPECT_EQ(crsc_1608(0, 1, 3, read_code), 0);
  // Presenting the read code as the write code must fail, which proves that the two are held
  // apart. It costs one of eight attempts, and the right code then restores the count to 8.
  EXPECT_EQ(cwsc_1608(0, 1, 3, read_code), -1);
  ASSERT_EQ(rwsct_1608(0, 1, &counter), 0);
  EXPECT_EQ(counter, 7);
  EXPECT_EQ(cwsc_1608(0, 1, 3, write_code), 0);
  ASSERT_EQ(rwsct_1608(0, 1, &counter), 0);
  EXPECT_EQ(counter, 8);
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x00}, 1);
  EXPECT_EQ(cwsc_1608(0, 1, 3, write_code), -1);

  Insert("AT88SC153");
  EXPECT_EQ(crsc_153(0, 0, 3, kFactoryCode), 0);
  EXPECT_EQ(cwsc_153(0, 1, 3, read_code), -1);
  ASSERT_EQ(rwsct_153(0, 1, &counter), 0);
  EXPECT_EQ(counter, 7);
  EXPECT_EQ(wrsc_153(0, 0, 3, read_code), -1);  // the write code of set 0 is not presented yet
  ASSERT_EQ(cwsc_153(0, 0, 3, kFactoryCode), 0);
  ASSERT_EQ(wrsc_153(0, 0, 3, read_code), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_READ_CODE, 0), (std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(rrsc_153(0, 0, 3, code), 0);
  EXPECT_EQ(code[2], 3);
  ASSERT_EQ(rrsct_153(0, 0, &counter), 0);
  EXPECT_EQ(counter, 8);
  // This chip has sets 0 and 1, so set 2 is refused, as is a code of 2 bytes instead of 3 on the
  // next line.
  EXPECT_EQ(rrsct_153(0, 2, &counter), -1);
  EXPECT_EQ(crsc_153(0, 0, 2, kFactoryCode), -1);
}

TEST_F(SecureMemoryTest, AccessRegisterAndConfigurationBits) {
  OpenWith("AT88SC1608");
  SetValue(OSTREL_SIM_CHIP_ACCESS, {0x00}, 2);
  ClearCalls();
  ASSERT_EQ(pswto_1608(0, 2, 5), 0);
  // The value is written one bit per call into bits 2 to 4, low bit first, with the register and
  // bit number as the address. A zero bit gets its call too: 5 is 101, and 5 << 2 gives 0x14.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{6, Pair(2, 2), 1}, {6, Pair(2, 3), 1}, {6, Pair(2, 4), 1}}));
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_ACCESS, 2), (std::vector<uint8_t>{0x14}));
  ASSERT_EQ(wronly_1608(0, 2, 1), 0);
  ASSERT_EQ(enwrpsw_1608(0, 2, 1), 0);
  // The two flag calls add 0x80 and 0x01 to the 0x14 already there, so setting a flag must leave
  // the password number alone.
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_ACCESS, 2), (std::vector<uint8_t>{0x95}));
  ClearCalls();
  // Three bits hold 0 to 7, so password set 8 does not fit; register 8 does not exist; and a flag
  // must be 0 or 1. None of the three reaches the chip.
  EXPECT_EQ(pswto_1608(0, 2, 8), -1);
  EXPECT_EQ(wronly_1608(0, 8, 1), -1);
  EXPECT_EQ(wrATE_1608(0, 1, 2), -1);
  EXPECT_TRUE(Calls().empty());

  Insert("AT88SC153");
  SetValue(OSTREL_SIM_CHIP_ACCESS, {0x00}, 1);
  ASSERT_EQ(enlock_153(0, 1, 1), 0);
  ASSERT_EQ(wrAOW_153(0, 1, 1), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_ACCESS, 1), (std::vector<uint8_t>{0x14}));
  std::vector<uint8_t> registers(3);
  ASSERT_EQ(rar_153(0, registers.data()), 0);
  EXPECT_EQ(registers[1], 0x14);

  // The number of password sets is checked before anything else.
  g_szCurCardName[0] = '\0';
  ClearCalls();
  EXPECT_EQ(setpswnums_153(0, 6), -1);
  EXPECT_STREQ(g_szCurCardName, "");
  EXPECT_TRUE(sim_.HostMessages().empty());
  // Clears the register at configuration offset 24, so that the values read back below are made up
  // just of the bits set here.
  SetMemory(192 + 24, {0x00});
  ASSERT_EQ(setpswnums_153(0, 4), 0);
  EXPECT_EQ(Calls().back(), (ChipCall{7, 4, 1}));
  ASSERT_EQ(setsupmag_153(0, 1), 0);
  uint8_t dcr = 0;
  ASSERT_EQ(rdcr_153(0, &dcr), 0);
  // Choosing 4 sets turned on bit 4, the address of the call above, and setsupmag_153 added 0x80.
  EXPECT_EQ(dcr, 0x90);
  ASSERT_EQ(setpswnums_153(0, 8), 0);
  ASSERT_EQ(setupUAT_153(0, 1), 0);
  ASSERT_EQ(setupUCR_153(0, 1), 0);
  ASSERT_EQ(rdcr_153(0, &dcr), 0);
  // Choosing 8 sets clears bit 4 again and leaves 0x80 in place; the two calls after it contribute
  // 0x60.
  EXPECT_EQ(dcr, 0xE0);
  EXPECT_EQ(setupUAT_153(0, 2), -1);
}

}  // namespace
}  // namespace ostrel::testing
