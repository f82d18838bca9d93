// The T=0 byte pipe of the simulated CPU card and its command dispatch.
#include "icreader/simulator/sim_cpucard.h"

#include <algorithm>

#include "icreader/simulator/ostrel_sim_cpucard.h"
#include "icreader/simulator/sim_wire.h"

namespace ostrel_sim {

namespace {

constexpr uint8_t kReadFunction = 0x01;
constexpr uint8_t kWriteFunction = 0x02;
constexpr uint8_t kBadRequest = 0x34;
constexpr uint8_t kNotInSafeBracket = 0x35;
constexpr uint16_t kProgramVersion = 0x0102;
const ByteString kAtr = {0x3B, 0x6D, 0x00, 0x00, 0x4F, 0x53, 0x49, 0x4D, 0x20, 0x43, 0x50, 0x55, 0x20, 0x30, 0x31};

// High byte first, the order of SW1 SW2 on the wire: 0x6C14 becomes 6C 14.
ByteString SwBytes(uint16_t sw) { return {static_cast<uint8_t>(sw >> 8), static_cast<uint8_t>(sw)}; }

}  // namespace

SimCpuCard::SimCpuCard() {
  mf_.fid = 0x3F00;
  mf_.name = "1PAY.SYS.DDF01";
}

// Faults are one-shot: the entry is erased as it is taken. When the fault is not armed, `*value`
// is left alone, so callers can preset it with their normal value, as Reset() does with the ATR
// length.
bool SimCpuCard::TakeFault(int32_t fault, int32_t* value) {
  auto it = faults_.find(fault);
  if (it == faults_.end()) return false;
  if (value != nullptr) *value = it->second;
  faults_.erase(it);
  return true;
}

// The size check comes first because the pipe number and the 16-bit length are read from bytes 1
// to 3. For a write, that length must match the bytes that follow: 01 12 00 05 needs exactly five
// more, which go to pipe 18.
Answer SimCpuCard::RunProgram(uint8_t sub, const ByteString& data, bool safe_flag) {
  if (data.size() < 4 || data[0] != 1) return {kBadRequest, {}};
  const uint8_t pipe = data[1];
  const std::size_t length = Big16(&data[2]);
  if (sub == kWriteFunction) {
    const ByteString bytes(data.begin() + 4, data.end());
    if (bytes.size() != length) return {kBadRequest, {}};
    return PipeWrite(pipe, bytes, safe_flag);
  }
  // A read request is its four header bytes and nothing else; the length says how many bytes the
  // host wants back.
  if (sub == kReadFunction && data.size() == 4) return PipeRead(pipe, length);
  return {kBadRequest, {}};
}

Answer SimCpuCard::PipeWrite(uint8_t pipe, const ByteString& bytes, bool safe_flag) {
  const bool safe = pipe == 16 || pipe == 18 || pipe == 19;
  if (safe && !safe_flag) return {kNotInSafeBracket, {}};
  // Counted before the sizes are checked, so a malformed safe command counts too, while one
  // refused for a missing safe flag does not.
  if (safe) ++safe_commands_;
  switch (pipe) {
    case 0:
    case 16:
      if (bytes.size() != 1 || bytes[0] > 1) return {kBadRequest, {}};
      Reset();
      return {};
    case 2:
    case 18:
      if (bytes.size() != 5) return {kBadRequest, {}};
      Case2(bytes);
      return {};
    case 3:
    case 19:
      // Lc must match the data exactly, and Lc 0 with no data passes. Case3() relies on the five
      // header bytes being there.
      if (bytes.size() < 5 || bytes.size() != 5u + bytes[4]) return {kBadRequest, {}};
      Case3(bytes);
      return {};
    default: return {kBadRequest, {}};
  }
}

Answer SimCpuCard::PipeRead(uint8_t pipe, std::size_t length) {
  Answer answer;
  if (pipe == 5) {
    if (length != 2) return {kBadRequest, {}};
    answer.data = SwBytes(kProgramVersion);
    return answer;
  }
  if (pipe != 6) return {kBadRequest, {}};
  // Reading does not use up the answer, so the host can fetch the first bytes and then read again
  // from the start. A request longer than the answer is filled with zeros: 10 bytes of a 2-byte
  // answer give the status word and eight zeros.
  answer.data.assign(answer_.begin(), answer_.begin() + static_cast<std::ptrdiff_t>(std::min(length, answer_.size())));
  answer.data.resize(length, 0);
  // Not taken with TakeFault() because this fault lasts for several reads: armed with 2, it
  // shortens two reads and is then erased.
  auto short_answers = faults_.find(OSTREL_SIM_CPU_FAULT_SHORT_ANSWER);
  if (short_answers != faults_.end()) {
    if (!answer.data.empty()) answer.data.pop_back();
    if (--short_answers->second <= 0) faults_.erase(short_answers);
  }
  return answer;
}

// Ends the session only: the selected file, challenge, waiting response, started transaction and
// authentication go, while keys, PINs, files and purses stay. Cold and warm resets act alike.
void SimCpuCard::Reset() {
  ++resets_;
  current_ = &mf_;
  challenge_.clear();
  response_.clear();
  pending_.reset();
  authenticated_ = -1;
  int32_t announced = static_cast<int32_t>(kAtr.size());
  // The fault changes only the announced length byte; the whole ATR still follows it.
  TakeFault(OSTREL_SIM_CPU_FAULT_ATR_LENGTH, &announced);
  answer_ = {static_cast<uint8_t>(announced)};
  answer_.insert(answer_.end(), kAtr.begin(), kAtr.end());
}

void SimCpuCard::Case2(const ByteString& header) {
  const int le = header[4] == 0 ? 256 : header[4];
  CardResponse response;
  int32_t forced = 0;
  // The forced status replaces the command, which does not run; a response already waiting stays
  // for the next GET RESPONSE.
  if (TakeFault(OSTREL_SIM_CPU_FAULT_SW, &forced)) {
    response.sw = static_cast<uint16_t>(forced);
  } else if (header[1] == 0xC0 && header[0] == 0x00) {
    // GET RESPONSE hands out what the last case-3 command left.
    if (response_.empty()) {
      response.sw = 0x6985;
    } else if (static_cast<std::size_t>(le) > response_.size()) {
      // The response is kept, so the host can ask again with the right length: with 20 bytes
      // waiting, P3 00 (256) gets 6C14.
      response.sw = static_cast<uint16_t>(0x6C00 | (response_.size() & 0xFF));
    } else {
      response.data.assign(response_.begin(), response_.begin() + le);
      response_.clear();
    }
  } else {
    response_.clear();
    CardCommand command{.cla = header[0], .ins = header[1], .p1 = header[2], .p2 = header[3], .data = {}, .le = le};
    response = Execute(command);
    // T=0: a response of another length than P3 asks for the exact one.
    if (response.sw == 0x9000 && !response.data.empty() && response.data.size() != static_cast<std::size_t>(le)) {
      // The command has already run here, and runs again when the host repeats it with the length
      // given. A length of 256 shows as 6C00.
      response.sw = static_cast<uint16_t>(0x6C00 | (response.data.size() & 0xFF));
      response.data.clear();
    }
  }
  answer_ = SwBytes(response.sw);
  answer_.insert(answer_.end(), response.data.begin(), response.data.end());
}

void SimCpuCard::Case3(const ByteString& apdu) {
  CardCommand command{.cla = apdu[0], .ins = apdu[1], .p1 = apdu[2], .p2 = apdu[3], .data = {}, .le = {}};
  command.data.assign(apdu.begin() + 5, apdu.end());
  auto corrupt = faults_.find(OSTREL_SIM_CPU_FAULT_COMMAND_DATA);
  // The count is compared before it drops: armed with 2, two commands pass and the third has its
  // last byte flipped.
  if (corrupt != faults_.end() && corrupt->second-- <= 0) {
    faults_.erase(corrupt);
    if (!command.data.empty()) command.data.back() ^= 0x01;
  }
  response_.clear();
  CardResponse response;
  int32_t forced = 0;
  if (TakeFault(OSTREL_SIM_CPU_FAULT_SW, &forced)) {
    response.sw = static_cast<uint16_t>(forced);
  } else {
    response = Execute(command);
  }
  int32_t cut = 0;
  // The fault is tested last, so it stays armed until a command has response data to cut.
  if (response.sw == 0x9000 && !response.data.empty() && TakeFault(OSTREL_SIM_CPU_FAULT_RESPONSE_LENGTH, &cut)) {
    response.data.resize(std::min(response.data.size(), static_cast<std::size_t>(cut)));
  }
  int32_t announced = 0;
  // This one also applies without response data: announcing 16 after an empty answer leaves 16
  // zeros and the status 6110.
  if (response.sw == 0x9000 && TakeFault(OSTREL_SIM_CPU_FAULT_ANNOUNCE, &announced)) {
    response.data.resize(static_cast<std::size_t>(announced == 0 ? 256 : announced), 0);
  }
  if (response.sw == 0x9000 && !response.data.empty()) {
    response_ = response.data;
    // The low byte holds the length, so 256 waiting bytes give 6100.
    response.sw = static_cast<uint16_t>(0x6100 | (response_.size() & 0xFF));
  }
  answer_ = SwBytes(response.sw);
}

// Chosen by INS alone; the class byte is left to the handlers.
CardResponse SimCpuCard::Execute(const CardCommand& command) {
  CardResponse response;
  switch (command.ins) {
    case 0x20: response = Verify(command); break;
    case 0x84: response = GetChallenge(command); break;
    case 0x0E: response = Erase(); break;
    case 0xA4: response = Select(command); break;
    case 0xE0: response = CreateFile(command); break;
    case 0xD4: response = WriteKey(command); break;
    case 0x82: response = ExternalAuthenticate(command); break;
    case 0x88: response = InternalAuthenticate(command); break;
    case 0xB0:
    case 0xD6:
    case 0xB2:
    case 0xDC:
    case 0xE2: response = FileCommand(command); break;
    case 0x5C: response = GetBalance(command); break;
    case 0x50: response = Initialize(command); break;
    case 0x52: response = Credit(command); break;
    case 0x54: response = Debit(command); break;
    case 0x5A: response = TransactionProof(command); break;
    default: response.sw = 0x6D00;
  }
  return response;
}

ByteString SimCpuCard::Random(std::size_t count) {
  ByteString bytes(count);
  // The generator starts from a fixed seed, so a new card repeats the same sequence of bytes from
  // run to run.
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random_());
  return bytes;
}

int32_t SimCpuCard::Counter(int32_t which, int32_t which2) {
  switch (which) {
    case OSTREL_SIM_CPU_PIN_TRIES: {
      auto it = pins_.find(which2);
      return it == pins_.end() ? -1 : it->second.tries;
    }
    // PurseOf() maps type 1 to the first purse and every other number to the second, so an unknown
    // type does not answer -1 here, unlike an unknown PIN.
    case OSTREL_SIM_CPU_ONLINE_SERIAL: return PurseOf(which2).online_serial;
    case OSTREL_SIM_CPU_OFFLINE_SERIAL: return PurseOf(which2).offline_serial;
    case OSTREL_SIM_CPU_RESETS: return resets_;
    case OSTREL_SIM_CPU_SAFE_COMMANDS: return safe_commands_;
    case OSTREL_SIM_CPU_AUTHENTICATED: return authenticated_;
    default: return -1;
  }
}

}  // namespace ostrel_sim
