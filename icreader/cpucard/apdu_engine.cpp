/*
 * Drives a T=0 card through the byte pipe: a command is written, its two status bytes are read,
 * and response bytes are fetched in a separate read. Cases 1 and 2 share one exchange routine and
 * case 3 has its own, each optionally run between setting and clearing the safe flag. Case 4 is
 * built from case 3 followed by a case 2 GET RESPONSE. SelectCpuCard must come first, because the
 * pipe works on the current card name.
 */
#include "icreader/cpucard/apdu_engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "icreader/cpucard/byte_pipe.h"
#include "icreader/generic/card_layer.h"
#include "icreader/include/ostrel.h"
#include "icreader/program/download.h"

namespace ostrel {

namespace {

constexpr char kCpuCardName[] = "CPUCARD";
constexpr ApduHeader kGetResponse{.cla = 0x00, .ins = 0xC0, .p1 = 0x00, .p2 = 0x00};

// Runs `exchange` as it is, or between setting and clearing the reader's
// safe flag. A failed exchange keeps its own g_Status after the clear.
template <typename Exchange>
int InBracket(Bracket bracket, Exchange exchange) {
  if (bracket == Bracket::kPlain) return exchange();
  // If the flag cannot be set, the exchange is not started and there is nothing to clear.
  if (gen_SetSafeFlag() != 0) return 1;
  int result = exchange();
  const int32_t status = g_Status;
  // A failed clear makes the whole call fail, even when the exchange itself succeeded.
  if (gen_ClearSafeFlag() != 0) return 1;
  if (result != 0) g_Status = status;
  return result;
}

PipeCommand Case2Command(Bracket bracket) {
  return bracket == Bracket::kSafe ? PipeCommand::kSafeCase2 : PipeCommand::kCase2Header;
}

PipeCommand Case3Command(Bracket bracket) {
  return bracket == Bracket::kSafe ? PipeCommand::kSafeCase3 : PipeCommand::kCase3;
}

// Sends the header with `p3` and, after 90 00, reads `expected` response
// bytes (0 for case 1).
int Case2Exchange(PipeCommand command, const ApduHeader& header, uint8_t p3, std::size_t expected, uint8_t* response,
                  uint8_t* sw) {
  const uint8_t bytes[5] = {header.cla, header.ins, header.p1, header.p2, p3};
  // The write only hands the command over; the card's reply has to be collected with kAnswer
  // reads.
  if (!CardVarWrite(command, bytes, sizeof bytes)) return 1;
  uint8_t status[2] = {};
  if (!CardVarRead(PipeCommand::kAnswer, status, sizeof status)) return 1;
  SetSw(sw, status[0], status[1]);
  // A card that refuses is still a successful exchange, so the answer is 0 and `response` stays
  // untouched.
  if (!SwIs9000(status)) return 0;
  // The answer repeats the status word before the response bytes.
  std::vector<uint8_t> answer(expected + 2);
  // With Le 0, `expected` is 256 and this reads 258 bytes; case 1 reads just the two status bytes.
  if (!CardVarRead(PipeCommand::kAnswer, answer.data(), answer.size())) return 1;
  if (response != nullptr && expected > 0) std::memcpy(response, answer.data() + 2, expected);
  return 0;
}

int Case3Exchange(PipeCommand command, const ApduHeader& header, int lc, const uint8_t* data, uint8_t* sw) {
  std::vector<uint8_t> bytes{header.cla, header.ins, header.p1, header.p2, static_cast<uint8_t>(lc)};
  if (lc > 0 && data != nullptr) bytes.insert(bytes.end(), data, data + lc);
  // With null `data` the body becomes `lc` zero bytes, so the number of bytes sent still matches
  // Lc.
  bytes.resize(5 + static_cast<std::size_t>(lc), 0);
  if (!CardVarWrite(command, bytes.data(), bytes.size())) return 1;
  uint8_t status[2] = {};
  if (!CardVarRead(PipeCommand::kAnswer, status, sizeof status)) return 1;
  SetSw(sw, status[0], status[1]);
  return 0;
}

// At the upper limit of 250 the whole command is 255 bytes, the largest count one byte can hold.
bool CommandDataFits(int lc) { return lc >= 0 && lc <= kMaxCommandData; }

}  // namespace

std::size_t ResponseLimit(uint8_t le) { return le == 0 ? kMaxResponse : le; }

void SetSw(uint8_t* sw, uint8_t sw1, uint8_t sw2) {
  if (sw == nullptr) return;
  sw[0] = sw1;
  sw[1] = sw2;
}

void SetRefused(uint8_t* sw) { SetSw(sw, 0x6F, 0x00); }

// A null buffer counts as not 90 00, so CheckSw answers 1 for a caller that passes no status
// buffer.
bool SwIs9000(const uint8_t* sw) { return sw != nullptr && sw[0] == 0x90 && sw[1] == 0x00; }

// The result is tested as well because after a failed exchange the buffer can still hold 90 00
// from an earlier command.
int CheckSw(int result, const uint8_t* sw) { return result != 0 || !SwIs9000(sw) ? 1 : 0; }

int ApduCase1(Bracket bracket, const ApduHeader& header, uint8_t* sw) {
  return InBracket(bracket, [&] { return Case2Exchange(Case2Command(bracket), header, 0, 0, nullptr, sw); });
}

int ApduCase2(Bracket bracket, const ApduHeader& header, uint8_t le, uint8_t* response, uint8_t* sw) {
  return InBracket(bracket,
                   [&] { return Case2Exchange(Case2Command(bracket), header, le, ResponseLimit(le), response, sw); });
}

int ApduCase3(Bracket bracket, const ApduHeader& header, int lc, const uint8_t* data, uint8_t* sw) {
  // Lc + 5 travels as one byte: a longer command would wrap.
  if (!CommandDataFits(lc)) {
    SetRefused(sw);
    return 1;
  }
  return InBracket(bracket, [&] { return Case3Exchange(Case3Command(bracket), header, lc, data, sw); });
}

int ApduCase3Mac(const ApduHeader& header, int lc, const uint8_t* data, const uint8_t mac[4], uint8_t* sw) {
  // `lc` includes the MAC, so anything below 4 would make the data length lc - 4 negative.
  if (!CommandDataFits(lc) || lc < 4) {
    SetRefused(sw);
    return 1;
  }
  // An `lc` of 12 takes 8 bytes from `data` and adds the 4 MAC bytes.
  std::vector<uint8_t> bytes(data, data + (lc - 4));
  bytes.insert(bytes.end(), mac, mac + 4);
  return ApduCase3(Bracket::kPlain, header, lc, bytes.data(), sw);
}

int ApduCase4(Bracket bracket, const ApduHeader& header, int lc, const uint8_t* data, uint8_t le, std::size_t limit,
              std::size_t* length_out, uint8_t* response, uint8_t* sw, std::size_t* announced) {
  if (announced != nullptr) *announced = 0;
  uint8_t status[2] = {};
  const int result = ApduCase3(bracket, header, lc, data, status);
  if (result != 0) {
    // The local status starts as zeros and stays so when a transfer fails, so 6F here passes a
    // refusal on without disturbing the caller's buffer after a failed transfer.
    if (status[0] == 0x6F) SetRefused(sw);
    return result;
  }
  SetSw(sw, status[0], status[1]);
  std::size_t expected = 0;
  if (status[0] == 0x61) {
    // The card decides this length (61 00: 256); the caller's buffer holds
    // `limit`.
    expected = ResponseLimit(status[1]);
  } else if (SwIs9000(status)) {
    expected = ResponseLimit(le);
  } else {
    // *length_out is not written on this path, so callers set it to 0 beforehand.
    return 0;
  }
  if (announced != nullptr) *announced = expected;
  // A status of 61 10 with a limit of 8 fetches 8 bytes, while `announced` still reports 16, which
  // lets callers detect a cut answer.
  const std::size_t length = std::min(expected, limit);
  if (length_out != nullptr) *length_out = length;
  // GET RESPONSE has no way to ask for nothing.
  if (length == 0) return 0;
  // GET RESPONSE writes its own status to `sw`, replacing the 61xx. With kSafe this is a second
  // bracket, since the first was closed after case 3.
  return ApduCase2(bracket, kGetResponse, LengthByte(length), response, sw);
}

int ResetCard(Bracket bracket, bool warm, uint8_t* atr_length, uint8_t* atr) {
  return InBracket(bracket, [&] {
    const uint8_t mode = warm ? 1 : 0;
    const PipeCommand command = bracket == Bracket::kSafe ? PipeCommand::kSafeReset : PipeCommand::kReset;
    if (!CardVarWrite(command, &mode, 1)) return 1;
    uint8_t announced = 0;
    if (!CardVarRead(PipeCommand::kAnswer, &announced, 1)) return 1;
    // The count comes from the card, so it is capped before it sizes the second read and the copy
    // into the caller's buffer.
    const std::size_t length = std::min<std::size_t>(announced, kMaxAtr);
    if (atr_length != nullptr) *atr_length = static_cast<uint8_t>(length);
    std::vector<uint8_t> answer(length + 1);
    if (!CardVarRead(PipeCommand::kAnswer, answer.data(), answer.size())) return 1;
    // The second read repeats the count byte before the ATR: a 16-byte ATR is read as 17 bytes and
    // copied from index 1.
    if (atr != nullptr) std::memcpy(atr, answer.data() + 1, length);
    return 0;
  });
}

void SelectCpuCard() {
  // The name has to be set before the initialisation and any pipe access, which both depend on the
  // current card.
  SelectCardName(kCpuCardName);
  EnsureInitialised();
}

}  // namespace ostrel
