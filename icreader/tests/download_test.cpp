// Intel-HEX parsing and the card-program download.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "icreader/context.h"
#include "icreader/generic/card_layer.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/program/download.h"
#include "icreader/program/intel_hex.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel {
namespace {

using ostrel_test::Big16;

// Follows a card program from Intel-HEX text to the reader: ProgramFileFor picks the file name
// from the info text, ParseIntelHex builds one image, and gen_Init sends it in a single message.
// Record makes the input by writing count, address, type and data and adding the negated byte sum,
// so that a whole record sums to zero modulo 256; the data 1, 2 at 0x1000 sums to 0x15 and ends in
// EB. The selected card name, g_Init and the link context are shared state, so the name must be
// set before gen_Init or EnsureInitialised runs.
std::string Record(uint16_t address, uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                             static_cast<uint8_t>(address), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  uint8_t sum = 0;
  for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
  bytes.push_back(static_cast<uint8_t>(-sum));
  std::string text = ":";
  char pair[3];
  for (uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  return text + "\r\n";
}

// Comes out as ":00000001FF" with a line end. The parser refuses text without this record, so
// nearly every case appends it.
const std::string kEnd = Record(0, 1, {});

// The image begins at the lowest data address, and bytes that no record covers are zero: data at
// 0x2000 and 0x2004 gives 1, 0, 0, 0, 5. Extended records move the base of the records after them.
// Linear 0x0001 stands for 0x10000, so offset 2 lands at 0x10002; segment 0x1000 is multiplied by
// 16, so offset 1 lands at 0x10001.
TEST(IntelHexTest, BuildsOneImageFromRecordsInAnyOrder) {
  struct Case {
    const char* name;
    std::string text;
    uint32_t start;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"sorted", Record(0x1000, 0, {1, 2}) + Record(0x1002, 0, {3}) + kEnd, 0x1000, {1, 2, 3}},
      {"out of order", Record(0x1002, 0, {3}) + Record(0x1000, 0, {1, 2}) + kEnd, 0x1000, {1, 2, 3}},
      {"gap of three bytes", Record(0x2000, 0, {1}) + Record(0x2004, 0, {5}) + kEnd, 0x2000, {1, 0, 0, 0, 5}},
      {"record at address 0 is kept", Record(0x0000, 0, {9}) + Record(0x0003, 0, {8}) + kEnd, 0, {9, 0, 0, 8}},
      {"text between records", "junk" + Record(0x10, 0, {7}) + "more junk\n" + kEnd, 0x10, {7}},
      {"after the end record nothing counts", Record(0x10, 0, {7}) + kEnd + Record(0x11, 0, {6}), 0x10, {7}},
      {"extended linear address", Record(0, 4, {0x00, 0x01}) + Record(0x0002, 0, {4}) + kEnd, 0x10002, {4}},
      {"extended segment address", Record(0, 2, {0x10, 0x00}) + Record(0x0001, 0, {4}) + kEnd, 0x10001, {4}},
      {"start address records add nothing",
       Record(0x100, 0, {1}) + Record(0, 3, {0, 0, 1, 0}) + Record(0, 5, {0, 0, 1, 0}) + kEnd,
       0x100,
       {1}},
      {"later overlapping record wins", Record(0x100, 0, {1, 2, 3}) + Record(0x101, 0, {9}) + kEnd, 0x100, {1, 9, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ProgramImage> image = ParseIntelHex(c.text);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->start, c.start);
    EXPECT_EQ(image->bytes, c.bytes);
  }
}

TEST(IntelHexTest, RefusesBadFiles) {
  std::string bad_checksum = Record(0x1000, 0, {1, 2});
  // Behind this position are only CR and LF, so it is the last checksum digit. Flipping its lowest
  // bit turns EB into EC, which is still valid hexadecimal, so only the sum is wrong.
  bad_checksum[bad_checksum.size() - 3] ^= 1;
  std::string short_record = Record(0x1000, 0, {1, 2});
  // Cuts off CR, LF and both checksum digits.
  short_record.resize(short_record.size() - 4);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"checksum", bad_checksum + kEnd},
      {"non-hex character", ":02100000Z10200EB\r\n" + kEnd},
      {"truncated record", short_record},
      {"unknown record type", Record(0x1000, 6, {1}) + kEnd},
      {"no end record", Record(0x1000, 0, {1})},
      {"no data", kEnd},
      {"image too large", Record(0x0000, 0, {1}) + Record(0, 4, {0, 1}) + Record(0x0000, 0, {1}) + kEnd},
      {"extended address of wrong size", Record(0, 4, {1}) + kEnd},
  };
  // The "image too large" case has only two data bytes, but they lie at 0 and 0x10000, so the
  // filled image would need 65,537 bytes. It is the span that counts, not the amount of data.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseIntelHex(c.text));
  }
}

TEST(IntelHexTest, HexToBytesAccumulatesDigits) {
  struct Case {
    const char* text;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"0A1b", {0x0A, 0x1B}},
      {"abc", {0xAB, 0xC0}},  // odd count: last byte shifted
      {"FF", {0xFF, 0xEE}},
  };
  for (const Case& c : cases) {
    // The 0xEE shows what is written: "FF" leaves it alone, while "0A1b" replaces it fully with
    // 0x1B. An odd digit count still writes its last, half-filled byte, so the output needs room
    // for it.
    std::vector<uint8_t> out = {0x00, 0xEE};
    HexToBytes(c.text, std::strlen(c.text), out.data());
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

class DownloadTest : public ostrel_test::SimulatedReaderTest {};

TEST_F(DownloadTest, ImageWithHolesAndOutOfOrderRecordsArrivesByteExact) {
  Open();
  gen_SetCurCardName("AT24C02");
  ASSERT_EQ(gen_Init(), 0);
  EXPECT_EQ(g_Init, 1);
  std::vector<uint8_t> expected = ostrel_test::ExpectedProgram("AT24C02");
  // Beyond the basic program the file has a hole of three bytes, which must arrive as zeros, and
  // three more data bytes after it.
  expected.insert(expected.end(), {0, 0, 0, 0xA5, 0x5A, 0xC3});
  EXPECT_EQ(sim_.Program(0), expected);

  const std::vector<ostrel_test::Message> sent = sim_.HostMessages();
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& p = sent[0].bytes;
  EXPECT_TRUE(ostrel_test::ReferencePacketValid(p));
  // 46 is the 40 header bytes, the sequence number and the five bytes of command, sub, status and
  // length.
  EXPECT_EQ(Big16(p, 2), 46 + expected.size());
  EXPECT_EQ(Big16(p, 32), 0x5003);
  EXPECT_EQ(p[40], g_SendNr);
  EXPECT_EQ(p[41], 0x40);
  EXPECT_EQ(Big16(p, 44), expected.size());
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 46, p.end()), expected);
  // No link reset precedes a download (see also the firmware table below).
  EXPECT_EQ(sim_.UsbCalls().at(0).operation, OSTREL_SIM_BULK_WRITE);
  const std::vector<ostrel_test::UsbCall> reads = sim_.CallsOf(OSTREL_SIM_BULK_READ);
  ASSERT_EQ(reads.size(), 1u);
  // A reply without data is exactly these 46 bytes long.
  EXPECT_EQ(reads[0].length, 46);
  EXPECT_EQ(reads[0].timeout_ms, 5000);
}

TEST_F(DownloadTest, NoLinkResetPrecedesADownloadAtAnyFirmware) {
  for (uint16_t firmware : {0x300, 0x310, 0x311}) {
    SCOPED_TRACE(firmware);
    SetUp();
    Open(firmware);
    gen_SetCurCardName("AT24C02");
    ASSERT_EQ(gen_Init(), 0);
    // Holds because the link is already in packet mode after Open. A link left in direct mode does
    // get a control write first, as NewFirmwareReturnsToPacketModeBeforeDownloading shows.
    EXPECT_TRUE(sim_.CallsOf(OSTREL_SIM_CONTROL_WRITE).empty());
    EXPECT_EQ(sim_.UsbCalls().at(0).operation, OSTREL_SIM_BULK_WRITE);
  }
}

TEST_F(DownloadTest, ProgramIsChosenByTheExactCardName) {
  Open();
  // The first name is a prefix of the second, so a lookup that compared only the beginning could
  // load the wrong program.
  for (const char* card : {"AT88SC1604", "AT88SC1604B"}) {
    gen_SetCurCardName(card);
    ASSERT_EQ(gen_Init(), 0);
    EXPECT_EQ(sim_.Program(0), ostrel_test::ExpectedProgram(card)) << card;
  }
  gen_SetCurCardName("AT88SC160");  // a prefix of listed names only
  EXPECT_EQ(gen_Init(), 1);
}

TEST_F(DownloadTest, EveryReaderMustAcceptTheProgram) {
  Open(0x300, 2);
  gen_SetCurCardName("AT24C04");
  ASSERT_EQ(gen_Init(), 0);
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_DOWNLOADS), 1);
  EXPECT_EQ(sim_->counter(1, OSTREL_SIM_DOWNLOADS), 1);

  // The successful download left g_Init at 1. It is cleared by hand so that the check below can
  // show that a failed gen_Init does not set it.
  g_Init = 0;
  sim_->set_fault(1, OSTREL_SIM_FAULT_STATUS, 1, 0x3A);
  // One refusal fails the whole call even though the other reader has no fault, and g_Status takes
  // the refusing reader's value.
  EXPECT_EQ(gen_Init(), 1);
  EXPECT_EQ(g_Status, 0x3A);
  EXPECT_EQ(g_Init, 0);

  sim_->set_fault(1, OSTREL_SIM_FAULT_NO_REPLY, 1, 0);
  EXPECT_EQ(gen_Init(), 1);
  EXPECT_EQ(g_Status, status::kNoValidReply);

  // A failed USB write ends in the same status as a missing reply, so g_Status cannot tell the two
  // apart.
  sim_->set_fault(-1, OSTREL_SIM_FAULT_BULK_WRITE, 1, 0);
  EXPECT_EQ(gen_Init(), 1);
  EXPECT_EQ(g_Status, status::kNoValidReply);
}

TEST_F(DownloadTest, MissingProgramIsLoadedAgainOnce) {
  Open();
  SelectCardName("AT24C02");
  EnsureInitialised();
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_DOWNLOADS), 1);
  EnsureInitialised();  // already loaded
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_DOWNLOADS), 1);

  // The reader lost its program: the card family's retry-once sequence.
  sim_->forget_program(0);
  uint8_t reply[4] = {};
  const uint8_t address[] = {0, 4};
  ASSERT_EQ(gen_Read(2, nullptr, address, reply, 4), 1);
  ASSERT_EQ(g_Status, status::kProgramMissing);
  // The host learns of the loss only from kProgramMissing. EnsureInitialised goes by what was
  // loaded before and would send nothing, so ForceReinit is needed to download again.
  ForceReinit();
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_DOWNLOADS), 2);
  ASSERT_EQ(gen_Read(2, nullptr, address, reply, 4), 0);
  // The card's bytes here equal their addresses, so 4 to 7 also proves that the read began at
  // address 4.
  EXPECT_EQ(std::vector<uint8_t>(reply, reply + 4), (std::vector<uint8_t>{4, 5, 6, 7}));

  // Another card name clears g_Init; the same name keeps it.
  SelectCardName("AT24C02");
  EXPECT_EQ(g_Init, 1);
  SelectCardName("AT24C04");
  EXPECT_EQ(g_Init, 0);
}

TEST_F(DownloadTest, NewFirmwareReturnsToPacketModeBeforeDownloading) {
  Open(0x311);
  // Puts the link into direct mode by hand. The download travels in packets, so the control write
  // 3, 0 must switch the mode back before the program is sent.
  Context().link.packet_framing = false;
  Context().link.direct_mode_set = true;
  SelectCardName("AT24C02");
  EnsureInitialised();
  const std::vector<ostrel_test::UsbCall> controls = sim_.CallsOf(OSTREL_SIM_CONTROL_WRITE);
  ASSERT_FALSE(controls.empty());
  EXPECT_EQ(controls[0].bytes[0], 3);
  EXPECT_EQ(controls[0].bytes[1], 0);
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_DOWNLOADS), 1);
  EXPECT_TRUE(Context().link.packet_framing);
}

TEST_F(DownloadTest, FailedDownloadStillMarksTheProgramAsTried) {
  Open();
  sim_->set_fault(0, OSTREL_SIM_FAULT_NO_REPLY, 1, 0);
  SelectCardName("AT24C02");
  EnsureInitialised();
  // Unlike gen_Init, EnsureInitialised leaves g_Init at 1 after a failure. The flag therefore
  // means "tried" here, and must not be read as proof that the reader holds the program.
  EXPECT_EQ(g_Init, 1);
}

// Points the library at a temporary folder of program files. ic_init loads info.inf, so the folder
// must be in place and filled before the reader is opened.
class ScratchDatfiles {
 public:
  // The fixture puts OSTREL_DATFILES back after the test.
  ScratchDatfiles() { setenv("OSTREL_DATFILES", folder_.c_str(), 1); }
  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns. Binary mode keeps the CR LF pairs as Record made them.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  // Must stay declared before folder_, which is initialised from it; members are initialised in
  // the order of their declaration.
  korvan::testing::TempDir scratch_{"ostrel-download"};
  const std::filesystem::path folder_ = scratch_.path();
};

TEST_F(DownloadTest, UnsafeOrBadProgramFilesAreNotDownloaded) {
  ScratchDatfiles datfiles;
  std::string bad = Record(0x1000, 0, {1, 2});
  bad[bad.size() - 3] ^= 1;
  datfiles.Write("bad.hex", bad + kEnd);
  datfiles.Write("good.hex", Record(0x1000, 0, {1, 2}) + kEnd);
  // This file exists and is valid, so the UP and ABS entries can be refused only for their paths,
  // not for their contents.
  const std::filesystem::path outside = datfiles.folder().parent_path() / "ostrel_outside.hex";
  std::ofstream(outside) << Record(0x1000, 0, {1, 2}) + kEnd;
  datfiles.Write("info.inf",
                 "% CARDSERIES=END:x % %\n"
                 "CARDTYPE=UP:../ostrel_outside.hex:1 CARDTYPE=ABS:" +
                     outside.string() +
                     ":1\n"
                     "CARDTYPE=BAD:bad.hex:1 CARDTYPE=NONE:missing.hex:1 CARDTYPE=NONUMBER:good.hex\n"
                     "CARDTYPE=GOOD:good.hex:1 CARDTYPE=END:x\n");
  Open();
  g_Status = 0x44;
  // In order: a path that climbs out of the folder, an absolute path, a wrong checksum, a missing
  // file, an entry without the number field, and a card with no entry. Each must fail before any
  // USB call and leave the 0x44 marker in g_Status.
  for (const char* card : {"UP", "ABS", "BAD", "NONE", "NONUMBER", "UNLISTED"}) {
    SCOPED_TRACE(card);
    gen_SetCurCardName(card);
    EXPECT_EQ(gen_Init(), 1);
    EXPECT_EQ(g_Status, 0x44);
  }
  EXPECT_TRUE(sim_.UsbCalls().empty());
  // The good entry shows that the folder and its info.inf are really in use, so the refusals above
  // do not come from a broken set-up.
  gen_SetCurCardName("GOOD");
  EXPECT_EQ(gen_Init(), 0);
  std::filesystem::remove(outside);
}

TEST(ProgramFileForTest, FirstExactEntryWithAProgramWins) {
  const char* info =
      "x % CARDSERIES=A:B CARDTYPE=C:series.hex:1 % % CARDTYPE=AT88SC1604B:b.hex:1 "
      "CARDTYPE=AT88SC1604:n.hex CARDTYPE=AT88SC1604:a.hex:2 CARDTYPE=AT88SC1604:z.hex:3";
  // The card has three entries: n.hex lacks the number field and is passed over, a.hex is taken,
  // and z.hex comes too late.
  EXPECT_EQ(ProgramFileFor(info, "AT88SC1604"), "a.hex");
  EXPECT_EQ(ProgramFileFor(info, "AT88SC1604B"), "b.hex");
  EXPECT_EQ(ProgramFileFor(info, "C"), "series.hex");
  EXPECT_EQ(ProgramFileFor(info, "AT88"), std::nullopt);
  EXPECT_EQ(ProgramFileFor("CARDTYPE=A:a.hex:1", "A"), std::nullopt);  // nothing before a '%'
}

}  // namespace
}  // namespace ostrel
