// The CPU-card APDU engine and card commands, through the exports, against
// the simulated T=0 card.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cpucard_harness.h"

namespace ostrel_test {
namespace {

// These are 15 bytes; the length checks below build on that number.
const Bytes kAtr = Hex("3B6D00004F53494D2043505520 3031");
constexpr OstrelAccessBlock kOpenAccess{.protection = 0, .key_flag = 0, .read_rights = 0xF0, .write_rights = 0xF0};
constexpr OstrelKeyBlock kNoKey{.number = 0, .bits = 0};

TEST_F(CpuCardTest, ResetsAnswerTheAtr) {
  OpenCard();
  // `command` and `mode` are what the first pipe operation of a reset must carry: 0 or 16 for the
  // plain or _mod call, and mode 0 for a cool or 1 for a warm reset.
  struct Case {
    const char* name;
    std::function<int16_t(uint8_t*, uint8_t*)> reset;
    uint8_t command;
    uint8_t mode;
  };
  const Case cases[] = {
      {"coolrst_cpu", [](uint8_t* l, uint8_t* a) { return coolrst_cpu(1, l, a); }, 0, 0},
      {"warmrst_cpu", [](uint8_t* l, uint8_t* a) { return warmrst_cpu(1, l, a); }, 0, 1},
      {"coolrst_cpu_mod", [](uint8_t* l, uint8_t* a) { return coolrst_cpu_mod(1, l, a); }, 16, 0},
      {"warmrst_cpu_mod", [](uint8_t* l, uint8_t* a) { return warmrst_cpu_mod(1, l, a); }, 16, 1},
      {"CoolRst", [](uint8_t* l, uint8_t* a) { return CoolRst(l, a); }, 0, 0},
      {"WarmRst", [](uint8_t* l, uint8_t* a) { return WarmRst(l, a); }, 0, 1},
  };
  for (const Case& c : cases) {
    ClearLog();
    uint8_t length = 0;
    // The filler is longer than the ATR, so the byte just behind the answer shows whether the call
    // wrote too far.
    Bytes atr(40, 0xEE);
    EXPECT_EQ(c.reset(&length, atr.data()), 0) << c.name;
    EXPECT_EQ(length, kAtr.size()) << c.name;
    EXPECT_EQ(Bytes(atr.begin(), atr.begin() + length), kAtr) << c.name;
    EXPECT_EQ(atr[length], 0xEE) << c.name;
    const std::vector<PipeOp> ops = PipeOps();
    // ASSERT, because the lines below index the three operations.
    ASSERT_EQ(ops.size(), 3u) << c.name;
    EXPECT_EQ(ops[0].command, c.command) << c.name;
    EXPECT_EQ(ops[0].bytes, Bytes{c.mode}) << c.name;
    EXPECT_EQ(ops[1].length, 1u) << c.name;
    // The last operation is one byte longer than the ATR, here 15 + 1 = 16.
    EXPECT_EQ(ops[2].length, kAtr.size() + 1) << c.name;
  }
  // The safe bracket was closed after each safe reset.
  EXPECT_EQ(card_->counter(0, OSTREL_SIM_CPU_SAFE_COMMANDS, 0), 2);
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_SAFE_FLAG), 0);
}

TEST_F(CpuCardTest, AtrIsBoundedAndNeverCopiedFromAFailedRead) {
  OpenCard();
  // The card now claims an ATR of 255 bytes. The call must cut this to 33, so index 33 of the
  // 40-byte buffer keeps its filler and the last pipe operation is 33 + 1 = 34 bytes long.
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_ATR_LENGTH, 255);
  uint8_t length = 0;
  Bytes atr(40, 0xEE);
  EXPECT_EQ(coolrst_cpu(1, &length, atr.data()), 0);
  EXPECT_EQ(length, 33);
  EXPECT_EQ(Bytes(atr.begin(), atr.begin() + 15), kAtr);
  EXPECT_EQ(atr[33], 0xEE);
  EXPECT_EQ(PipeOps().back().length, 34u);

  // A short answer to the ATR read: nothing reaches the buffer.
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_SHORT_ANSWER, 3);
  // The first reset wrote 33 bytes, so the filler is restored before the buffer is checked for
  // being untouched.
  std::fill(atr.begin(), atr.end(), 0xEE);
  uint8_t first = 0;
  EXPECT_EQ(coolrst_cpu(1, &first, atr.data()), -1);
  EXPECT_EQ(atr, Bytes(40, 0xEE));
}

TEST_F(CpuCardTest, EdgeCasesOfTheNamedCommands) {
  OpenCard();
  uint8_t sw[2] = {};
  uint8_t response[32] = {};
  // One byte more than the 16-byte DF name that is accepted further down.
  const uint8_t name17[17] = {};
  struct Refusal {
    const char* name;
    std::function<int16_t()> call;
  };
  // Most arguments sit one step outside a limit whose inner side is accepted: challenge length 3
  // against 4, record count 255 against 254, record length 179 against 178, name length 17 against
  // 16.
  const Refusal refusals[] = {
      {"Get_Challenge 3", [&] { return Get_Challenge(3, response, sw); }},
      {"Get_Challenge 17", [&] { return Get_Challenge(17, response, sw); }},
      {"fixed count 1", [&] { return Create_Fixed_RecordFile(1, 1, 10, kOpenAccess, kNoKey, sw); }},
      {"fixed count 255", [&] { return Create_Fixed_RecordFile(1, 255, 10, kOpenAccess, kNoKey, sw); }},
      {"fixed length 0", [&] { return Create_Fixed_RecordFile(1, 5, 0, kOpenAccess, kNoKey, sw); }},
      {"fixed length 179", [&] { return Create_Fixed_RecordFile(1, 5, 179, kOpenAccess, kNoKey, sw); }},
      {"cyclic count 1", [&] { return Create_Cyc_RecordFile(1, 1, 10, kOpenAccess, kNoKey, sw); }},
      {"cyclic length 179", [&] { return Create_Cyc_RecordFile(1, 5, 179, kOpenAccess, kNoKey, sw); }},
      {"DF name 17", [&] { return Create_DF_File(0x1001, 0x200, 0xF0, 0xF0, 17, name17, sw); }},
  };
  for (const Refusal& r : refusals) {
    ClearLog();
    // Cleared for each case, so 6F00 must have been written by this very call and not by the one
    // before.
    sw[0] = sw[1] = 0;
    EXPECT_EQ(r.call(), 1) << r.name;
    EXPECT_EQ(Sw(sw), Hex("6F00")) << r.name;
    // Nothing went to the reader, so the status 6F00 is made up on the host side.
    EXPECT_TRUE(PipeOps().empty()) << r.name;
  }

  ClearLog();
  EXPECT_EQ(Get_Challenge(4, response, sw), 0);
  ASSERT_EQ(Apdus().size(), 1u);
  // The last byte is the number of random bytes asked for.
  EXPECT_EQ(Apdus()[0], Hex("0084000004"));

  ClearLog();
  EXPECT_EQ(Create_DF_File(0x1001, 0x0200, 0xF0, 0xF1, 16, reinterpret_cast<const uint8_t*>("ADF.HOTEL.GUESTS"), sw),
            0);
  const std::vector<Bytes> create = Apdus();
  ASSERT_EQ(create.size(), 1u);
  // The file ID 1001 travels in P1 and P2. Lc is 0x18 = 24, made of 8 bytes of file data and the
  // 16-byte name. The comparison ends after those 8 bytes, at 5 + 8 = 13, so the name itself is
  // not compared here.
  EXPECT_EQ(Bytes(create[0].begin(), create[0].begin() + 13), Hex("80E0100118 380200F0F1FFFFFF"));

  // The widest record files are accepted.
  EXPECT_EQ(Create_Fixed_RecordFile(2, 254, 1, kOpenAccess, kNoKey, sw), 0);
  EXPECT_EQ(Create_Cyc_RecordFile(3, 2, 178, kOpenAccess, kNoKey, sw), 0);
}

TEST_F(CpuCardTest, CaseFourFetchesWhatTheCardAnnounces) {
  OpenCard();
  uint8_t sw[2] = {};
  uint8_t length = 0;
  Bytes response(300, 0xEE);
  const uint8_t mf[2] = {0x3F, 0x00};

  // 61 10: GET RESPONSE of 16 bytes.
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_ANNOUNCE, 0x10);
  // Le is 0 here, so the length announced by the card decides how much is fetched.
  EXPECT_EQ(cpu_apdu4(1, 0x00, 0xA4, 0x00, 0x00, 2, mf, 0, &length, response.data(), sw), 0);
  EXPECT_EQ(length, 16);
  EXPECT_EQ(Sw(sw), Hex("9000"));
  ASSERT_EQ(Apdus().size(), 2u);
  EXPECT_EQ(Apdus()[1], Hex("00C0000010"));
  EXPECT_EQ(response[16], 0xEE);

  // 61 FF against Le 16: the card's length is bounded by the caller's.
  ClearLog();
  std::fill(response.begin(), response.end(), 0xEE);
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_ANNOUNCE, 0xFF);
  EXPECT_EQ(cpu_apdu4(1, 0x00, 0xA4, 0x00, 0x00, 2, mf, 16, &length, response.data(), sw), 0);
  EXPECT_EQ(length, 16);
  // The fetch itself asks for 0x10 bytes, so the limit is applied before the second exchange and
  // not when copying.
  EXPECT_EQ(Apdus()[1], Hex("00C0000010"));
  EXPECT_EQ(response[16], 0xEE);

  // 6A 82: no GET RESPONSE.
  ClearLog();
  const uint8_t missing[2] = {0x7F, 0x01};
  // The raw call answers 0 because the exchange worked, and leaves the card's status for the
  // caller to judge. The named command below turns the same kind of refusal into 1.
  EXPECT_EQ(cpu_apdu4(1, 0x00, 0xA4, 0x00, 0x00, 2, missing, 0, &length, response.data(), sw), 0);
  EXPECT_EQ(Sw(sw), Hex("6A82"));
  EXPECT_EQ(Apdus().size(), 1u);
  EXPECT_EQ(Select_File_FID(0x7F01, &length, response.data(), sw), 1);

  // The safe variant brackets both halves and leaves the data alone.
  ClearLog();
  const Bytes data = Hex("3F00");
  // The call works on a copy, which is compared with the original afterwards.
  Bytes sent = data;
  uint8_t safe_sw[2] = {};
  EXPECT_EQ(cpu_apdu4_mod(1, 0x00, 0xA4, 0x00, 0x00, 2, sent.data(), 0, &length, response.data(), safe_sw), 0);
  EXPECT_EQ(sent, data);
  EXPECT_EQ(Sw(safe_sw), Hex("9000"));
  // Collects the command of each write operation: one for the command half and one for the GET
  // RESPONSE half, in that order.
  std::vector<uint8_t> commands;
  for (const PipeOp& op : PipeOps()) {
    if (op.write) commands.push_back(op.command);
  }
  EXPECT_EQ(commands, (std::vector<uint8_t>{19, 18}));
  // A flag of 0 shows that the bracket was closed after the second half.
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_SAFE_FLAG), 0);
  EXPECT_EQ(Bytes(response.begin(), response.begin() + 4), Hex("6F15840E"));
}

TEST_F(CpuCardTest, RawExchangesAndReaderFailures) {
  OpenCard();
  // Recognisable values, so that a status that was kept can be told from one that was written.
  uint8_t sw[2] = {0x11, 0x22};
  // An Lc whose frame would wrap is refused before the card sees anything.
  Bytes data(255, 0x31);
  // The frame is 5 header bytes plus the data: 251 makes 256, which no longer fits in one byte,
  // while 250 makes 255 and is sent below.
  EXPECT_EQ(cpu_apdu3(1, 0x00, 0x20, 0x00, 0x01, 251, data.data(), sw), -1);
  EXPECT_EQ(Sw(sw), Hex("6F00"));
  // The named command reports the same refusal as 1, where the raw call gives -1.
  EXPECT_EQ(Verify_PIN(1, 251, data.data(), sw), 1);
  EXPECT_TRUE(PipeOps().empty());
  EXPECT_EQ(cpu_apdu3(1, 0x00, 0x20, 0x00, 0x01, 250, data.data(), sw), 0);
  EXPECT_EQ(Apdus().back().size(), 255u);

  // A short answer from the reader is a failed exchange: -1, SW kept.
  sw[0] = 0x11;
  sw[1] = 0x22;
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_SHORT_ANSWER, 3);
  EXPECT_EQ(cpu_apdu1(1, 0x80, 0x0E, 0x00, 0x00, 0, sw), -1);
  EXPECT_EQ(Sw(sw), Hex("1122"));
  // The fault hits one exchange, so the same call repeated now succeeds.
  EXPECT_EQ(cpu_apdu1(1, 0x80, 0x0E, 0x00, 0x00, 0, sw), 0);
  EXPECT_EQ(Sw(sw), Hex("9000"));

  uint8_t challenge[8] = {};
  EXPECT_EQ(cpu_apdu2_mod(1, 0x00, 0x84, 0x00, 0x00, 8, challenge, sw), 0);
  EXPECT_EQ(Sw(sw), Hex("9000"));
  // A failed exchange inside the safe bracket still closes it.
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_SHORT_ANSWER, 3);
  EXPECT_EQ(cpu_apdu2_mod(1, 0x00, 0x84, 0x00, 0x00, 8, challenge, sw), -1);
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_SAFE_FLAG), 0);
  // The failed exchange also leaves its mark in the global status.
  EXPECT_NE(g_Status, 0);
  EXPECT_EQ(chk_cpu(1), 0);
  uint16_t version = 0;
  EXPECT_EQ(MCU_SoftWare_Ver(&version), 0);
  EXPECT_EQ(version, 0x0102);
  EXPECT_EQ(PC_SoftWare_Ver(), 0x110);
  // With the card gone, the two calls report failure differently: chk_cpu with -1 and Init_CPUCard
  // with 1.
  sim_->remove_card(0);
  EXPECT_EQ(chk_cpu(1), -1);
  EXPECT_EQ(Init_CPUCard(), 1);
}

TEST_F(CpuCardTest, NamedCommandsReachTheCpuCardAfterAnotherCardType) {
  OpenCard();
  // PIN number 1 is three bytes long and starts with three tries.
  card_->set_pin(0, 1, Hex("123456").data(), 3, 3);
  // A memory-card call selects its card type and loads its program (and
  // fails: the card in the reader is a CPU card).
  uint8_t byte = 0;
  EXPECT_EQ(srd_24c02(1, 0, 1, &byte), -1);
  // The card name is switched even though the call failed, so the next CPU-card command starts
  // from the wrong type.
  EXPECT_STREQ(g_szCurCardName, "AT24C02");
  ClearLog();
  uint8_t sw[2] = {};
  // Must select the CPU card again and load its program before the APDU can go out; the checks
  // below cover the name, the program and the APDU.
  EXPECT_EQ(Verify_PIN(1, 3, Hex("123456").data(), sw), 0);
  EXPECT_EQ(Sw(sw), Hex("9000"));
  EXPECT_STREQ(g_szCurCardName, "CPUCARD");
  EXPECT_EQ(sim_.Program(0), ExpectedProgram("CPUCARD"));
  // P2 is the PIN number and Lc its length, followed by the PIN as given.
  EXPECT_EQ(Apdus().back(), Hex("0020000103123456"));
  // A wrong PIN counts down.
  EXPECT_EQ(Verify_PIN(1, 3, Hex("654321").data(), sw), 1);
  // The low digit of 63 Cx is the number of tries left, here 2.
  EXPECT_EQ(Sw(sw), Hex("63C2"));
  EXPECT_EQ(card_->counter(0, OSTREL_SIM_CPU_PIN_TRIES, 1), 2);
}

TEST_F(CpuCardTest, FilesAreCreatedWrittenAndRead) {
  OpenCard();
  uint8_t sw[2] = {};
  uint8_t length = 0;
  Bytes response(256, 0);
  // The creations use ASSERT because the reads and writes below need these files to exist.
  ASSERT_EQ(Create_DF_File(0x1001, 0x0800, 0xF0, 0xF0, 9, reinterpret_cast<const uint8_t*>("HOTEL.APP"), sw), 0);
  ASSERT_EQ(Create_Key_File(0x20, 0x100, 0xF0, sw), 0);
  // The size 0x100 follows the first data byte as 01 00, high byte first.
  ASSERT_EQ(Apdus().back(), Hex("80E0000007 3F010000F0FFFF"));
  ASSERT_EQ(Create_Binary_File(5, 256, kOpenAccess, kNoKey, sw), 0);
  ASSERT_EQ(Create_Fixed_RecordFile(6, 3, 8, kOpenAccess, kNoKey, sw), 0);
  ASSERT_EQ(Create_Var_RecordFile(7, 64, kOpenAccess, kNoKey, sw), 0);
  ASSERT_EQ(Create_Cyc_RecordFile(8, 2, 4, kOpenAccess, kNoKey, sw), 0);
  ASSERT_EQ(Create_eBankBook_File(9, 0xF0, 0xF0, 0x00, sw), 0);
  // The file number 9 is P2, and the last argument, 0x00, is the final byte.
  EXPECT_EQ(Apdus().back(), Hex("80E00009072F0208F0F0FF00"));

  ClearLog();
  const Bytes guest = Hex("0102030405");
  EXPECT_EQ(Update_Binary(5, 200, 5, guest.data(), 0, 0, nullptr, sw), 0);
  EXPECT_EQ(Read_Binary(5, 200, 5, &length, response.data(), 0, 0, nullptr, sw), 0);
  // P1 is 0x80 plus the file number 5, giving 85, and P2 is the offset 200 = C8.
  EXPECT_EQ(Apdus()[0], Hex("00D685C805 0102030405"));
  EXPECT_EQ(Apdus()[1], Hex("00B085C805"));
  EXPECT_EQ(length, 5);
  EXPECT_EQ(Bytes(response.begin(), response.begin() + 5), guest);

  const Bytes record = Hex("1112131415161718");
  EXPECT_EQ(Update_Fixed_Record(6, 2, 8, record.data(), 0, 0, nullptr, sw), 0);
  // P1 is the record number. P2 holds the file number in its upper five bits and 4 in the lower
  // three: 6 * 8 + 4 = 52 = 0x34.
  EXPECT_EQ(Apdus().back(), Hex("00DC0234 08 1112131415161718"));
  // A wrong Le: the card answers 6C 08 and the read is sent again.
  ClearLog();
  EXPECT_EQ(Read_Fixed_Record(6, 2, 4, &length, response.data(), 0, 0, nullptr, sw), 0);
  EXPECT_EQ(Apdus(), (std::vector<Bytes>{Hex("00B2023404"), Hex("00B2023408")}));
  // The second read fetched 8 bytes, yet the caller gets the 4 it asked for.
  EXPECT_EQ(length, 4);
  EXPECT_EQ(Bytes(response.begin(), response.begin() + 4), Hex("11121314"));
  // File 6 was created with fixed records; the cyclic read call returns the same record from it.
  EXPECT_EQ(Read_Cyc_Record(6, 2, 8, &length, response.data(), 0, 0, nullptr, sw), 0);
  EXPECT_EQ(Bytes(response.begin(), response.begin() + 8), record);

  // File 8 has room for two records, so the third append pushes out the oldest, A1A2A3A4.
  for (const char* entry : {"A1A2A3A4", "B1B2B3B4", "C1C2C3C4"}) {
    EXPECT_EQ(Append_Cyc_Record(8, 4, Hex(entry).data(), 0, 0, nullptr, sw), 0) << entry;
  }
  // An append leaves the lower three bits of P2 at 0: 8 * 8 = 64 = 0x40.
  EXPECT_EQ(Apdus().back(), Hex("00E20040 04 C1C2C3C4"));
  // Record 1 of a cyclic file is the newest one.
  EXPECT_EQ(Read_Cyc_Record(8, 1, 4, &length, response.data(), 0, 0, nullptr, sw), 0);
  EXPECT_EQ(Bytes(response.begin(), response.begin() + 4), Hex("C1C2C3C4"));

  // The cyclic append call also serves the variable-record file 7.
  EXPECT_EQ(Append_Cyc_Record(7, 3, Hex("010203").data(), 0, 0, nullptr, sw), 0);
  // The update is given 1, 4 and the read below 4, 1 for the same two bytes: the two calls take
  // these arguments in opposite order.
  EXPECT_EQ(Update_Var_Record(7, 1, 4, 2, Hex("0A0B").data(), 0, 0, nullptr, sw), 0);
  EXPECT_EQ(Read_Var_Record(7, 4, 1, 2, &length, response.data(), 0, 0, nullptr, sw), 0);
  EXPECT_EQ(Bytes(response.begin(), response.begin() + 2), Hex("0A0B"));

  Bytes stored(300);
  // Two records of 4 bytes make 8, stored newest first.
  EXPECT_EQ(card_->file(0, 0x1001, 8, stored.data(), 300), 8);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 8), Hex("C1C2C3C4B1B2B3B4"));

  // The DF is found again by name; a card error comes back unchanged.
  const std::string name = "HOTEL.APP";
  EXPECT_EQ(Select_File_Name(static_cast<uint8_t>(name.size()), reinterpret_cast<const uint8_t*>(name.data()), &length,
                             response.data(), sw),
            0);
  // File 6 was created with three records, so record 9 does not exist.
  EXPECT_EQ(Read_Fixed_Record(6, 9, 8, &length, response.data(), 0, 0, nullptr, sw), 1);
  EXPECT_EQ(Sw(sw), Hex("6A83"));
  EXPECT_EQ(Erase_MF(sw), 0);
  // Erasing the MF removed the DF and its files with it, so the lookup that gave 8 above now gives
  // -1.
  EXPECT_EQ(card_->file(0, 0x1001, 8, stored.data(), 300), -1);
}

}  // namespace
}  // namespace ostrel_test
