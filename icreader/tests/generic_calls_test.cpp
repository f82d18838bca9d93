// The template calls as reader frames, against the simulated reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/testing/temp_dir.h"
#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel {
namespace {

using ostrel_test::Message;

// A private installation written by the test.
class ScratchInstallation {
 public:
  // The fixture puts OSTREL_DATFILES back after the test.
  explicit ScratchInstallation(const std::string& info) {
    // folder_ is already set here, because members are initialised before the constructor body
    // runs.
    Write("info.inf", info);
    setenv("OSTREL_DATFILES", folder_.c_str(), 1);
  }
  // Binary mode keeps the text byte for byte. The temporary stream closes at the end of the
  // statement, so the file is complete when Write returns.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

 private:
  // Must stay declared before folder_, which is initialised from it; members are built in
  // declaration order.
  korvan::testing::TempDir scratch_{"ostrel-scratch"};
  const std::filesystem::path folder_ = scratch_.path();
};

// Six call templates for a card named T. CMDTOMSR becomes the first frame byte and FUNC_INDEX the
// second, then the parameters follow in their $ order. The number after := is how many bytes to
// take from the command or address, or how wide a length is written. ID=1 with reply length 0x0102
// gives 61 11, C1 C2, A1 A2 A3, 01 02.
constexpr const char* kFrameInfo =
    "% CARDSERIES=END:x % % CARDTYPE=T:t.hex:1 CARDTYPE=END:x\n"
    "[T]\n"
    "ID=1 FUNC_INDEX=0x11 CMDTOMSR=0x61 SEND(3) $01COMMAND:BYTE:=2 $02ADDRESS:BYTE:=3 $03RECBUFF_LEN:WORD:=2 "
    "TIMEOUT=1234\n"
    "ID=2 FUNC_INDEX=0x12 CMDTOMSR=0x62 SEND(2) $01RECBUFF_LEN:BYTE:=1 $02SENDBUFF:BYTE: TIMEOUT=100\n"
    "ID=3 FUNC_INDEX=0x13 CMDTOMSR=0x63 SEND(4) $01ADDRESS:BYTE:=1 $02SENDBUFF_LEN:WORD:=2 $03SENDBUFF:BYTE: "
    "$04RECBUFF_LEN:WORD:=2 TIMEOUT=100\n"
    "ID=4 FUNC_INDEX=0x14 CMDTOMSR=0x64 SEND(0) TIMEOUT=100\n"
    "ID=5 FUNC_INDEX=0x15 CMDTOMSR=0x65 SEND(2) $01SENDBUFF_LEN:BYTE:=1 $02SENDBUFF:BYTE: TIMEOUT=100\n"
    "ID=6 FUNC_INDEX=0x16 CMDTOMSR=0x66 SEND(2) $01ADDRESS:BYTE:=2 TIMEOUT=100\n"
    "END\n";

class GenericCallsTest : public ostrel_test::SimulatedReaderTest {
 protected:
  // The data of the one frame the last call sent: command, sub, data.
  std::vector<uint8_t> SentFrame() {
    const std::vector<Message> sent = sim_.HostMessages();
    // This expectation does not end the function, so the next line has to keep back() away from an
    // empty vector.
    EXPECT_EQ(sent.size(), 1u);
    if (sent.empty()) return {};
    const std::vector<uint8_t>& p = sent.back().bytes;
    // In the message, command and sub sit at 41 and 42, a big-endian data length at 44, and the
    // data from 46 on. The first case below carries 7 data bytes, so its message is 53 bytes long
    // and the length field reads 7.
    std::vector<uint8_t> frame{p[41], p[42]};
    frame.insert(frame.end(), p.begin() + 46, p.end());
    EXPECT_EQ(ostrel_test::Big16(p, 44), p.size() - 46);
    return frame;
  }
};

TEST_F(GenericCallsTest, FrameDataFollowsTheBlocksParameterOrder) {
  // Created before Open, so that Open and the calls after it run with OSTREL_DATFILES pointing at
  // the scratch folder.
  ScratchInstallation installation(kFrameInfo);
  Open();
  gen_SetCurCardName("T");
  const uint8_t command[] = {0xC1, 0xC2, 0xC3};
  const uint8_t address[] = {0xA1, 0xA2, 0xA3, 0xA4};
  const uint8_t send[] = {0x51, 0x52, 0x53};
  // Large enough for the longest reply asked for below, 0x0105 or 261 bytes.
  uint8_t reply[300] = {};

  struct Case {
    const char* name;
    // One signature for all three calls. The lambdas capture nothing, so they convert to this
    // plain function pointer.
    int32_t (*call)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*);
    std::vector<uint8_t> frame;
  } cases[] = {
      {"read with command, address and a 2-byte reply length",
       [](const uint8_t* c, const uint8_t* a, const uint8_t*, uint8_t* r) { return gen_Read(1, c, a, r, 0x0102); },
       {0x61, 0x11, 0xC1, 0xC2, 0xA1, 0xA2, 0xA3, 0x01, 0x02}},
      {"read: 1-byte reply length, no send data",
       [](const uint8_t* c, const uint8_t* a, const uint8_t* s, uint8_t* r) {
         (void)s;
         // ID=2 gives the reply length one byte, so only the low byte of 0x0105 goes out, as 05.
         return gen_Read(2, c, a, r, 0x0105);
       },
       {0x62, 0x12, 0x05}},
      {"write: lengths and data, no reply length",
       [](const uint8_t* c, const uint8_t* a, const uint8_t* s, uint8_t*) { return gen_Write(3, c, a, s, 3); },
       {0x63, 0x13, 0xA1, 0x00, 0x03, 0x51, 0x52, 0x53}},
      {"authentication sends but does not ask a reply length",
       [](const uint8_t* c, const uint8_t* a, const uint8_t* s, uint8_t* r) {
         // ID=3 also lists a reply length as its fourth parameter, but the expected frame ends
         // with the two data bytes; the 4 passed here does not appear in it.
         return gen_Authentication(3, c, a, s, 2, r, 4);
       },
       {0x63, 0x13, 0xA1, 0x00, 0x02, 0x51, 0x52}},
      {"SEND(0) sends no data",
       [](const uint8_t* c, const uint8_t* a, const uint8_t*, uint8_t* r) { return gen_Read(4, c, a, r, 0); },
       {0x64, 0x14}},
      {"1-byte send length",
       [](const uint8_t* c, const uint8_t* a, const uint8_t* s, uint8_t*) { return gen_Write(5, c, a, s, 3); },
       {0x65, 0x15, 0x03, 0x51, 0x52, 0x53}},
      {"buffers that are null add nothing",
       [](const uint8_t*, const uint8_t*, const uint8_t*, uint8_t* r) { return gen_Read(1, nullptr, nullptr, r, 1); },
       {0x61, 0x11, 0x00, 0x01}},
      {"null send data with a length",
       [](const uint8_t*, const uint8_t* a, const uint8_t*, uint8_t*) { return gen_Write(3, nullptr, a, nullptr, 3); },
       {0x63, 0x13, 0xA1, 0x00, 0x03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SentFrame expects exactly one message, so the frame of the previous case has to go first.
    sim_->clear_log();
    c.call(command, address, send, reply);  // the simulator refuses these commands; the frame counts
    EXPECT_EQ(SentFrame(), c.frame);
  }
}

TEST_F(GenericCallsTest, TemplateTimeoutBoundsTheReplyRead) {
  ScratchInstallation installation(kFrameInfo);
  Open();
  gen_SetCurCardName("T");
  uint8_t reply[2];
  gen_Read(1, nullptr, nullptr, reply, 2);
  // ID=1 alone has the timeout 1234 while the other templates say 100, so a match shows that the
  // value came from this template.
  EXPECT_EQ(sim_.CallsOf(OSTREL_SIM_BULK_READ).at(0).timeout_ms, 1234);
}

TEST_F(GenericCallsTest, MissingTemplatesSendNothingAndKeepTheStatus) {
  ScratchInstallation installation(kFrameInfo);
  Open();
  // A marker value: if a refused call wrote the status, the check inside the loop would no longer
  // find 0x31.
  g_Status = 0x31;
  struct Case {
    const char* card;
    int32_t id;
  } cases[] = {{"T", 9}, {"NOSECTION", 1}, {"", 1}, {"T", 6}};  // ID 6 lists 2 parameters but has 1
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.card << " " << c.id);
    gen_SetCurCardName(c.card);
    uint8_t buffer[4] = {};
    EXPECT_EQ(gen_Read(c.id, nullptr, buffer, buffer, 2), 1);
    EXPECT_EQ(gen_Write(c.id, nullptr, buffer, buffer, 2), 1);
    EXPECT_EQ(gen_Authentication(c.id, nullptr, buffer, buffer, 2, buffer, 2), 1);
    EXPECT_EQ(g_Status, 0x31);
  }
  // T is still selected from the last case and ID=1 is complete, so the refusal comes from the
  // arguments and not from the template lookup.
  EXPECT_EQ(gen_Read(1, nullptr, nullptr, nullptr, -1), 1);
  // One check for all thirteen calls above: none of them reached the USB layer.
  EXPECT_TRUE(sim_.UsbCalls().empty());
}

TEST_F(GenericCallsTest, CardReadsAndWritesThroughTheLoadedProgram) {
  Open();
  gen_SetCurCardName("AT24C02");
  // The card name has to be chosen before gen_Init, which takes no argument to say which card is
  // meant.
  ASSERT_EQ(gen_Init(), 0);
  const uint8_t address[] = {0x00, 0x20};
  const uint8_t data[] = {0xDE, 0xAD, 0xBE, 0xEF};
  ASSERT_EQ(gen_Write(3, nullptr, address, data, 4), 0);
  uint8_t back[6] = {};
  // Reads from one byte before the written range to one byte after it. Untouched cells of the
  // simulated card hold their own address here, so 1F and 24 around the four data bytes show that
  // the write hit 0x20 to 0x23 and nothing beside them.
  const uint8_t before[] = {0x00, 0x1F};
  ASSERT_EQ(gen_Read(2, nullptr, before, back, 6), 0);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 6), (std::vector<uint8_t>{0x1F, 0xDE, 0xAD, 0xBE, 0xEF, 0x24}));

  // An address beyond the card is the card program's refusal.
  const uint8_t beyond[] = {0x01, 0x00};
  // Filled beforehand so that the last check can tell a refused read from one that wrote to the
  // buffer. Address 0x0100 is 256, the first one past the card's 256 bytes.
  uint8_t untouched[2] = {0x11, 0x22};
  EXPECT_EQ(gen_Read(2, nullptr, beyond, untouched, 2), 1);
  EXPECT_EQ(g_Status, 0x33);
  EXPECT_EQ(untouched[0], 0x11);
}

TEST_F(GenericCallsTest, ProgramInformation) {
  Open();
  gen_SetCurCardName("AT24C04");
  ASSERT_EQ(gen_Init(), 0);
  uint8_t name[24];
  uint32_t values[4];
  uint8_t type[24];
  uint8_t head[80];
  ASSERT_EQ(gen_GetHexInfo(200, name, values, type, head), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(name), "OSIM AT24C04");
  const std::vector<uint8_t> program = ostrel_test::ExpectedProgram("AT24C04");
  EXPECT_EQ(values[0], program.size());
  EXPECT_EQ(values[2], 1u);
  EXPECT_EQ(values[3], 256u);
  EXPECT_STREQ(reinterpret_cast<char*>(type), "AT24C04");
  // Compares the whole program, not just its beginning, so the program has to fit in the 80 bytes
  // of head.
  EXPECT_EQ(std::memcmp(head, program.data(), program.size()), 0);
  // No data in the frame: the block's parameters are not read.
  EXPECT_EQ(sim_.HostMessages().back().bytes.size(), 46u);
}

}  // namespace
}  // namespace ostrel
