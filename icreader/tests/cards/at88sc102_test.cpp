// AT88SC102: zones, the security code with its attempt counter, erase keys.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class At88sc102Test : public ChipCardTest {
 protected:
  // Presents the code F0 F0 and then empties the log, so that the expected call lists of the tests
  // need not include it. A failed ASSERT leaves just this helper; the calling test runs on.
  void Unlock() {
    uint8_t code[2] = {0xF0, 0xF0};
    ASSERT_EQ(csc_102(0, 2, code), 0);
    ClearCalls();
  }
};

TEST_F(At88sc102Test, ZonesMapToTheirCardAddresses) {
  OpenWith("AT88SC102");
  Unlock();
  std::vector<uint8_t> data = Counting(4, 0x40);
  ASSERT_EQ(swr_102(0, 1, 60, 4, data.data()), 0);
  // Offset 60 of zone 1 is card address 82, so the zone starts at 22. A one-byte probe at the same
  // address goes ahead of the transfer proper.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{3, 82, 1}, {3, 82, 4}}));
  EXPECT_EQ(MemoryAt(82, 4), data);
  std::vector<uint8_t> back(4);
  ASSERT_EQ(srd_102(0, 1, 60, 4, back.data()), 0);
  EXPECT_EQ(back, data);

  ClearCalls();
  std::vector<uint8_t> zone2(86);
  ASSERT_EQ(srd_102(0, 2, 0, 86, zone2.data()), 0);
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 92, 1}, {2, 92, 86}}));

  ClearCalls();
  ASSERT_EQ(ser_102(0, 1, 60, 4), 0);
  // The probe of an erase covers 2 bytes, unlike the one-byte probe of reads and writes.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{4, 82, 2}, {4, 82, 4}}));
  EXPECT_EQ(MemoryAt(82, 4), std::vector<uint8_t>(4, 0xFF));
}

TEST_F(At88sc102Test, RefusedZoneTransfers) {
  OpenWith("AT88SC102");
  uint8_t data[100] = {};
  // The lambdas capture nothing and so convert to plain function pointers, which gives read, write
  // and erase one signature; the erase ones ignore the data. The erase cases of zone 0 cover an
  // odd offset (3), an odd length (3) and an empty range, while the first read ends one byte past
  // zone 1 (60 + 5 = 65 of 64).
  struct Case {
    int16_t (*call)(int16_t zone, int16_t offset, int16_t length, uint8_t* data);
    int16_t zone, offset, length;
  } cases[] = {
      {[](int16_t z, int16_t o, int16_t l, uint8_t* d) { return srd_102(0, z, o, l, d); }, 1, 60, 5},
      {[](int16_t z, int16_t o, int16_t l, uint8_t* d) { return srd_102(0, z, o, l, d); }, 3, 0, 1},
      {[](int16_t z, int16_t o, int16_t l, uint8_t* d) { return srd_102(0, z, o, l, d); }, 0, -1, 1},
      // Length 0 is refused: its probe would move a byte nobody asked for.
      {[](int16_t z, int16_t o, int16_t l, uint8_t* d) { return srd_102(0, z, o, l, d); }, 0, 0, 0},
      {[](int16_t z, int16_t o, int16_t l, uint8_t* d) { return swr_102(0, z, o, l, d); }, 1, 64, 0},
      {[](int16_t z, int16_t o, int16_t l, uint8_t*) { return ser_102(0, z, o, l); }, 0, 3, 2},
      {[](int16_t z, int16_t o, int16_t l, uint8_t*) { return ser_102(0, z, o, l); }, 0, 4, 3},
      {[](int16_t z, int16_t o, int16_t l, uint8_t*) { return ser_102(0, z, o, l); }, 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " " << c.offset << "/" << c.length);
    EXPECT_EQ(c.call(c.zone, c.offset, c.length, data), -1);
  }
  EXPECT_TRUE(Calls().empty());
  // Zone 1, offset 64 would be address 22 + 64 = 86. The data is all zeros, so a probe byte
  // written there would have turned this 0xFF into 0x00.
  EXPECT_EQ(Memory()[86], 0xFF);
}

TEST_F(At88sc102Test, SecurityCodeCountsWrongAttemptsAndLocks) {
  OpenWith("AT88SC102");
  uint8_t right[2] = {0xF0, 0xF0};
  uint8_t wrong[2] = {0x12, 0x34};
  // Starts at a value the card does not report, so a call that returned 0 without storing a count
  // would be noticed.
  int16_t counter = -1;
  ASSERT_EQ(rsct_102(0, &counter), 0);
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(csc_102(0, 2, wrong), -1);
  // A wrong code clears the highest set bit of the first counter byte, and the count drops from 4
  // to 3. The right code sets the bytes back to FF FF.
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_CODE_COUNTER), (std::vector<uint8_t>{0x7F, 0xFF}));
  ASSERT_EQ(rsct_102(0, &counter), 0);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(csc_102(0, 2, right), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_CODE_COUNTER), (std::vector<uint8_t>{0xFF, 0xFF}));
  uint8_t code[2] = {};
  ASSERT_EQ(rsc_102(0, 2, code), 0);
  EXPECT_EQ(code[0], 0xF0);

  // A new code, written after the right one was presented.
  uint8_t fresh[2] = {0x55, 0xAA};
  ASSERT_EQ(wsc_102(0, 2, fresh), 0);
  // Looks at the card's own value, not at a read through the library, so the write is proved
  // independently of rsc_102.
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_CODE), (std::vector<uint8_t>{0x55, 0xAA}));

  // With 0x3F two of the leading bits are gone and 2 attempts remain; with 00 00 none do.
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x3F, 0xFF});
  ASSERT_EQ(rsct_102(0, &counter), 0);
  EXPECT_EQ(counter, 2);
  SetValue(OSTREL_SIM_CHIP_CODE_COUNTER, {0x00, 0x00});
  ASSERT_EQ(rsct_102(0, &counter), 0);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(csc_102(0, 2, fresh), -1);  // locked: even the right code is refused
  EXPECT_EQ(csc_102(0, -1, fresh), -1);
}

TEST_F(At88sc102Test, EraseKeysAndTheirCounter) {
  OpenWith("AT88SC102");
  Unlock();
  uint8_t key1[6] = {1, 2, 3, 4, 5, 6};
  uint8_t key2[4] = {7, 8, 9, 10};
  // The key of zone 1 has 6 bytes, that of zone 2 has 4.
  ASSERT_EQ(wesc_102(0, 1, 6, key1), 0);
  ASSERT_EQ(wesc_102(0, 2, 4, key2), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_ERASE_KEY, 2), (std::vector<uint8_t>{7, 8, 9, 10}));
  uint8_t read[6] = {};
  ASSERT_EQ(resc_102(0, 1, 6, read), 0);
  EXPECT_EQ(std::memcmp(read, key1, 6), 0);
  EXPECT_EQ(cesc_102(0, 1, 6, key1), 0);
  EXPECT_EQ(cesc_102(0, 2, 4, key2), 0);
  int16_t count = 0;
  ASSERT_EQ(resct_102(0, 2, &count), 0);
  EXPECT_EQ(count, 128);
  // One changed byte makes the key wrong; the failed comparison takes the counter of zone 2 from
  // 128 to 127.
  key2[0] = 0;
  EXPECT_EQ(cesc_102(0, 2, 4, key2), -1);
  ASSERT_EQ(resct_102(0, 2, &count), 0);
  EXPECT_EQ(count, 127);

  // Zone checks before and after the selection.
  g_szCurCardName[0] = '\0';
  EXPECT_EQ(cesc_102(0, 1, -1, key1), -1);
  // The negative length is refused before the card type is selected, so the emptied name stays
  // empty. Zone 3 below is refused after the selection, which has by then filled in the name.
  EXPECT_STREQ(g_szCurCardName, "");
  EXPECT_EQ(cesc_102(0, 3, 4, key1), -1);
  EXPECT_STREQ(g_szCurCardName, "AT88SC102");
  EXPECT_EQ(resct_102(0, 1, &count), -1);
}

TEST_F(At88sc102Test, FuseAndPersonalisationFreezeTheIssuerZone) {
  OpenWith("AT88SC102");
  Unlock();
  uint8_t data[2] = {0x11, 0x22};
  // This write has to succeed first: it shows that the later refusal in zone 0 comes from the fuse
  // and not from a missing code.
  ASSERT_EQ(swr_102(0, 0, 0, 2, data), 0);
  ASSERT_EQ(fakefus_102(0, 1), 0);
  EXPECT_EQ(Value(OSTREL_SIM_CHIP_FUSE), (std::vector<uint8_t>{1}));
  EXPECT_EQ(fakefus_102(0, 2), -1);
  uint8_t later[2] = {0x33, 0x44};
  EXPECT_EQ(swr_102(0, 0, 0, 2, later), -1);
  // The return value alone would not show whether bytes were written before the refusal; the old
  // 0x11 must still be there. Zone 1 stays writable after the fuse.
  EXPECT_EQ(Memory()[0], 0x11);
  EXPECT_EQ(swr_102(0, 1, 0, 2, later), 0);
  EXPECT_EQ(psnl_102(0), 0);
  EXPECT_EQ(clrrd_102(0, 1), 0);
  EXPECT_EQ(clrpr_102(0, 2), 0);
  EXPECT_EQ(clrpr_102(0, 3), -1);
  EXPECT_EQ(chk_102(0), 0);
}

// The one-byte address block of this card cannot feed a wider ADDRESS.
TEST_F(At88sc102Test, WiderAddressInTheInstallationFailsUnsent) {
  // Constructed before OpenWith, so that OSTREL_DATFILES already names the edited copy when the
  // reader is opened, and kept to the end of the test because its destructor points the variable
  // back. The edit widens ADDRESS from 1 to 4 in the read function's section.
  EditedInstallation edited("wide102", "[AT88SC102]\nID=2\nFUNC_INDEX=0x02\nCMDTOMSR=0x51\nSEND(2)\n$01ADDRESS:BYTE:=1",
                            "[AT88SC102]\nID=2\nFUNC_INDEX=0x02\nCMDTOMSR=0x51\nSEND(2)\n$01ADDRESS:BYTE:=4");
  OpenWith("AT88SC102");
  uint8_t data[4] = {};
  EXPECT_EQ(srd_102(0, 1, 0, 4, data), -1);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace ostrel::testing
