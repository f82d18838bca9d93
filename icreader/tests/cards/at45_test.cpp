// AT45 DataFlash cards: page runs by firmware, erase blocks, split transfers.
#include <gtest/gtest.h>

#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class At45Test : public ChipCardTest {};

// Puts the page number above bit 16 and the byte offset in the low 16 bits, so page 7, byte 200
// becomes 0x700C8. The offset has to stay below 65536, or it would run into the page number.
int64_t PageByte(int64_t page, int64_t byte) { return page << 16 | byte; }
// Shifts the page address up by 8 bits and puts the group size in the low byte: page 10, byte 0,
// size 3 gives 0xA000003. The size counts half pages of 132 bytes, which is why size 3 goes with
// 396 bytes and size 7 with 924.
int64_t Group(int64_t page, int64_t byte, int64_t size) { return PageByte(page, byte) << 8 | size; }

// Seven pages are 14 half pages. Firmware 0x200 takes them as four groups of 3, so groups also
// begin at byte 132, and the last 2 halves go out as an ordinary one-page write with ID 3.
// Firmware 0x310 takes two groups of 7 with nothing left over.
TEST_F(At45Test, PageRunsGoInGroupsTheFirmwareAllows) {
  struct Case {
    uint16_t firmware;
    std::vector<ChipCall> calls;  // of the write; the read repeats them with ID 6 / 2
  } cases[] = {
      {0x200,
       {{7, Group(10, 0, 3), 396},
        {7, Group(11, 132, 3), 396},
        {7, Group(13, 0, 3), 396},
        {7, Group(14, 132, 3), 396},
        {3, PageByte(16, 0), 264}}},
      {0x310, {{7, Group(10, 0, 7), 924}, {7, Group(13, 132, 7), 924}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firmware);
    SetUp();
    OpenWith("AT45D041", c.firmware);
    // The values wrap at 256 while a page has 264 bytes, so each page begins 8 higher than the one
    // before (3, 11, 19 and so on) and swapped pages would show.
    std::vector<uint8_t> pages = Counting(7 * 264, 3);
    ASSERT_EQ(swrp_45d041(0, 10, 7, pages.data()), 0);
    EXPECT_EQ(Calls(), c.calls);
    const std::vector<uint8_t> memory = Memory();
    // Card memory is a plain run of 264-byte pages without the gaps of the request address: pages
    // 10 to 16 are bytes 2640 to 4487.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 10 * 264, memory.begin() + 17 * 264), pages);
    std::vector<uint8_t> back(7 * 264);
    ClearCalls();
    ASSERT_EQ(srdp_45d041(0, 10, 7, back.data()), 0);
    EXPECT_EQ(back, pages);
    ASSERT_EQ(Calls().size(), c.calls.size());
    EXPECT_EQ(Calls().front().function_id, 6);
  }
}

TEST_F(At45Test, UnknownFirmwareServesOnlyTheSimpleTransfers) {
  OpenWith("AT45D041", 0x250);
  std::vector<uint8_t> buffer(528);
  EXPECT_EQ(srdp_45d041(0, 0, 1, buffer.data()), -1);
  EXPECT_EQ(srd_45d041(0, 0, 0, 16, buffer.data()), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 0, 16}}));
  // Insert empties the log, so the check below sees what the AT45DB161 read alone caused.
  Insert("AT45DB161");
  EXPECT_EQ(srd_45db161(0, 0, 0, 16, buffer.data()), -1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(At45Test, RangesOfRunsAndPages) {
  OpenWith("AT45D041");
  std::vector<uint8_t> buffer(2 * 264);
  EXPECT_EQ(srdp_45d041(0, 2047, 1, buffer.data()), 0);
  // A run of one page goes out as a plain read with ID 2, not as a group. Page 2047 is the last
  // one, so the same start with a count of 2 is refused below.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, PageByte(2047, 0), 264}}));
  ClearCalls();
  // Beyond the chip, and negative pages, offsets, lengths and counts.
  EXPECT_EQ(srdp_45d041(0, 2047, 2, buffer.data()), -1);
  EXPECT_EQ(srdp_45d041(0, 5, -1, buffer.data()), -1);
  // 200 + 65 = 265, one byte past the end of a 264-byte page.
  EXPECT_EQ(srd_45d041(0, 1, 200, 65, buffer.data()), -1);
  EXPECT_EQ(srd_45d041(0, -1, 0, 4, buffer.data()), -1);
  EXPECT_EQ(srd_45d041(0, 1, -2, 4, buffer.data()), -1);
  EXPECT_EQ(srd_45d041(0, 1, 0, -4, buffer.data()), -1);
  EXPECT_EQ(ser_45d041(0, 1, -1), -1);
  EXPECT_EQ(ser_45d041(0, -1, 2), -1);
  EXPECT_EQ(srd_45db161(0, 4096, 0, 1, buffer.data()), -1);
  EXPECT_EQ(swr_45db161(0, 0, 0, -1, buffer.data()), -1);
  // An empty byte transfer is refused too, rather than sent with length 0.
  EXPECT_EQ(srd_45d041(0, 1, 0, 0, buffer.data()), -1);
  EXPECT_EQ(swr_45d041(0, 1, 263, 0, buffer.data()), -1);
  EXPECT_EQ(srd_45db161(0, 1, 0, 0, buffer.data()), -1);
  EXPECT_EQ(swr_45db161(0, 1, 527, 0, buffer.data()), -1);
  EXPECT_TRUE(sim_.HostMessages().empty());
}

TEST_F(At45Test, EraseGoesInBlocksOf64Pages) {
  OpenWith("AT45DB161");
  // Zeros everywhere make erased bytes, which read 0xFF, stand out from untouched ones.
  SetMemory(0, std::vector<uint8_t>(4096 * 528, 0x00));
  ASSERT_EQ(ser_45db161(0, 100, 130), 0);
  // The blocks are counted from the first page asked for, not from a multiple of 64: 130 = 64 + 64
  // + 2. Address and length are in pages here.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{4, 100, 64}, {4, 164, 64}, {4, 228, 2}}));
  const std::vector<uint8_t> memory = Memory();
  // Pages 100 to 229 are erased; the four checks look at the bytes on either side of both edges.
  EXPECT_EQ(memory[100 * 528 - 1], 0x00);
  EXPECT_EQ(memory[100 * 528], 0xFF);
  EXPECT_EQ(memory[230 * 528 - 1], 0xFF);
  EXPECT_EQ(memory[230 * 528], 0x00);
}

TEST_F(At45Test, OldFirmwareSplitsLongPageTransfers) {
  OpenWith("AT45DB161", 0x200);
  std::vector<uint8_t> data = Counting(328, 9);
  ASSERT_EQ(swr_45db161(0, 7, 200, 328, data.data()), 0);
  // 328 = 264 + 64, and the second part starts at byte 200 + 264 = 464 of the same page.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{3, PageByte(7, 200), 264}, {3, PageByte(7, 464), 64}}));
  const std::vector<uint8_t> memory = Memory();
  EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 7 * 528 + 200, memory.begin() + 8 * 528), data);
  std::vector<uint8_t> back(328);
  ASSERT_EQ(srd_45db161(0, 7, 200, 328, back.data()), 0);
  EXPECT_EQ(back, data);

  SetUp();
  OpenWith("AT45DB161", 0x311);
  ASSERT_EQ(swr_45db161(0, 7, 200, 328, data.data()), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{3, PageByte(7, 200), 328}}));
}

TEST_F(At45Test, StatusByteAndCardCheck) {
  OpenWith("AT45D041");
  SetValue(OSTREL_SIM_CHIP_STATUS, {0xA4});
  uint8_t status = 0;
  ASSERT_EQ(rdstatus_45d041(0, &status), 0);
  EXPECT_EQ(status, 0xA4);
  EXPECT_EQ(chk_45d041(0), 0);
  EXPECT_EQ(chk_45db161(0), 0);  // the check does not tell the types apart
  sim_->remove_card(0);
  EXPECT_EQ(chk_45db161(0), -1);
}

}  // namespace
}  // namespace ostrel::testing
