// External and internal authentication, and loading keys into the card.
#include <cstring>
#include <vector>

#include "icreader/cpucard/apdu_engine.h"
#include "icreader/cpucard/card_cipher.h"
#include "icreader/cpucard/secure_messaging.h"
#include "icreader/include/ostrel.h"

namespace {

using ostrel::Bracket;

// Attribute bytes stand before the key value in a record, so a 16-byte key gives an Lc of 21.
constexpr int kKeyRecordAttributes = 5;
constexpr int kMaxKeyValue = 18;  // what the 23-byte key record holds after its attributes
constexpr int kMaxUpdateData = 18;

int16_t Refuse(uint8_t* sw) {
  ostrel::SetRefused(sw);
  return 1;
}

// The expected INTERNAL AUTHENTICATE answer for algorithm `p1`. Algorithm 2
// leaves the challenge's first encryption in the caller's buffer.
void ExpectedAnswer(uint8_t p1, int key_length, const uint8_t* key, uint8_t* challenge, uint8_t expected[8]) {
  // Algorithm 2 fills only the first 4 bytes; the zeros left in the rest are what a shorter,
  // zero-padded card answer is compared with.
  std::memset(expected, 0, 8);
  switch (p1) {
    case 0: ostrel::CardCipher(ostrel::kCardEncrypt, challenge, key_length, key, expected); break;
    case 1: ostrel::CardCipher(ostrel::kCardDecrypt, challenge, key_length, key, expected); break;
    case 2: {
      // A MAC of the challenge with its padding block 80 00 .. 00.
      ostrel::CardDes(ostrel::kCardEncrypt, challenge, key, challenge);
      uint8_t block[8];
      std::memcpy(block, challenge, 8);
      // CBC would XOR the padding block 80 00 .. 00 into the first cipher block, and only byte 0
      // changes by that.
      block[0] ^= 0x80;
      challenge[0] ^= 0x80;
      uint8_t mac[8];
      // For a 16-byte key, triple DES on the last block equals a CBC step under K1 followed by the
      // decrypt under K2 and encrypt under K1 that end MAC algorithm 3.
      ostrel::CardCipher(ostrel::kCardEncrypt, block, key_length, key, mac);
      std::memcpy(expected, mac, 4);
      break;
    }
  }
}

// Key record byte 0 carries the secure-messaging bits of the mode.
void MarkRecord(uint8_t* record, int32_t mode) {
  // The mode is added in place, so marking the same record twice would add it twice. Other modes
  // leave the byte alone.
  if (mode == ostrel::kSmEnciphered || mode == ostrel::kSmEncipheredMac)
    record[0] = static_cast<uint8_t>(record[0] + mode);
}

}  // namespace

// Proves knowledge of a 16-byte key to the card: fetches an 8-byte challenge, encrypts it with
// triple DES and sends the cryptogram back. The challenge has to be fetched immediately before, as
// the card checks the cryptogram against it.
int16_t KORVAN_STDCALL Ext_Authen(uint8_t key_id, const uint8_t* key, uint8_t* sw) {
  if (key == nullptr) return Refuse(sw);
  ostrel::SelectCpuCard();
  uint8_t challenge[8] = {};
  if (!ostrel::FetchChallenge(sizeof challenge, challenge, sw)) return 1;
  uint8_t cryptogram[8];
  ostrel::CardTripleDes(ostrel::kCardEncrypt, challenge, key, cryptogram);
  const int result = ostrel::ApduCase3(Bracket::kPlain, {0x00, 0x82, 0x00, key_id}, 8, cryptogram, sw);
  return static_cast<int16_t>(ostrel::CheckSw(result, sw));
}

int16_t KORVAN_STDCALL Inter_Authen(uint8_t p1, uint8_t p2, uint8_t key_length, const uint8_t* key, uint8_t* challenge,
                                    uint8_t* sw) {
  // Only algorithms 0-2 have an answer that proves the card's key.
  if (p1 > 2 || key == nullptr || challenge == nullptr) return Refuse(sw);
  ostrel::SelectCpuCard();
  // Sized for the largest response, because the limit passed to ApduCase4 is 256 even though a
  // valid answer has at most 8 bytes.
  std::vector<uint8_t> answer(ostrel::kMaxResponse, 0);
  std::size_t length = 0;
  std::size_t announced = 0;
  const int result = ostrel::ApduCase4(Bracket::kPlain, {0x00, 0x88, p1, p2}, 8, challenge, 0, ostrel::kMaxResponse,
                                       &length, answer.data(), sw, &announced);
  if (ostrel::CheckSw(result, sw) != 0) return 1;
  // The comparison covers 8 bytes, so a longer answer is refused instead of being judged by its
  // first part.
  if (announced > 8 || length > 8) return Refuse(sw);
  answer.resize(8);
  // A 4-byte answer to algorithm 2 becomes 8 bytes with a zero tail, the same form ExpectedAnswer
  // produces.
  std::memset(answer.data() + length, 0, 8 - length);
  uint8_t expected[8];
  // Must follow the exchange: algorithm 2 overwrites `challenge`, and the card has to receive the
  // original bytes.
  ExpectedAnswer(p1, key_length, key, challenge, expected);
  if (std::memcmp(expected, answer.data(), 8) != 0) return Refuse(sw);
  return 0;
}

int16_t KORVAN_STDCALL Load_MF_MainKey(OstrelMainKeyBlock block) {
  // The length is checked before MarkRecord, so a refused call leaves the record unchanged.
  if (block.key_length > kMaxKeyValue) return Refuse(block.sw);
  MarkRecord(block.key_record, block.sm_mode);
  ostrel::SelectCpuCard();
  // The record is sent as a plain case 3 command whatever sm_mode says; the mode affects only
  // record byte 0 here.
  const int result = ostrel::ApduCase3(Bracket::kPlain, {0x80, 0xD4, 0x01, 0x00},
                                       block.key_length + kKeyRecordAttributes, block.key_record, block.sw);
  return static_cast<int16_t>(ostrel::CheckSw(result, block.sw));
}

int16_t KORVAN_STDCALL Load_Key(OstrelLoadKeyBlock block) {
  if (block.key_length > kMaxKeyValue) return Refuse(block.sw);
  MarkRecord(block.key_record, block.sm_mode);
  // The same sm_mode marks the record and selects how SecureWrite sends it. The protecting key
  // serves that transfer and is separate from the key inside the record.
  return static_cast<int16_t>(ostrel::SecureWrite(block.sm_mode, {0x80, 0xD4, 0x01, static_cast<uint8_t>(block.key_id)},
                                                  block.key_length + kKeyRecordAttributes, block.key_record,
                                                  block.protecting_key_length, block.protecting_key, block.sw));
}

int16_t KORVAN_STDCALL Update_Key(OstrelUpdateKeyBlock block) {
  // Here `lc` counts all the data handed to SecureWrite; no attribute length is added and no
  // record byte is marked, unlike in Load_Key.
  if (block.lc > kMaxUpdateData) return Refuse(block.sw);
  const ostrel::ApduHeader header{0x80, 0xD4, static_cast<uint8_t>(block.p1), static_cast<uint8_t>(block.p2)};
  return static_cast<int16_t>(
      ostrel::SecureWrite(block.sm_mode, header, block.lc, block.data, block.key_length, block.key, block.sw));
}
