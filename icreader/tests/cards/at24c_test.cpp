// The family pattern, shown on the AT24C serial EEPROMs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class At24cTest : public ChipCardTest {};

// Builds the requests a transfer should cause: a one-byte probe at the start address, full chunks,
// then the rest. The loop tests "greater than", so 256 bytes in chunks of 128 end in a full chunk
// and not in an empty request.
std::vector<ChipCall> Chunks(int32_t id, int32_t address, int32_t length, int32_t chunk) {
  std::vector<ChipCall> calls{{id, address, 1}};
  while (length > chunk) {
    calls.push_back({id, address, chunk});
    address += chunk;
    length -= chunk;
  }
  calls.push_back({id, address, length});
  return calls;
}

TEST_F(At24cTest, RangesAreCheckedBeforeAnythingElse) {
  OpenWith("AT24C01A");
  uint8_t data[256] = {};
  struct Case {
    int16_t offset;
    int16_t length;
    int16_t result;
  } cases[] = {
      {127, 1, 0},  {128, 1, -1}, {100, 29, -1},
      {100, 28, 0}, {-1, 4, -1},  // negative offsets and empty or negative lengths are refused
      {0, 0, -1},   {0, -5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset << "/" << c.length);
    // Another card type is set as current, so a refused call can be shown to have left the name,
    // g_Init and the reader alone, while an accepted one changes the name.
    std::strcpy(g_szCurCardName, "AT24C02");
    g_Init = 1;
    ClearCalls();
    // The chip holds 128 bytes: 100 + 28 just fits and 100 + 29 does not.
    EXPECT_EQ(srd_24c01a(0, c.offset, c.length, data), c.result);
    if (c.result != 0) {
      EXPECT_STREQ(g_szCurCardName, "AT24C02");
      EXPECT_EQ(g_Init, 1);
      EXPECT_TRUE(sim_.HostMessages().empty());
    } else {
      EXPECT_STREQ(g_szCurCardName, "AT24C01A");
    }
  }
  // The larger chips take 32-bit offsets and lengths.
  EXPECT_EQ(srd_24c256(0, 32767, 2, data), -1);
  EXPECT_EQ(srd_24c128(0, -1, 1, data), -1);
  EXPECT_EQ(srd_24c128(0, 0, 0, data), -1);
}

TEST_F(At24cTest, TransfersAreProbedAndChunked) {
  struct Case {
    const char* card;
    bool write;
    int32_t offset;
    int32_t length;
    int32_t chunk;
  } cases[] = {
      {"AT24C32", true, 0, 4096, 255},   // 16 chunks of 255 and 16 bytes
      {"AT24C02", false, 0, 256, 128},   // ends in a full chunk
      {"AT24C02", true, 100, 150, 128},  // 128 at 100, 22 at 228
      {"AT24C512", false, 65535, 1, 255}, {"AT24C512", true, 1000, 64536, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.card << " " << c.offset << "/" << c.length);
    SetUp();
    OpenWith(c.card);
    // A write must put this pattern into the chip. For a read it is the buffer's old content,
    // which the chip's bytes must replace.
    const std::vector<uint8_t> pattern = Counting(static_cast<std::size_t>(c.length), 7);
    std::vector<uint8_t> buffer = pattern;
    const std::string card = c.card;
    int16_t result = 0;
    if (card == "AT24C32") {
      result = swr_24c32(0, static_cast<int16_t>(c.offset), static_cast<int16_t>(c.length), buffer.data());
    } else if (card == "AT24C02") {
      result = c.write ? swr_24c02(0, static_cast<int16_t>(c.offset), static_cast<int16_t>(c.length), buffer.data())
                       : srd_24c02(0, static_cast<int16_t>(c.offset), static_cast<int16_t>(c.length), buffer.data());
    } else {
      // The offset 65535 does not fit in int16_t, so these calls get their values without a cast.
      result =
          c.write ? swr_24c512(0, c.offset, c.length, buffer.data()) : srd_24c512(0, c.offset, c.length, buffer.data());
    }
    ASSERT_EQ(result, 0);
    // Function 3 writes and 2 reads, and the probe uses the same function as the transfer. For the
    // last case this means 253 chunks of 255 bytes and one of 21.
    EXPECT_EQ(Calls(), Chunks(c.write ? 3 : 2, c.offset, c.length, c.chunk));
    const std::vector<uint8_t> memory = Memory();
    const std::vector<uint8_t> stored(memory.begin() + c.offset, memory.begin() + c.offset + c.length);
    if (c.write) {
      EXPECT_EQ(stored, pattern);
    } else {
      EXPECT_EQ(buffer, stored);
    }
  }
}

TEST_F(At24cTest, LastByteAddressTravelsAsTwoBytes) {
  OpenWith("AT24C512");
  uint8_t byte = 0;
  ASSERT_EQ(srd_24c512(0, 65535, 1, &byte), 0);
  // Without this flag the test would pass when no message matched the filter.
  bool seen = false;
  for (const ostrel_test::Message& m : sim_.HostMessages()) {
    const std::vector<uint8_t>& p = m.bytes;
    // The size test guards the fixed indexes that follow.
    if (p.size() >= 50 && p[41] == 0x51 && p[42] == 2) {
      EXPECT_EQ(p[46], 0xFF);
      EXPECT_EQ(p[47], 0xFF);
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

TEST_F(At24cTest, ProgramIsDownloadedOncePerFamilySwitch) {
  OpenWith("AT24C02");
  uint8_t data[4] = {};
  ASSERT_EQ(srd_24c02(0, 0, 4, data), 0);
  ASSERT_EQ(srd_24c02(0, 4, 4, data), 0);
  // The second read found its program already loaded.
  EXPECT_EQ(Downloads(), 1);
  EXPECT_EQ(srd_24c04(0, 0, 4, data), -1);  // the AT24C04 program meets an AT24C02 card
  EXPECT_EQ(Downloads(), 2);
  ASSERT_EQ(srd_24c02(0, 0, 4, data), 0);
  // Going back to the first type costs another download, since the AT24C04 program had replaced
  // it.
  EXPECT_EQ(Downloads(), 3);
  EXPECT_EQ(chk_24c02(0), 0);
  // The check call works with the program already there.
  EXPECT_EQ(Downloads(), 3);
  sim_->remove_card(0);
  EXPECT_EQ(chk_24c02(0), -1);
}

TEST_F(At24cTest, MissingProgramOnTheProbeIsLoadedAgainAndTheTransferRunsOnce) {
  OpenWith("AT24C02");
  SetMemory(0, Counting(256));
  uint8_t data[200] = {};
  ASSERT_EQ(srd_24c02(0, 0, 1, data), 0);
  // The program vanishes from the reader while the current card type stays the same, so the gap
  // shows up at the probe.
  sim_->forget_program(0);
  ClearCalls();
  ASSERT_EQ(srd_24c02(0, 10, 200, data), 0);
  // One download for the first read and one for the reload.
  EXPECT_EQ(Downloads(), 2);
  // The probe met no program and is not a chip request.
  EXPECT_EQ(Calls(), (std::vector<ChipCall>{{2, 10, 128}, {2, 138, 72}}));
  EXPECT_EQ(std::vector<uint8_t>(data, data + 200), Counting(200, 10));
}

TEST_F(At24cTest, FailureAfterTheProbeStopsTheTransfer) {
  OpenWith("AT24C02");
  uint8_t data[200] = {};
  ASSERT_EQ(srd_24c02(0, 0, 1, data), 0);
  ClearCalls();
  sim_->set_fault(0, OSTREL_SIM_FAULT_STATUS, 1, 0x40);
  EXPECT_EQ(swr_24c02(0, 0, 200, data), -1);  // the probe failed, not for a missing program
  // The one request is the probe; neither data chunk of the 200 bytes followed.
  EXPECT_EQ(Calls().size(), 1u);
}

// A missing function block answers 1 without an exchange: a 0x31 left by
// an earlier exchange must not pass for this call's own answer.
TEST_F(At24cTest, StaleProgramMissingStatusIsNoSuccess) {
  // Renaming ID 2 to 12 takes the read function out of the section, while the write function, ID
  // 3, still works.
  EditedInstallation edited("stale", "[AT24C02]\nID=2\n", "[AT24C02]\nID=12\n");
  OpenWith("AT24C02");
  uint8_t data[4] = {};
  // The write loads the program, so the read below has no reason of its own to download.
  ASSERT_EQ(swr_24c02(0, 0, 4, data), 0);
  EXPECT_EQ(Downloads(), 1);
  ClearCalls();
  // Plants the status that would otherwise ask for a reload and a second try.
  g_Status = status::kProgramMissing;
  EXPECT_EQ(srd_24c02(0, 0, 4, data), -1);
  EXPECT_EQ(Downloads(), 1);
  EXPECT_TRUE(sim_.HostMessages().empty());
}

// Widths larger than the family's address block fail the call unsent.
TEST_F(At24cTest, AddressWidthBeyondTheBlockIsRefused) {
  // A width of 3 is below kMaxParameterWidth, so the template reader accepts it and the refusal
  // has to come from the check against the address block.
  EditedInstallation edited("wide", "[AT24C02]\nID=2\nFUNC_INDEX=0x02\nCMDTOMSR=0x51\nSEND(2)\n$01ADDRESS:BYTE:=2",
                            "[AT24C02]\nID=2\nFUNC_INDEX=0x02\nCMDTOMSR=0x51\nSEND(2)\n$01ADDRESS:BYTE:=3");
  OpenWith("AT24C02");
  uint8_t data[4] = {};
  EXPECT_EQ(srd_24c02(0, 0, 4, data), -1);
  EXPECT_TRUE(Calls().empty());
  // The edit touched just the read block, so writing still works.
  EXPECT_EQ(swr_24c02(0, 0, 4, data), 0);
}

}  // namespace
}  // namespace ostrel::testing
