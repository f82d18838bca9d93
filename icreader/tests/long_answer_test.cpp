// Answers of 256 bytes: in T=0 a P3 of 00 asks for 256 bytes and 61 00
// announces 256, on every path that reads a card's answer.
#include <gtest/gtest.h>

#include <functional>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cpucard_harness.h"

namespace ostrel_test {
namespace {

const Bytes kKey16 = Hex("0123456789ABCDEFFEDCBA9876543210");
constexpr uint8_t kPlainFile = 9;
constexpr uint8_t kMacFile = 10;
constexpr std::size_t kFileSize = 300;

class LongAnswerTest : public CpuCardTest {
 protected:
  // Two binary files of 300 bytes in the MF, one open, one MAC-protected
  // under key 1, both holding Content().
  void SetUp() override {
    CpuCardTest::SetUp();
    OpenCard();
    card_->set_key(0, 1, kKey16.data(), static_cast<int32_t>(kKey16.size()));
    uint8_t sw[2] = {};
    const OstrelAccessBlock open{.protection = 0, .key_flag = 0, .read_rights = 0xF0, .write_rights = 0xF0};
    const OstrelAccessBlock mac{.protection = 0x80, .key_flag = 1, .read_rights = 0xF0, .write_rights = 0xF0};
    ASSERT_EQ(Create_Binary_File(kPlainFile, kFileSize, open, {.number = 0, .bits = 0}, sw), 0);
    ASSERT_EQ(Create_Binary_File(kMacFile, kFileSize, mac, {.number = 1, .bits = 3}, sw), 0);
    const Bytes content = Content();
    for (uint8_t offset : {0, 200}) {
      const int32_t length = offset == 0 ? 200 : static_cast<int32_t>(kFileSize) - 200;
      ASSERT_EQ(Update_Binary(kPlainFile, offset, length, content.data() + offset, 0, 0, nullptr, sw), 0);
      ASSERT_EQ(Update_Binary(kMacFile, offset, length, content.data() + offset, 0x80, 16, kKey16.data(), sw), 0);
    }
    ClearLog();
  }

  static Bytes Content() {
    Bytes content(kFileSize);
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7 + 3);
    return content;
  }

  // The length asked for by the last read of the card's answer.
  std::size_t LastAnswerRead() const {
    const std::vector<PipeOp> ops = PipeOps();
    for (auto op = ops.rbegin(); op != ops.rend(); ++op) {
      if (!op->write && op->command == 6) return op->length;
    }
    return 0;
  }
};

// READ BINARY 00 B0 89 00 00 with nothing in between: the 256 bytes come with
// the 90 00.
TEST_F(LongAnswerTest, CaseTwoWithLeZeroReads256Bytes) {
  struct Case {
    const char* name;
    int32_t sw_fault;  // SW the card answers to the first command, 0 none
    std::function<int16_t(uint8_t*, uint8_t*)> call;
    std::vector<Bytes> apdus;
  };
  const Bytes read = Hex("00B0890000");
  uint8_t length = 0x55;
  const Case cases[] = {
      {"cpu_apdu2", 0, [](uint8_t* r, uint8_t* sw) { return cpu_apdu2(1, 0x00, 0xB0, 0x89, 0x00, 0, r, sw); }, {read}},
      {"cpu_apdu2_mod", 0, [](uint8_t* r, uint8_t* sw) { return cpu_apdu2_mod(1, 0x00, 0xB0, 0x89, 0x00, 0, r, sw); },
       {read}},
      {"Read_Binary", 0,
       [&](uint8_t* r, uint8_t* sw) { return Read_Binary(kPlainFile, 0, 0, &length, r, 0, 0, nullptr, sw); },
       {read}},
      // A card that asks for the exact length 256 (6C 00) is asked again with
      // P3 00.
      {"Read_Binary after 6C 00", 0x6C00,
       [&](uint8_t* r, uint8_t* sw) { return Read_Binary(kPlainFile, 0, 0, &length, r, 0, 0, nullptr, sw); },
       {read, read}},
  };
  const Bytes content = Content();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    if (c.sw_fault != 0) card_->set_fault(0, OSTREL_SIM_CPU_FAULT_SW, c.sw_fault);
    Bytes response(kFileSize, 0xEE);
    uint8_t sw[2] = {};
    EXPECT_EQ(c.call(response.data(), sw), 0);
    EXPECT_EQ(Sw(sw), Hex("9000"));
    EXPECT_EQ(Apdus(), c.apdus);
    EXPECT_EQ(LastAnswerRead(), 258u);
    EXPECT_EQ(Bytes(response.begin(), response.begin() + 256), Bytes(content.begin(), content.begin() + 256));
    EXPECT_EQ(response[256], 0xEE);
  }
  // 256 travels in the one-byte length as 0.
  EXPECT_EQ(length, 0);
}

// 61 00 after a case-3 command: GET RESPONSE 00 C0 00 00 00 fetches 256
// bytes.
TEST_F(LongAnswerTest, SixtyOneZeroFetches256Bytes) {
  const uint8_t mf[2] = {0x3F, 0x00};
  const char name[] = "1PAY.SYS.DDF01";
  const uint8_t* name_bytes = reinterpret_cast<const uint8_t*>(name);
  uint8_t length = 0x55;
  struct Case {
    const char* name;
    std::function<int16_t(uint8_t*, uint8_t*)> call;
  };
  // The card's answer to a SELECT, announced as 61 00 and filled with zeros
  // to 256 bytes.
  const Case cases[] = {
      {"cpu_apdu4", [&](uint8_t* r, uint8_t* sw) { return cpu_apdu4(1, 0x00, 0xA4, 0x00, 0x00, 2, mf, 0, &length, r, sw); }},
      {"cpu_apdu4_mod",
       [&](uint8_t* r, uint8_t* sw) { return cpu_apdu4_mod(1, 0x00, 0xA4, 0x00, 0x00, 2, mf, 0, &length, r, sw); }},
      {"Select_File_FID", [&](uint8_t* r, uint8_t* sw) { return Select_File_FID(0x3F00, &length, r, sw); }},
      {"Select_File_Name",
       [&](uint8_t* r, uint8_t* sw) { return Select_File_Name(sizeof name - 1, name_bytes, &length, r, sw); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    card_->set_fault(0, OSTREL_SIM_CPU_FAULT_ANNOUNCE, 0);
    Bytes response(kFileSize, 0xEE);
    uint8_t sw[2] = {};
    length = 0x55;
    EXPECT_EQ(c.call(response.data(), sw), 0);
    EXPECT_EQ(Sw(sw), Hex("9000"));
    ASSERT_EQ(Apdus().size(), 2u);
    EXPECT_EQ(Apdus()[1], Hex("00C0000000"));
    EXPECT_EQ(LastAnswerRead(), 258u);
    EXPECT_EQ(length, 0);  // 256 in one byte
    EXPECT_EQ(Bytes(response.begin(), response.begin() + 4), Hex("6F15840E"));
    EXPECT_EQ(Bytes(response.begin() + 23, response.begin() + 256), Bytes(233, 0x00));
    EXPECT_EQ(response[256], 0xEE);
  }
}

// A MAC-protected READ BINARY with Le 0: 252 bytes and their MAC fill one
// 256-byte answer behind 61 00.
TEST_F(LongAnswerTest, ProtectedReadOfAFullAnswer) {
  uint8_t length = 0;
  Bytes response(kFileSize, 0xEE);
  uint8_t sw[2] = {};
  EXPECT_EQ(Read_Binary(kMacFile, 0, 0, &length, response.data(), 0x80, 16, kKey16.data(), sw), 0);
  EXPECT_EQ(Sw(sw), Hex("9000"));
  const std::vector<Bytes> apdus = Apdus();
  ASSERT_EQ(apdus.size(), 3u);
  EXPECT_EQ(apdus[0], Hex("0084000004"));
  EXPECT_EQ(Bytes(apdus[1].begin(), apdus[1].begin() + 5), Hex("04B08A0004"));
  EXPECT_EQ(apdus[2], Hex("00C0000000"));
  EXPECT_EQ(LastAnswerRead(), 258u);
  EXPECT_EQ(length, 252);
  const Bytes content = Content();
  EXPECT_EQ(Bytes(response.begin(), response.begin() + 252), Bytes(content.begin(), content.begin() + 252));
  EXPECT_EQ(response[252], 0xEE);
}

}  // namespace
}  // namespace ostrel_test
