// Card ciphers and MACs, protected reads and writes, authentication and key
// loading against the simulated card.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "icreader/cpucard/card_cipher.h"
#include "icreader/cpucard/secure_messaging.h"
#include "icreader/include/ostrel.h"
#include "icreader/tests/cpucard_harness.h"

namespace ostrel_test {
namespace {

// Tests the card ciphers and MACs against fixed answers and the harness's reference ciphers, then
// the protected card calls against a simulated card. The card tests put keys into the simulator
// directly, make the library call, and judge it by the status word, the commands sent, and the
// file or key the card then holds. The command log keeps growing, so ClearLog comes before each
// call whose traffic is checked as a whole.
const Bytes kText = Hex("4E6F77206973207468652074696D6520666F7220616C6C20");  // "Now is the time for all "
const Bytes kKey8 = Hex("0123456789ABCDEF");
// Its first half is kKey8 and its second half differs. With equal halves, triple DES would give
// the same result as single DES and the 16-byte cases would prove nothing more.
const Bytes kKey16 = Hex("0123456789ABCDEFFEDCBA9876543210");

// Runs CardMac from a zero start value. CardMac takes four start bytes and returns a four-byte
// MAC, while the reference works with eight of each, so results are compared with the first four
// reference bytes.
Bytes CardMacOf(const Bytes& data, const Bytes& key) {
  Bytes mac(4);
  const uint8_t iv[4] = {};
  ostrel::CardMac(data.size(), data.data(), iv, static_cast<int>(key.size()), key.data(), mac.data());
  return mac;
}

TEST(CardCipherTest, MacKnownAnswers) {
  // Padding method 1 (the text is whole blocks) and method 2, the card's.
  EXPECT_EQ(RefMac(kKey8, Bytes(8, 0), kText), Hex("70A30640CC76DD8B"));
  EXPECT_EQ(RefMac(kKey16, Bytes(8, 0), kText), Hex("A1C72E74EA3FA9B6"));
  // The 24-byte text already ends on a block boundary, yet method 2 still appends a whole block of
  // 80 and zeros, so 32 bytes are chained and the result differs from method 1.
  EXPECT_EQ(RefMac(kKey8, Bytes(8, 0), Pad2(kText)), Hex("10E1F0F108341B6D"));
  EXPECT_EQ(RefMac(kKey16, Bytes(8, 0), Pad2(kText)), Hex("E9086230CA3BE796"));
  EXPECT_EQ(CardMacOf(kText, kKey8), Hex("10E1F0F1"));
  EXPECT_EQ(CardMacOf(kText, kKey16), Hex("E9086230"));
  // Eight bytes make two blocks, the second 80 00 00 00 00 00 00 00.
  const Bytes eight = Hex("0102030405060708");
  const Bytes two_blocks = RefMac(kKey16, Bytes(8, 0), Hex("0102030405060708 8000000000000000"));
  EXPECT_EQ(CardMacOf(eight, kKey16), Bytes(two_blocks.begin(), two_blocks.begin() + 4));
  uint8_t block[8];
  ostrel::CardTripleDes(ostrel::kCardEncrypt, Hex("4E6F772069732074").data(), kKey16.data(), block);
  EXPECT_EQ(Bytes(block, block + 8), Hex("D80A0D8B2BAE5E4E"));
  // Input and output are the same buffer here, so the cipher must also work in place.
  ostrel::CardTripleDes(ostrel::kCardDecrypt, block, kKey16.data(), block);
  EXPECT_EQ(Bytes(block, block + 8), Hex("4E6F772069732074"));
}

TEST(CardCipherTest, EncipheredBlocksAndProtectedAnswers) {
  // A length byte goes in front of the data: 1 + 7 bytes fill one block exactly and no padding is
  // added.
  EXPECT_EQ(ostrel::EncipherCommandData(7, Hex("01020304050607").data(), 8, kKey8.data()).size(), 8u);
  const Bytes sixteen = ostrel::EncipherCommandData(8, Hex("0102030405060708").data(), 16, kKey16.data());
  ASSERT_EQ(sixteen.size(), 16u);
  // With eight data bytes the length pushes the last one into a second block. The leading 08 is
  // that data byte, not the length, and 80 with zeros pads the rest.
  EXPECT_EQ(RefTripleDes(kKey16, Bytes(sixteen.begin() + 8, sixteen.end()), false), Hex("0880000000000000"));

  const uint8_t challenge[4] = {1, 2, 3, 4};
  // Builds an answer with a valid MAC. The chain starts from the four challenge bytes followed by
  // four zeros, and the first four bytes of the result go behind the body.
  auto with_mac = [&](Bytes body) {
    Bytes iv(8, 0);
    std::memcpy(iv.data(), challenge, 4);
    const Bytes mac = RefMac(kKey8, iv, Pad2(body));
    body.insert(body.end(), mac.begin(), mac.begin() + 4);
    return body;
  };
  struct Case {
    const char* name;
    int mode;
    Bytes answer;
    bool opens;
  };
  // The last two refused answers carry a valid MAC, so their refusal must come from the checks on
  // the content. In the good enciphered block, 03 is the length Ld, then come three data bytes and
  // padding. C8 is 200, far more than the seven bytes behind it.
  const Case cases[] = {
      {"MAC only", ostrel::kSmMac, with_mac(Hex("AABBCC")), true},
      {"shorter than its MAC", ostrel::kSmMac, Hex("AABBCC"), false},
      {"wrong MAC", ostrel::kSmMac, Hex("AABBCC00000000"), false},
      {"enciphered, whole block", ostrel::kSmEncipheredMac, with_mac(RefDes(kKey8, Hex("03AABBCC80000000"), true)),
       true},
      {"enciphered, not whole blocks", ostrel::kSmEncipheredMac, with_mac(Hex("0102030405060708 09")), false},
      {"Ld past the block", ostrel::kSmEncipheredMac, with_mac(RefDes(kKey8, Hex("C8AABBCC80000000"), true)), false},
  };
  for (const Case& c : cases) {
    Bytes plain;
    EXPECT_EQ(ostrel::OpenProtectedAnswer(c.mode, c.answer, challenge, 8, kKey8.data(), &plain), c.opens) << c.name;
    if (c.opens) {
      EXPECT_EQ(plain, Hex("AABBCC")) << c.name;
    }
  }
}

class SecureMessagingTest : public CpuCardTest {
 protected:
  // A binary file `sfi` of 32 bytes in the MF, protected by `protection`
  // under key 1 (the card holds `key`).
  void MakeFile(uint8_t sfi, uint8_t protection, const Bytes& key) {
    // Every file made here names key 1, so a test works on one file before it calls MakeFile again
    // with another key.
    card_->set_key(0, 1, key.data(), static_cast<int32_t>(key.size()));
    uint8_t sw[2] = {};
    const OstrelAccessBlock access{.protection = protection, .key_flag = 1, .read_rights = 0xF0, .write_rights = 0xF0};
    // A fatal failure returns from this helper only; the calling test carries on.
    ASSERT_EQ(Create_Binary_File(sfi, 32, access, OstrelKeyBlock{.number = 1, .bits = 3}, sw), 0);
  }
  Bytes File(uint8_t sfi) {
    Bytes content(64);
    // A negative result is raised to 0 before the cast, which would otherwise turn it into an
    // enormous size. The 64-byte buffer is twice the size of the files made here.
    content.resize(static_cast<std::size_t>(std::max(0, card_->file(0, 0x3F00, sfi, content.data(), 64))));
    return content;
  }
};

TEST_F(SecureMessagingTest, ProtectedWritesAndReadsInEachMode) {
  OpenCard();
  struct Case {
    uint8_t mode;
    Bytes key;
  };
  // The mode bits combine: 0x40 enciphers, 0x80 adds a MAC, and 0xC0 does both. Each mode runs
  // with a single DES and a triple DES key.
  const Case cases[] = {{0x40, kKey8}, {0x40, kKey16}, {0x80, kKey8}, {0x80, kKey16}, {0xC0, kKey8}, {0xC0, kKey16}};
  // Each case gets its own file, 1 to 6, so data left by an earlier case cannot make a later one
  // pass.
  uint8_t sfi = 1;
  for (const Case& c : cases) {
    // The mode prints in decimal, so a failure in mode 0x40 with the short key is labelled 64/8.
    const std::string name = std::to_string(c.mode) + "/" + std::to_string(c.key.size());
    MakeFile(sfi, c.mode, c.key);
    const Bytes data = Hex("C1C2C3C4C5C6C7C8C9CA");
    uint8_t sw[2] = {};
    // Creating the file also sent a command, which would upset the count of two below.
    ClearLog();
    EXPECT_EQ(Update_Binary(sfi, 4, 10, data.data(), c.mode, static_cast<uint8_t>(c.key.size()), c.key.data(), sw), 0)
        << name;
    EXPECT_EQ(Sw(sw), Hex("9000")) << name;
    const Bytes stored = File(sfi);
    EXPECT_EQ(Bytes(stored.begin() + 4, stored.begin() + 14), data) << name;
    const std::vector<Bytes> apdus = Apdus();
    ASSERT_EQ(apdus.size(), 2u) << name;
    // The protected write is preceded by a request for a four-byte challenge, which is what the
    // MAC chain starts from.
    EXPECT_EQ(apdus[0], Hex("0084000004")) << name;
    EXPECT_EQ(apdus[1][0], 0x04) << name;
    if (c.mode == 0x80) {
      // Lc 10 travels as 14: the data in the clear, then the MAC.
      EXPECT_EQ(apdus[1][4], 14) << name;
      EXPECT_EQ(Bytes(apdus[1].begin() + 5, apdus[1].begin() + 15), data) << name;
    }
    // Reading back is left out for mode 0x40, because Read_Binary refuses it, as the next test
    // shows.
    if (c.mode != 0x40) {
      uint8_t length = 0;
      Bytes response(64, 0xEE);
      EXPECT_EQ(Read_Binary(sfi, 4, 10, &length, response.data(), c.mode, static_cast<uint8_t>(c.key.size()),
                            c.key.data(), sw),
                0)
          << name;
      EXPECT_EQ(length, 10) << name;
      EXPECT_EQ(Bytes(response.begin(), response.begin() + 10), data) << name;
      EXPECT_EQ(response[10], 0xEE) << name;
    }
    ++sfi;
  }
}

TEST_F(SecureMessagingTest, FailedChecksOnEitherSide) {
  OpenCard();
  MakeFile(1, 0xC0, kKey16);
  const Bytes data = Hex("0102030405060708");
  uint8_t sw[2] = {};
  ASSERT_EQ(Update_Binary(1, 0, 8, data.data(), 0xC0, 16, kKey16.data(), sw), 0);
  const Bytes before = File(1);

  // A wrong key: the card refuses and the file stays as it was.
  const Bytes wrong = Hex("00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(Update_Binary(1, 0, 8, Hex("FFFFFFFFFFFFFFFF").data(), 0xC0, 16, wrong.data(), sw), 1);
  EXPECT_EQ(Sw(sw), Hex("6988"));
  EXPECT_EQ(File(1), before);
  // A plain write to a protected file is refused too.
  EXPECT_EQ(Update_Binary(1, 0, 8, Hex("FFFFFFFFFFFFFFFF").data(), 0x00, 0, nullptr, sw), 1);
  EXPECT_EQ(File(1), before);

  uint8_t length = 0x55;
  Bytes response(64, 0xEE);
  struct Fault {
    const char* name;
    int32_t fault;
    int32_t value;
  };
  const Fault faults[] = {
      {"corrupted response MAC", OSTREL_SIM_CPU_FAULT_RESPONSE_MAC, 0},
      {"answer shorter than its MAC", OSTREL_SIM_CPU_FAULT_RESPONSE_LENGTH, 3},
      {"Ld 200 in an 8-byte answer", OSTREL_SIM_CPU_FAULT_PROTECTED_LD, 200},
  };
  for (const Fault& f : faults) {
    // Set again for each case because a fault is used up by one answer; the read after the loop
    // succeeds without clearing anything.
    card_->set_fault(0, f.fault, f.value);
    // Seven bytes from offset 25 make one enciphered block.
    EXPECT_EQ(Read_Binary(1, 25, 7, &length, response.data(), 0xC0, 16, kKey16.data(), sw), 1) << f.name;
    // The card reported success and the call still returned 1, so callers must look at the return
    // value as well as the status word.
    EXPECT_EQ(Sw(sw), Hex("9000")) << f.name;
    // The buffer keeps its fill, which means that nothing is copied out before the answer has
    // passed its checks.
    EXPECT_EQ(response, Bytes(64, 0xEE)) << f.name;
  }
  EXPECT_EQ(Read_Binary(1, 25, 7, &length, response.data(), 0xC0, 16, kKey16.data(), sw), 0);
  EXPECT_EQ(length, 7);

  // Mode 0x40 reads nothing after its challenge; an undefined mode writes
  // nothing.
  ClearLog();
  EXPECT_EQ(Read_Binary(1, 0, 8, &length, response.data(), 0x40, 16, kKey16.data(), sw), 1);
  EXPECT_EQ(Apdus(), std::vector<Bytes>{Hex("0084000004")});
  ClearLog();
  // The mode is rejected only after the challenge has been fetched, so one command is still
  // logged.
  EXPECT_EQ(Update_Binary(1, 0, 8, data.data(), 0x20, 16, kKey16.data(), sw), 1);
  EXPECT_EQ(Apdus(), std::vector<Bytes>{Hex("0084000004")});
  // Protected data that would pass 250 bytes is refused before anything is sent.
  ClearLog();
  // 247 data bytes and the four-byte MAC make 251, one over the limit.
  Bytes long_data(247, 0x11);
  EXPECT_EQ(Update_Binary(1, 0, 247, long_data.data(), 0x80, 16, kKey16.data(), sw), 1);
  EXPECT_EQ(Sw(sw), Hex("6F00"));
  EXPECT_TRUE(PipeOps().empty());
}

TEST_F(SecureMessagingTest, AuthenticationBothWays) {
  OpenCard();
  card_->set_key(0, 2, kKey16.data(), 16);
  card_->set_key(0, 3, kKey8.data(), 8);
  uint8_t sw[2] = {};
  EXPECT_EQ(Ext_Authen(2, kKey16.data(), sw), 0);
  EXPECT_EQ(card_->counter(0, OSTREL_SIM_CPU_AUTHENTICATED, 0), 2);
  const Bytes wrong = Hex("00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(Ext_Authen(2, wrong.data(), sw), 1);
  EXPECT_EQ(Sw(sw), Hex("6300"));

  struct Case {
    uint8_t p1;
    uint8_t key_id;
    Bytes key;
  };
  const Case cases[] = {{0, 2, kKey16}, {1, 2, kKey16}, {2, 2, kKey16}, {0, 3, kKey8}, {1, 3, kKey8}, {2, 3, kKey8}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.p1) + "/" + std::to_string(c.key.size());
    // Set afresh for every case, since the call may write to this buffer.
    Bytes challenge = Hex("1122334455667788");
    EXPECT_EQ(Inter_Authen(c.p1, c.key_id, static_cast<uint8_t>(c.key.size()), c.key.data(), challenge.data(), sw), 0)
        << name;
    // Algorithm 2 leaves the challenge's first encryption in the buffer.
    Bytes changed = RefDes(Bytes(c.key.begin(), c.key.begin() + 8), Hex("1122334455667788"), true);
    // Besides being enciphered, the first byte comes back with its top bit flipped: 3A would
    // become BA. The encryption uses the first eight key bytes, even when the key has sixteen.
    changed[0] ^= 0x80;
    EXPECT_EQ(challenge, c.p1 == 2 ? changed : Hex("1122334455667788")) << name;
    // Algorithm 2 has just changed the buffer, so the wrong-key call needs the original challenge
    // again.
    challenge = Hex("1122334455667788");
    EXPECT_EQ(Inter_Authen(c.p1, c.key_id, 16, wrong.data(), challenge.data(), sw), 1) << name;
    // The same 6F00 is reported below when no command is sent at all, so it is set by the library
    // and not by the card.
    EXPECT_EQ(Sw(sw), Hex("6F00")) << name;
  }
  // An algorithm without a checkable answer, or an answer longer than 8
  // bytes, proves nothing.
  ClearLog();
  Bytes challenge = Hex("1122334455667788");
  EXPECT_EQ(Inter_Authen(3, 2, 16, kKey16.data(), challenge.data(), sw), 1);
  EXPECT_EQ(Sw(sw), Hex("6F00"));
  EXPECT_TRUE(PipeOps().empty());
  card_->set_fault(0, OSTREL_SIM_CPU_FAULT_ANNOUNCE, 16);
  EXPECT_EQ(Inter_Authen(0, 2, 16, kKey16.data(), challenge.data(), sw), 1);
  EXPECT_EQ(Sw(sw), Hex("6F00"));
}

TEST_F(SecureMessagingTest, KeysAreLoadedPlainAndProtected) {
  OpenCard();
  uint8_t sw[2] = {};
  OstrelMainKeyBlock main{};
  // A key record is five header bytes followed by the key itself, and key_length counts only the
  // key.
  std::memcpy(main.key_record, Hex("39F0F0AA33").data(), 5);
  std::memcpy(main.key_record + 5, kKey16.data(), 16);
  main.key_length = 16;
  main.sw = sw;
  EXPECT_EQ(Load_MF_MainKey(main), 0);
  Bytes stored(32);
  // The main key is stored as key number 0.
  EXPECT_EQ(card_->key(0, 0, stored.data(), 32), 16);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 16), kKey16);
  // The command's length byte is 15 hex, or 21: five header bytes and sixteen key bytes.
  EXPECT_EQ(Apdus().back(), Cat(Hex("80D4010015 39F0F0AA33"), kKey16));

  struct Case {
    int32_t mode;
    int32_t id;
    Bytes value;
  };
  // One key for each protection mode, each under its own number, so that each stored value can be
  // read back separately.
  const Case cases[] = {{0x80, 4, Hex("A0A1A2A3A4A5A6A7")},
                        {0x40, 5, Hex("B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF")},
                        {0xC0, 6, Hex("C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF")}};
  for (const Case& c : cases) {
    OstrelLoadKeyBlock block{};
    block.key_id = c.id;
    std::memcpy(block.key_record, Hex("36F0F0AA33").data(), 5);
    std::memcpy(block.key_record + 5, c.value.data(), c.value.size());
    block.key_length = static_cast<uint8_t>(c.value.size());
    block.sm_mode = c.mode;
    block.protecting_key_length = 16;
    // This is the value just loaded as the main key.
    block.protecting_key = kKey16.data();
    block.sw = sw;
    EXPECT_EQ(Load_Key(block), 0) << c.mode;
    Bytes key(32);
    // Cut to the length the card returns, so that an 8-byte key compares equal and not as 32 bytes
    // with a zero tail.
    key.resize(static_cast<std::size_t>(card_->key(0, c.id, key.data(), 32)));
    EXPECT_EQ(key, c.value) << c.mode;
  }

  OstrelUpdateKeyBlock update{};
  update.p1 = 0x02;
  // Key 4 exists because the first case of the loop loaded it; the update replaces it with a value
  // of the same length.
  update.p2 = 4;
  std::memcpy(update.data, Hex("D0D1D2D3D4D5D6D7").data(), 8);
  update.lc = 8;
  update.sm_mode = 0xC0;
  update.key_length = 16;
  update.key = kKey16.data();
  update.sw = sw;
  EXPECT_EQ(Update_Key(update), 0);
  Bytes key(8);
  card_->key(0, 4, key.data(), 8);
  EXPECT_EQ(key, Hex("D0D1D2D3D4D5D6D7"));

  // Lengths that would read past the blocks' fields.
  ClearLog();
  // The rest of the block is still as it was when it loaded successfully, so the length alone
  // causes the refusal.
  main.key_length = 19;
  EXPECT_EQ(Load_MF_MainKey(main), 1);
  EXPECT_EQ(Sw(sw), Hex("6F00"));
  OstrelLoadKeyBlock load{};
  load.key_length = 19;
  load.sw = sw;
  EXPECT_EQ(Load_Key(load), 1);
  update.lc = 19;
  EXPECT_EQ(Update_Key(update), 1);
  // Covers all three refusals: the lengths are checked before even a challenge is requested.
  EXPECT_TRUE(PipeOps().empty());
}

}  // namespace
}  // namespace ostrel_test
