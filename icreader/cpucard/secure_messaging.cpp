/*
 * Sends card commands plain, enciphered, with a MAC, or with both, and opens the answers to
 * protected reads. SecureWrite and SecureRead are the entry points: they check the arguments,
 * select the card, fetch a challenge for any mode but plain, and then branch on the mode. The
 * challenge lives only for that one call and is the starting value of the command's MAC and, on a
 * read, of the answer's MAC. Data is enciphered before the MAC is taken, and on the way back the
 * MAC is checked before anything is deciphered.
 */
#include "icreader/cpucard/secure_messaging.h"

#include <algorithm>
#include <cstring>

#include "icreader/cpucard/card_cipher.h"

namespace ostrel {

namespace {

constexpr std::size_t kMacLength = 4;
// Used as the Le of GET CHALLENGE and as the buffer size; the MAC functions take a challenge of
// four bytes, so they have to change together.
constexpr uint8_t kChallengeLength = 4;
constexpr ApduHeader kGetChallenge{.cla = 0x00, .ins = 0x84, .p1 = 0x00, .p2 = 0x00};
constexpr ApduHeader kGetResponse{.cla = 0x00, .ins = 0xC0, .p1 = 0x00, .p2 = 0x00};

// Adds the bit instead of OR-ing it, so the header passed in must not carry it yet: class 0x00
// becomes 0x04, but 0x04 would become 0x08.
ApduHeader Protected(const ApduHeader& header) {
  return {static_cast<uint8_t>(header.cla + kSecureClassBit), header.ins, header.p1, header.p2};
}

// Cuts the bytes to the caller's Le, since the buffer is only known to hold that many: 20 bytes
// with an Le of 16 deliver 16. Either output may be null; the count is stored even without a
// response buffer.
std::size_t Deliver(const std::vector<uint8_t>& bytes, uint8_t le, uint8_t* length_out, uint8_t* response) {
  const std::size_t count = std::min(bytes.size(), ResponseLimit(le));
  if (response != nullptr && count > 0) std::memcpy(response, bytes.data(), count);
  if (length_out != nullptr) *length_out = LengthByte(count);
  return count;
}

// Mode 0: the card may ask for GET RESPONSE (61xx) or for the exact length
// (6Cxx); either length is the card's and is bounded by the caller's Le.
int PlainRead(const ApduHeader& header, uint8_t le, uint8_t* length_out, uint8_t* response, uint8_t* sw) {
  // Kept locally because the first status decides whether a second exchange follows, and that
  // exchange writes its own status to sw.
  uint8_t status[2] = {};
  // No status reached us, so sw is left alone and the length reads as the requested Le.
  if (ApduCase2(Bracket::kPlain, header, le, response, status) != 0) {
    if (length_out != nullptr) *length_out = le;
    return 1;
  }
  SetSw(sw, status[0], status[1]);
  if (status[0] == 0x61 || status[0] == 0x6C) {
    // SW2 0 stands for 256 bytes here too.
    const std::size_t exact = ResponseLimit(status[1]);
    // After 61 10 a GET RESPONSE with Le 0x10 fetches the waiting bytes; after 6C 0A the original
    // command is repeated with Le 0x0A.
    const ApduHeader& again = status[0] == 0x61 ? kGetResponse : header;
    // Sized by the card's figure, not the caller's. With an Le of 8 and status 6C 14, 20 bytes
    // land here and Deliver passes on 8; reading straight into response would overrun it.
    std::vector<uint8_t> work(exact);
    const int result = ApduCase2(Bracket::kPlain, again, status[1], work.data(), sw);
    if (result == 0 && SwIs9000(sw)) {
      Deliver(work, le, length_out, response);
    } else if (length_out != nullptr) {
      *length_out = LengthByte(std::min(exact, ResponseLimit(le)));
    }
    return CheckSw(result, sw);
  }
  // This exchange yields no byte count, so the requested Le is reported, even when the status is
  // an error.
  if (length_out != nullptr) *length_out = le;
  return CheckSw(0, sw);
}

// Sends the MAC as the command's only data, then opens the answer. Response and length are written
// only after every check has passed.
int ProtectedRead(int mode, const ApduHeader& header, uint8_t le, uint8_t* length_out, uint8_t* response,
                  int key_length, const uint8_t* key, const uint8_t challenge[4], uint8_t* sw) {
  const ApduHeader command = Protected(header);
  uint8_t mac[4];
  // Lc is 4 for the MAC itself, and there is no other data. A header of 00 B0 85 00 is therefore
  // MACed as 04 B0 85 00 04, with the class byte that is really sent.
  CommandMac(command, kMacLength, 0, nullptr, challenge, key_length, key, mac);
  std::vector<uint8_t> answer(kMaxResponse);
  std::size_t length = 0;
  const int result = ApduCase4(Bracket::kPlain, command, kMacLength, mac, le, kMaxResponse, &length, answer.data(), sw);
  if (CheckSw(result, sw) != 0) return 1;
  // Trims the buffer to what arrived, because OpenProtectedAnswer looks for the MAC in the last
  // four bytes.
  answer.resize(length);
  std::vector<uint8_t> plain;
  if (!OpenProtectedAnswer(mode, answer, challenge, key_length, key, &plain)) return 1;
  Deliver(plain, le, length_out, response);
  return 0;
}

}  // namespace

// Takes lc apart from data_length because Lc also counts the MAC that follows the data: five data
// bytes under kSmMac give lc 9 and data_length 5, a message of ten bytes.
void CommandMac(const ApduHeader& header, uint8_t lc, std::size_t data_length, const uint8_t* data,
                const uint8_t challenge[4], int key_length, const uint8_t* key, uint8_t mac4[4]) {
  std::vector<uint8_t> message{header.cla, header.ins, header.p1, header.p2, lc};
  if (data != nullptr) message.insert(message.end(), data, data + data_length);
  CardMac(message.size(), message.data(), challenge, key_length, key, mac4);
}

// Counts the Ld byte and rounds up to whole blocks: 7 data bytes give 8, while 8 give 16.
std::size_t EncipheredLength(std::size_t ld) { return (ld + 1 + 7) / 8 * 8; }

std::vector<uint8_t> EncipherCommandData(uint8_t ld, const uint8_t* data, int key_length, const uint8_t* key) {
  std::vector<uint8_t> block{ld};
  if (data != nullptr) block.insert(block.end(), data, data + ld);
  // With ld 5 the six bytes gain 0x80 and one zero; with ld 6 the 0x80 alone completes the block;
  // with ld 7 nothing is added. Ld tells the receiver where the data ends in each case.
  if (block.size() % 8 != 0) {
    block.push_back(0x80);
    block.resize(EncipheredLength(ld), 0);
  }
  for (std::size_t offset = 0; offset < block.size(); offset += 8) {
    CardCipher(kCardEncrypt, &block[offset], key_length, key, &block[offset]);
  }
  return block;
}

// Bytes past the last whole block are ignored: a length of 20 deciphers 16.
std::vector<uint8_t> DecipherResponseData(std::size_t length, const uint8_t* in, int key_length, const uint8_t* key) {
  std::vector<uint8_t> out(in, in + length / 8 * 8);
  for (std::size_t offset = 0; offset < out.size(); offset += 8) {
    CardCipher(kCardDecrypt, &out[offset], key_length, key, &out[offset]);
  }
  return out;
}

bool OpenProtectedAnswer(int mode, const std::vector<uint8_t>& answer, const uint8_t challenge[4], int key_length,
                         const uint8_t* key, std::vector<uint8_t>* plain) {
  if (answer.size() < kMacLength) return false;
  const std::size_t body = answer.size() - kMacLength;
  uint8_t mac[4];
  // Computed over the body as received, still enciphered in kSmEncipheredMac, and with the
  // challenge that the command used.
  CardMac(body, answer.data(), challenge, key_length, key, mac);
  if (std::memcmp(mac, answer.data() + body, kMacLength) != 0) return false;
  if (mode != kSmEncipheredMac) {
    plain->assign(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(body));
    return true;
  }
  // Also guarantees that deciphered has a first byte to read as Ld.
  if (body == 0 || body % 8 != 0) return false;
  const std::vector<uint8_t> deciphered = DecipherResponseData(body, answer.data(), key_length, key);
  const std::size_t ld = deciphered[0];
  // Ld may fill all that follows it but no more: 16 deciphered bytes allow at most 15. Without
  // this test the copy below could run past the end.
  if (ld > deciphered.size() - 1) return false;
  plain->assign(deciphered.begin() + 1, deciphered.begin() + 1 + static_cast<std::ptrdiff_t>(ld));
  return true;
}

// For 10 plain bytes: 10 in kSmPlain, 16 in kSmEnciphered, 14 in kSmMac and 20 in
// kSmEncipheredMac.
int ProtectedLength(int mode, int lc) {
  switch (mode) {
    case kSmPlain: return lc;
    case kSmEnciphered: return static_cast<int>(EncipheredLength(static_cast<std::size_t>(lc)));
    case kSmMac: return lc + static_cast<int>(kMacLength);
    case kSmEncipheredMac: return static_cast<int>(EncipheredLength(static_cast<std::size_t>(lc)) + kMacLength);
    default: return -1;
  }
}

bool FetchChallenge(uint8_t length, uint8_t* challenge, uint8_t* sw) {
  return CheckSw(ApduCase2(Bracket::kPlain, kGetChallenge, length, challenge, sw), sw) == 0;
}

int SecureWrite(int mode, const ApduHeader& header, int lc, const uint8_t* data, int key_length, const uint8_t* key,
                uint8_t* sw) {
  const int length = ProtectedLength(mode, lc);
  if (lc < 0 || length > kMaxCommandData || (mode != kSmPlain && key == nullptr)) {
    SetRefused(sw);
    return 1;
  }
  SelectCpuCard();
  uint8_t challenge[kChallengeLength] = {};
  // A failure here leaves the status of GET CHALLENGE in sw, not one of the write, which was never
  // sent.
  if (mode != kSmPlain && !FetchChallenge(kChallengeLength, challenge, sw)) return 1;
  const ApduHeader command = Protected(header);
  uint8_t mac[4];
  switch (mode) {
    // Plain mode sends the caller's header, without the secure class bit.
    case kSmPlain: return CheckSw(ApduCase3(Bracket::kPlain, header, lc, data, sw), sw);
    case kSmEnciphered: {
      const std::vector<uint8_t> block = EncipherCommandData(static_cast<uint8_t>(lc), data, key_length, key);
      return CheckSw(ApduCase3(Bracket::kPlain, command, static_cast<int>(block.size()), block.data(), sw), sw);
    }
    case kSmMac: {
      CommandMac(command, static_cast<uint8_t>(length), static_cast<std::size_t>(lc), data, challenge, key_length, key,
                 mac);
      return CheckSw(ApduCase3Mac(command, length, data, mac, sw), sw);
    }
    // The MAC covers the enciphered block, not the plain data. Ten bytes become a block of 16, and
    // Lc is 20 with the MAC.
    case kSmEncipheredMac: {
      const std::vector<uint8_t> block = EncipherCommandData(static_cast<uint8_t>(lc), data, key_length, key);
      CommandMac(command, static_cast<uint8_t>(length), block.size(), block.data(), challenge, key_length, key, mac);
      return CheckSw(ApduCase3Mac(command, length, block.data(), mac, sw), sw);
    }
    default:
      // A mode with no defined meaning sends nothing.
      return 1;
  }
}

// Unlike a write, a read has no encipher-only form: kSmEnciphered ends in the default branch with
// 1.
int SecureRead(int mode, const ApduHeader& header, uint8_t le, uint8_t* length_out, uint8_t* response, int key_length,
               const uint8_t* key, uint8_t* sw) {
  if (mode != kSmPlain && key == nullptr) {
    SetRefused(sw);
    return 1;
  }
  SelectCpuCard();
  uint8_t challenge[kChallengeLength] = {};
  if (mode != kSmPlain && !FetchChallenge(kChallengeLength, challenge, sw)) return 1;
  switch (mode) {
    case kSmPlain: return PlainRead(header, le, length_out, response, sw);
    case kSmMac:
    case kSmEncipheredMac: return ProtectedRead(mode, header, le, length_out, response, key_length, key, challenge, sw);
    default: return 1;
  }
}

}  // namespace ostrel
