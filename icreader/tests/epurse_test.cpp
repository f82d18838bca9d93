// E-purse transactions end to end against the simulated card.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cpucard_harness.h"

namespace ostrel_test {
namespace {

// Runs loads, purchases, withdrawals, balance reads and trade proofs against a simulated CPU card,
// and compares what the call returns with the record it fills and the balance the card keeps.
// OpenPurse stores the keys on the card, and Load and Purchase put keys into the parameter block;
// the MACs agree only while both sides hold the same ones. The blocks point at record_ and sw_ of
// the fixture, so each transaction overwrites the results of the last, and they must be checked
// before the next call. Faults are armed just before the call they should disturb.
const Bytes kLoadKey16 = Hex("11223344556677888877665544332211");
const Bytes kPurchaseKey16 = Hex("A1A2A3A4A5A6A7A8B1B2B3B4B5B6B7B8");
const Bytes kTacKey = Hex("0F1E2D3C4B5A69788796A5B4C3D2E1F0");
const Bytes kTerminal = Hex("000000112233");

class EpurseTest : public CpuCardTest {
 protected:
  // Slot 0x100 takes the load key, 0x101 the purchase key and 0x102 the TAC key. The length passed
  // along decides between single DES with 8 bytes and triple DES with 16, so a test that changes
  // the key length must store the key on the card again.
  void OpenPurse(const Bytes& load_key, const Bytes& purchase_key) {
    OpenCard();
    card_->set_key(0, 0x100, load_key.data(), static_cast<int32_t>(load_key.size()));
    card_->set_key(0, 0x101, purchase_key.data(), static_cast<int32_t>(purchase_key.size()));
    card_->set_key(0, 0x102, kTacKey.data(), 16);
  }

  // The amount goes in high byte first, so 70000 becomes 00 01 11 70. The block keeps pointers to
  // the fixture's buffers and is of use only while the fixture lives. Type 1 is the deposit and
  // type 2 the purse.
  OstrelLoadBlock Load(uint8_t type, const Bytes& key, uint32_t amount) {
    OstrelLoadBlock block{};
    block.type = type;
    block.key_length = static_cast<uint8_t>(key.size());
    std::memcpy(block.load_key, key.data(), key.size());
    std::memcpy(block.tac_key, kTacKey.data(), 16);
    for (int i = 0; i < 4; ++i) block.amount[i] = static_cast<uint8_t>(amount >> (24 - 8 * i));
    std::memcpy(block.terminal_id, kTerminal.data(), 6);
    std::memcpy(block.date, Hex("20261214").data(), 4);
    std::memcpy(block.time, Hex("113000").data(), 3);
    block.record = record_;
    block.sw = sw_;
    return block;
  }

  // Type selects the application as in Load, while kind selects the operation: 1 is a purchase, 2
  // a withdrawal. A withdrawal is accepted from the deposit only. The purchase key is the one
  // OpenPurse stores in slot 0x101.
  OstrelPurchaseBlock Purchase(uint8_t type, int32_t kind, const Bytes& key, uint32_t amount) {
    OstrelPurchaseBlock block{};
    block.type = type;
    block.kind = kind;
    block.key_index = 1;
    block.key_length = static_cast<uint8_t>(key.size());
    std::memcpy(block.purchase_key, key.data(), key.size());
    std::memcpy(block.tac_key, kTacKey.data(), 16);
    for (int i = 0; i < 4; ++i) block.amount[i] = static_cast<uint8_t>(amount >> (24 - 8 * i));
    std::memcpy(block.terminal_id, kTerminal.data(), 6);
    std::memcpy(block.terminal_serial, Hex("00000107").data(), 4);
    std::memcpy(block.date, Hex("20261214").data(), 4);
    std::memcpy(block.time, Hex("120000").data(), 3);
    block.record = record_;
    block.sw = sw_;
    return block;
  }

  // Reads the balance through the exported call, not from the simulator, and overwrites sw_ on the
  // way. The first byte is widened before the shift because a value of 0x80 or more would not fit
  // a signed int.
  uint32_t Balance(uint8_t type) {
    uint8_t bytes[4] = {};
    EXPECT_EQ(Get_Balance(type, 4, bytes, sw_), 0);
    return static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
  }

  Bytes RecordBytes(std::size_t from, std::size_t count) const { return Bytes(record_ + from, record_ + from + count); }

  // A load fills all 18 bytes: old balance, new balance, two serial bytes, four zero bytes and the
  // TAC. A purchase has another layout, with the serial at 4, MAC2 at 9 and the TAC at 13.
  uint8_t record_[18] = {};
  uint8_t sw_[2] = {};
};

TEST_F(EpurseTest, LoadsPurchasesAndWithdrawals) {
  OpenPurse(kLoadKey16, kPurchaseKey16);
  card_->set_purse(0, 1, 1000, 0x500);
  struct LoadCase {
    uint8_t type;
    Bytes key;
    uint32_t amount;
  };
  // Both application types, with triple and single DES load keys.
  const LoadCase loads[] = {
      {1, kLoadKey16, 250}, {2, kLoadKey16, 70000}, {1, Bytes(kLoadKey16.begin(), kLoadKey16.begin() + 8), 5}};
  for (const LoadCase& c : loads) {
    // The card must get the short key too; otherwise it would compute MAC1 with the 16-byte key
    // and the load would fail.
    if (c.key.size() == 8) card_->set_key(0, 0x100, c.key.data(), 8);
    const uint32_t before = card_->balance(0, c.type);
    // Taken before the call, because the record must hold the serial this load used and not the
    // one the card moves on to.
    const int32_t serial = card_->counter(0, OSTREL_SIM_CPU_ONLINE_SERIAL, c.type);
    // The filler makes leftovers visible: the four zeros expected at offset 10 must really have
    // been written by the call.
    std::memset(record_, 0xEE, sizeof record_);
    EXPECT_EQ(Loading(Load(c.type, c.key, c.amount)), 0) << c.amount;
    EXPECT_EQ(Sw(sw_), Hex("9000"));
    EXPECT_EQ(card_->balance(0, c.type), before + c.amount);
    EXPECT_EQ(Balance(c.type), before + c.amount);
    const Bytes expected_before{static_cast<uint8_t>(before >> 24), static_cast<uint8_t>(before >> 16),
                                static_cast<uint8_t>(before >> 8), static_cast<uint8_t>(before)};
    const uint32_t after = before + c.amount;
    EXPECT_EQ(RecordBytes(0, 4), expected_before);
    EXPECT_EQ(RecordBytes(4, 4), (Bytes{static_cast<uint8_t>(after >> 24), static_cast<uint8_t>(after >> 16),
                                        static_cast<uint8_t>(after >> 8), static_cast<uint8_t>(after)}));
    EXPECT_EQ(RecordBytes(8, 2), (Bytes{static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)}));
    EXPECT_EQ(RecordBytes(10, 4), Bytes(4, 0));
    // The TAC proves the load: the card answers it again as proof.
    Bytes credit;
    // The loop keeps the last match, so credits of earlier loads that may still be in the log do
    // no harm.
    for (const Bytes& apdu : Apdus()) {
      if (apdu[0] == 0x80 && apdu[1] == 0x52) credit = apdu;
    }
    // Five header bytes and eleven of data: date (4), time (3) and MAC2 (4). MAC2 is therefore the
    // last four bytes, and with the TAC from the record it forms the proof.
    ASSERT_EQ(credit.size(), 16u);
    const Bytes proof = Cat(Bytes(credit.end() - 4, credit.end()), RecordBytes(14, 4));
    EXPECT_EQ(Get_Trade_Proof(c.type, record_ + 8, proof.data(), sw_), 0);
  }

  // A purchase from the deposit with an 8-byte key, then a withdrawal
  // (transaction type 4) and a purse purchase (type 6).
  struct DebitCase {
    uint8_t type;
    int32_t kind;
    Bytes key;
    uint32_t amount;
    uint8_t transaction_type;
  };
  const DebitCase debits[] = {{1, 1, Bytes(kPurchaseKey16.begin(), kPurchaseKey16.begin() + 8), 100, 5},
                              {1, 2, kPurchaseKey16, 30, 4},
                              {2, 1, kPurchaseKey16, 999, 6}};
  for (const DebitCase& c : debits) {
    card_->set_key(0, 0x101, c.key.data(), static_cast<int32_t>(c.key.size()));
    // Balances carry over from the loads above: the deposit stands at 1000 + 250 + 5 = 1255 when
    // the first purchase takes 100.
    const uint32_t before = card_->balance(0, c.type);
    const int32_t serial = card_->counter(0, OSTREL_SIM_CPU_OFFLINE_SERIAL, c.type);
    EXPECT_EQ(PurCash(Purchase(c.type, c.kind, c.key, c.amount)), 0) << int(c.transaction_type);
    EXPECT_EQ(card_->balance(0, c.type), before - c.amount);
    EXPECT_EQ(RecordBytes(4, 2), (Bytes{static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)}));
    // The deposit returns the 0x500 given to set_purse. The purse was never given such a value, so
    // it returns zeros.
    EXPECT_EQ(RecordBytes(6, 3), c.type == 1 ? Hex("000500") : Hex("000000"));
    // MAC2 then TAC is what the card proves the debit with.
    EXPECT_EQ(Get_Trade_Proof(c.transaction_type, record_ + 4, record_ + 9, sw_), 0) << int(c.transaction_type);
    // The same serial and proof under another transaction type must fail, so a caller has to ask
    // with the exact type of the debit.
    EXPECT_EQ(Get_Trade_Proof(c.transaction_type == 4 ? 5 : 4, record_ + 4, record_ + 9, sw_), 1);
  }
}

TEST_F(EpurseTest, AFailedMacNeverChangesABalance) {
  OpenPurse(kLoadKey16, kPurchaseKey16);
  card_->set_purse(0, 2, 500, 0);
  // A wrong load key: the card's MAC1 fails on the host and no CREDIT goes.
  ClearLog();
  const Bytes wrong = Hex("FFEEDDCCBBAA99887766554433221100");
  EXPECT_EQ(Loading(Load(2, wrong, 100)), 1);
  // 6F00 is set by the library when it refuses the card's answer itself, while 9302 further down
  // is the card's own refusal passed through.
  EXPECT_EQ(Sw(sw_), Hex("6F00"));
  EXPECT_EQ(Apdus().size(), 2u);  // INITIALIZE and its GET RESPONSE
  EXPECT_EQ(card_->balance(0, 2), 500u);

  // A MAC1 that arrives corrupted: the same.
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_MAC1, 0);
  EXPECT_EQ(Loading(Load(2, kLoadKey16, 100)), 1);
  EXPECT_EQ(card_->balance(0, 2), 500u);

  // A corrupted CREDIT or DEBIT is refused by the card.
  card_->set_purse(0, 1, 500, 0);
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_COMMAND_DATA, 1);  // INITIALIZE passes, CREDIT is hit
  EXPECT_EQ(Loading(Load(1, kLoadKey16, 100)), 1);
  EXPECT_EQ(Sw(sw_), Hex("9302"));
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_COMMAND_DATA, 1);
  EXPECT_EQ(PurCash(Purchase(1, 1, kPurchaseKey16, 100)), 1);
  EXPECT_EQ(Sw(sw_), Hex("9302"));
  EXPECT_EQ(card_->balance(0, 1), 500u);
  EXPECT_EQ(card_->balance(0, 2), 500u);
}

TEST_F(EpurseTest, ACorruptedPurchaseProofIsReportedWithTheCardsValues) {
  OpenPurse(kLoadKey16, kPurchaseKey16);
  card_->set_purse(0, 2, 500, 0);
  // MAC2 and TAC are each corrupted in turn, since either one alone must make the purchase fail.
  for (int32_t fault : {OSTREL_SIM_CPU_FAULT_MAC2, OSTREL_SIM_CPU_FAULT_TAC}) {
    ClearLog();
    card_->set_fault(0, fault, 0);
    const uint32_t before = card_->balance(0, 2);
    EXPECT_EQ(PurCash(Purchase(2, 1, kPurchaseKey16, 10)), 1) << fault;
    EXPECT_EQ(Sw(sw_), Hex("6F00")) << fault;
    // The card has debited; the record holds what it answered.
    EXPECT_EQ(card_->balance(0, 2), before - 10) << fault;
    Bytes answer;
    // Picks the card's answer to the debit by size: 46 bytes of headers and frame fields and ten
    // of data, of which the last eight are wanted. The log was cleared for this round, so no older
    // purchase can match.
    for (const Message& m : sim_.Messages()) {
      if (!m.from_host && m.bytes.size() == 46 + 10) answer.assign(m.bytes.end() - 8, m.bytes.end());
    }
    ASSERT_EQ(answer.size(), 8u) << fault;
    // The card sends the TAC first and MAC2 second, but the record stores MAC2 at 9 and the TAC at
    // 13, so the two halves are compared crosswise.
    EXPECT_EQ(RecordBytes(9, 4), Bytes(answer.begin() + 4, answer.end())) << fault;
    EXPECT_EQ(RecordBytes(13, 4), Bytes(answer.begin(), answer.begin() + 4)) << fault;
  }
}

TEST_F(EpurseTest, RefusalsSendNothing) {
  OpenPurse(kLoadKey16, kPurchaseKey16);
  // Has room for five bytes, so the refusal of length 5 comes from the length itself and not from
  // a short buffer.
  uint8_t balance[5] = {};
  const Bytes serial = Hex("0001");
  const Bytes expected(8, 0);
  struct Case {
    const char* name;
    std::function<int16_t()> call;
  };
  const Case cases[] = {
      {"load type 3", [&] { return Loading(Load(3, kLoadKey16, 1)); }},
      {"purchase type 3", [&] { return PurCash(Purchase(3, 1, kPurchaseKey16, 1)); }},
      {"purchase kind 3", [&] { return PurCash(Purchase(1, 3, kPurchaseKey16, 1)); }},
      {"purse withdrawal", [&] { return PurCash(Purchase(2, 2, kPurchaseKey16, 1)); }},
      {"balance length 5", [&] { return Get_Balance(1, 5, balance, sw_); }},
      {"balance type 0", [&] { return Get_Balance(0, 4, balance, sw_); }},
      {"proof type 8", [&] { return Get_Trade_Proof(8, serial.data(), expected.data(), sw_); }},
  };
  for (const Case& c : cases) {
    ClearLog();
    // Cleared so that 6F00 must come from this call and cannot be left over from the case before.
    sw_[0] = sw_[1] = 0;
    EXPECT_EQ(c.call(), 1) << c.name;
    EXPECT_EQ(Sw(sw_), Hex("6F00")) << c.name;
    // The arguments are checked before any traffic, so a refused call cannot have moved money.
    EXPECT_TRUE(PipeOps().empty()) << c.name;
  }
}

TEST_F(EpurseTest, AnswersOfAnotherLengthAreRefused) {
  OpenPurse(kLoadKey16, kPurchaseKey16);
  card_->set_purse(0, 1, 500, 0);
  // A load of serial 0 whose proof the card keeps.
  ASSERT_EQ(Loading(Load(1, kLoadKey16, 5)), 0);
  const Bytes serial = Hex("0000");
  const Bytes expected(8, 0);
  struct Case {
    const char* name;
    int32_t fault;
    int32_t value;
    std::function<int16_t()> call;
  };
  // A load answer is refused both when it is longer and when it is shorter than expected. ANNOUNCE
  // changes the length the card declares, RESPONSE_LENGTH the length of what it then sends.
  const Case cases[] = {
      {"load INITIALIZE of 32 bytes", OSTREL_SIM_CPU_FAULT_ANNOUNCE, 32,
       [&] { return Loading(Load(1, kLoadKey16, 5)); }},
      {"load INITIALIZE of 12 bytes", OSTREL_SIM_CPU_FAULT_RESPONSE_LENGTH, 12,
       [&] { return Loading(Load(1, kLoadKey16, 5)); }},
      {"purchase INITIALIZE of 16 bytes", OSTREL_SIM_CPU_FAULT_ANNOUNCE, 16,
       [&] { return PurCash(Purchase(1, 1, kPurchaseKey16, 5)); }},
      {"proof of 9 bytes", OSTREL_SIM_CPU_FAULT_ANNOUNCE, 9,
       [&] { return Get_Trade_Proof(1, serial.data(), expected.data(), sw_); }},
  };
  for (const Case& c : cases) {
    ClearLog();
    card_->set_fault(0, c.fault, c.value);
    EXPECT_EQ(c.call(), 1) << c.name;
    EXPECT_EQ(Sw(sw_), Hex("6F00")) << c.name;
    // Nothing follows the refused answer.
    EXPECT_EQ(Apdus().size(), 2u) << c.name;
  }
  // 500 plus the 5 of the first load; none of the refused transactions changed the balance.
  EXPECT_EQ(card_->balance(0, 1), 505u);
}

TEST_F(EpurseTest, AfterBalanceWrapsLikeTheCard) {
  OpenPurse(kLoadKey16, kPurchaseKey16);
  card_->set_purse(0, 1, 0xFFFFFF00u, 0);
  // 0xFFFFFF00 + 0x200 passes 32 bits and leaves 0x100. The load is not refused for this, and the
  // new balance in the record must wrap in the same way as the card's.
  EXPECT_EQ(Loading(Load(1, kLoadKey16, 0x200)), 0);
  EXPECT_EQ(RecordBytes(0, 4), Hex("FFFFFF00"));
  EXPECT_EQ(RecordBytes(4, 4), Hex("00000100"));
  EXPECT_EQ(card_->balance(0, 1), 0x100u);
}

}  // namespace
}  // namespace ostrel_test
