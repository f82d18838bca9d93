// Electronic deposit and purse transactions: balance, load, purchase or
// cash withdrawal, and the transaction proof.
#include <algorithm>
#include <cstring>
#include <vector>

#include "icreader/cpucard/apdu_engine.h"
#include "icreader/cpucard/card_cipher.h"
#include "icreader/include/ostrel.h"

namespace ostrel {

// Adds two big-endian numbers of `length` bytes into `out`; answers 1 when a
// carry leaves the first byte (the sum then wraps), else 0.
int AddBigEndian(const uint8_t* a, const uint8_t* b, std::size_t length, uint8_t* out) {
  unsigned carry = 0;
  // Works from the last byte up: 00 FF + 00 01 gives 00 with carry 1, then 01, so 01 00. Each
  // position is read before it is written, so `out` may be `a` or `b`.
  for (std::size_t i = length; i-- > 0;) {
    const unsigned sum = a[i] + b[i] + carry;
    out[i] = static_cast<uint8_t>(sum);
    carry = sum > 0xFF ? 1 : 0;
  }
  return static_cast<int>(carry);
}

}  // namespace ostrel

namespace {

using Bytes = std::vector<uint8_t>;
using ostrel::Bracket;

constexpr uint8_t kZeroIv[8] = {};

int16_t Refuse(uint8_t* sw) {
  ostrel::SetRefused(sw);
  return 1;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Of(const uint8_t* bytes, std::size_t count) { return Bytes(bytes, bytes + count); }

// A transaction MAC: CardMac with an initial value of 8 zero bytes.
Bytes Mac(const Bytes& data, int key_length, const uint8_t* key) {
  Bytes mac(4);
  ostrel::CardMac8(data.size(), data.data(), kZeroIv, key_length, key, mac.data());
  return mac;
}

// `input` must hold 8 bytes, one cipher block; callers build it from the card's 4-byte random, the
// 2-byte serial and 2 more bytes. The 8-byte result is used as a single DES key.
Bytes SessionKey(const Bytes& input, int key_length, const uint8_t* key) {
  Bytes session(8);
  ostrel::CardCipher(ostrel::kCardEncrypt, input.data(), key_length, key, session.data());
  return session;
}

// Folds a 16-byte key into 8 bytes by XORing its halves. All 16 bytes are read, so a shorter key
// is not allowed here.
Bytes ReducedTacKey(const uint8_t* key) {
  Bytes reduced(8);
  for (std::size_t i = 0; i < 8; ++i) reduced[i] = static_cast<uint8_t>(key[i] ^ key[8 + i]);
  return reduced;
}

// A case-4 transaction command whose answer must be exactly `expected`
// bytes long. Answers 0 with the answer in *answer, or the export's result.
int16_t Exchange(const ostrel::ApduHeader& header, const Bytes& data, uint8_t expected, Bytes* answer, uint8_t* sw) {
  // ApduCase4 may write up to its limit of 256 bytes, so the buffer is full size until the real
  // length is known.
  answer->assign(ostrel::kMaxResponse, 0);
  std::size_t length = 0;
  std::size_t announced = 0;
  const int result = ostrel::ApduCase4(Bracket::kPlain, header, static_cast<int>(data.size()), data.data(), expected,
                                       ostrel::kMaxResponse, &length, answer->data(), sw, &announced);
  if (ostrel::CheckSw(result, sw) != 0) return 1;
  // Callers slice the answer at fixed offsets, so its length must match exactly. For 16 expected
  // bytes the card has to announce 16, as with 61 10.
  if (announced != expected || length != expected) return Refuse(sw);
  answer->resize(length);
  return 0;
}

// The transaction type byte of a purchase or withdrawal; 0 for a
// combination without one (a withdrawal from the purse).
uint8_t DebitType(uint8_t type, int32_t kind) {
  // Type 1 gives 4 for kind 2 and 5 for any other kind, so PurCash checks the kind separately.
  if (type == 1) return kind == 2 ? 4 : 5;
  return kind == 1 ? 6 : 0;
}

}  // namespace

int16_t KORVAN_STDCALL Get_Balance(uint8_t type, int32_t length, uint8_t* balance, uint8_t* sw) {
  // The length argument can only be 4, matching the fixed Le below and the 4 bytes written to
  // `balance`.
  if ((type != 1 && type != 2) || length != 4 || balance == nullptr) return Refuse(sw);
  ostrel::SelectCpuCard();
  const int result = ostrel::ApduCase2(Bracket::kPlain, {0x80, 0x5C, 0x00, type}, 4, balance, sw);
  return static_cast<int16_t>(ostrel::CheckSw(result, sw));
}

// Credits the card in two steps. The first command returns the balance and the card's MAC, which
// is checked with a session key; the second sends the terminal's MAC and returns the TAC, which is
// checked against the new balance. The record ends up with the old balance at 0, the new one at 4,
// the serial at 8, zeros at 10 and the TAC at 14, so it needs 18 bytes.
int16_t KORVAN_STDCALL Loading(OstrelLoadBlock block) {
  uint8_t* sw = block.sw;
  if ((block.type != 1 && block.type != 2) || block.record == nullptr) return Refuse(sw);
  ostrel::SelectCpuCard();
  const Bytes amount = Of(block.amount, 4);
  const Bytes terminal = Of(block.terminal_id, 6);
  const Bytes date = Of(block.date, 4);
  const Bytes time = Of(block.time, 3);
  const Bytes type{block.type};

  Bytes answer;
  if (int16_t r = Exchange({0x80, 0x50, 0x00, block.type}, Join({{0x00}, amount, terminal}), 16, &answer, sw)) {
    return r;
  }
  // From the 16-byte answer, bytes 0-3 are the balance, 4-5 the serial, 8-11 the random and 12-15
  // the card's MAC; bytes 6-7 are not used.
  const Bytes balance(answer.begin(), answer.begin() + 4);
  const Bytes serial(answer.begin() + 4, answer.begin() + 6);
  const Bytes random(answer.begin() + 8, answer.begin() + 12);
  const Bytes mac1(answer.begin() + 12, answer.begin() + 16);
  uint8_t* record = block.record;
  std::memcpy(record, balance.data(), 4);
  std::memcpy(record + 8, serial.data(), 2);

  // 4 random bytes, 2 serial bytes and 80 00 make up the one block that is encrypted into the
  // session key.
  const Bytes session = SessionKey(Join({random, serial, {0x80, 0x00}}), block.key_length, block.load_key);
  // The card must prove its balance before it is credited.
  if (Mac(Join({balance, amount, type, terminal}), 8, session.data()) != mac1) return Refuse(sw);
  // This MAC leaves out the balance and adds date and time, so it differs from the card's MAC
  // under the same session key.
  const Bytes mac2 = Mac(Join({amount, type, terminal, date, time}), 8, session.data());
  if (int16_t r = Exchange({0x80, 0x52, 0x00, 0x00}, Join({date, time, mac2}), 4, &answer, sw)) return r;
  const Bytes tac = answer;

  uint8_t after[4];
  ostrel::AddBigEndian(balance.data(), amount.data(), 4, after);
  // Written before the TAC is checked, so after a mismatch bytes 0-9 of the record are filled and
  // bytes 10-17 are not.
  std::memcpy(record + 4, after, 4);
  const Bytes tac_key = ReducedTacKey(block.tac_key);
  // The TAC covers the balance after the load, so a match confirms the new balance and not just
  // the amount.
  if (Mac(Join({Of(after, 4), serial, amount, type, terminal, date, time}), 8, tac_key.data()) != tac) {
    return Refuse(sw);
  }
  std::memset(record + 10, 0, 4);
  std::memcpy(record + 14, tac.data(), 4);
  return 0;
}

int16_t KORVAN_STDCALL PurCash(OstrelPurchaseBlock block) {
  uint8_t* sw = block.sw;
  // Worked out before the checks because a result of 0 is itself a reason to refuse.
  const uint8_t transaction_type = DebitType(block.type, block.kind);
  if ((block.type != 1 && block.type != 2) || (block.kind != 1 && block.kind != 2) || transaction_type == 0 ||
      block.record == nullptr) {
    return Refuse(sw);
  }
  ostrel::SelectCpuCard();
  const Bytes amount = Of(block.amount, 4);
  const Bytes terminal = Of(block.terminal_id, 6);
  const Bytes terminal_serial = Of(block.terminal_serial, 4);
  const Bytes date = Of(block.date, 4);
  const Bytes time = Of(block.time, 3);
  const Bytes type{transaction_type};

  Bytes answer;
  // The kind travels as P1 and the type as P2. The combined transaction type goes only into the
  // MACs.
  const ostrel::ApduHeader initialize{0x80, 0x50, static_cast<uint8_t>(block.kind), block.type};
  if (int16_t r = Exchange(initialize, Join({{block.key_index}, amount, terminal}), 15, &answer, sw)) return r;
  uint8_t* record = block.record;
  // The first 9 answer bytes are kept before the debit is sent, so the record has them even if
  // that command fails.
  std::memcpy(record, answer.data(), 9);
  const Bytes serial(answer.begin() + 4, answer.begin() + 6);
  const Bytes random(answer.begin() + 11, answer.begin() + 15);

  // The last 2 bytes of the terminal serial complete the 8-byte block: 4 random, 2 card serial, 2
  // terminal serial.
  const Bytes session = SessionKey(Join({random, serial, Bytes(terminal_serial.begin() + 2, terminal_serial.end())}),
                                   block.key_length, block.purchase_key);
  const Bytes mac1 = Mac(Join({amount, type, terminal, date, time}), 8, session.data());
  if (int16_t r = Exchange({0x80, 0x54, 0x01, 0x00}, Join({terminal_serial, date, time, mac1}), 8, &answer, sw)) {
    return r;
  }
  // The card has debited: its proof goes to the record whether or not it
  // checks out, and Get_Trade_Proof can ask for it again.
  const Bytes tac_key = ReducedTacKey(block.tac_key);
  // The answer should be the 4-byte TAC under the folded TAC key, then a 4-byte MAC of the amount
  // under the session key.
  const Bytes expected = Join({Mac(Join({amount, type, terminal, terminal_serial, date, time}), 8, tac_key.data()),
                               Mac(amount, 8, session.data())});
  const bool proven = answer == expected;
  if (!proven) ostrel::SetRefused(sw);
  // The halves are stored in swapped order: answer bytes 4-7 go to record 9-12 and bytes 0-3 to
  // record 13-16, so the record needs 17 bytes.
  std::memcpy(record + 9, answer.data() + 4, 4);
  std::memcpy(record + 13, answer.data(), 4);
  return proven && ostrel::SwIs9000(sw) ? 0 : 1;
}

int16_t KORVAN_STDCALL Get_Trade_Proof(uint8_t type, const uint8_t* serial, const uint8_t* expected, uint8_t* sw) {
  if (type > 7 || serial == nullptr || expected == nullptr) return Refuse(sw);
  ostrel::SelectCpuCard();
  Bytes answer;
  if (int16_t r = Exchange({0x80, 0x5A, 0x00, type}, Of(serial, 2), 8, &answer, sw)) return r;
  // `sw` holds 90 00 up to this point; on a mismatch it becomes 6F 00, so the caller sees the
  // failure in both the result and the status.
  if (answer != Of(expected, 8)) return Refuse(sw);
  return 0;
}
