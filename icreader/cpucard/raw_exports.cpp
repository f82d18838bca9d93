// Opening a CPU card, its resets and the raw APDU exports.
#include "icreader/cpucard/apdu_engine.h"
#include "icreader/cpucard/byte_pipe.h"
#include "icreader/include/ostrel.h"

namespace {

using ostrel::ApduHeader;
using ostrel::Bracket;

constexpr int16_t kPcSoftwareVersion = 0x110;

// Folds each nonzero engine result into -1, so callers of the exports built on it see two values
// only. The status word takes no part in this: 0 means the exchange itself went through, and the
// card's own verdict still has to be read from sw.
int16_t ExchangeResult(int result) { return result == 0 ? 0 : -1; }

// Selects the CPU card before the reset, as the Apdu helpers below do before their commands. The
// bracket and the warm flag are all that distinguish the four exports that end here.
int16_t Reset(Bracket bracket, bool warm, uint8_t* atr_length, uint8_t* atr) {
  ostrel::SelectCpuCard();
  return ExchangeResult(ostrel::ResetCard(bracket, warm, atr_length, atr));
}

int16_t Apdu1(Bracket bracket, ApduHeader header, uint8_t* sw) {
  ostrel::SelectCpuCard();
  return ExchangeResult(ostrel::ApduCase1(bracket, header, sw));
}

int16_t Apdu2(Bracket bracket, ApduHeader header, uint8_t le, uint8_t* response, uint8_t* sw) {
  ostrel::SelectCpuCard();
  return ExchangeResult(ostrel::ApduCase2(bracket, header, le, response, sw));
}

int16_t Apdu3(Bracket bracket, ApduHeader header, uint8_t lc, const uint8_t* data, uint8_t* sw) {
  ostrel::SelectCpuCard();
  return ExchangeResult(ostrel::ApduCase3(bracket, header, lc, data, sw));
}

// The only helper here that reports how much came back. The engine gets both Le and the byte limit
// derived from it, where an Le of 0 stands for 256.
int16_t Apdu4(Bracket bracket, ApduHeader header, uint8_t lc, const uint8_t* data, uint8_t le, uint8_t* length,
              uint8_t* response, uint8_t* sw) {
  ostrel::SelectCpuCard();
  // Starts at 0 so that the test below can tell whether the engine stored anything.
  std::size_t fetched = 0;
  const int result = ostrel::ApduCase4(bracket, header, lc, data, le, ostrel::ResponseLimit(le), &fetched, response, sw);
  // Runs before the result is judged, so bytes fetched by an exchange that then failed are still
  // counted. With nothing fetched, *length keeps the caller's old value; a caller that needs a 0
  // there must set it beforehand.
  if (fetched != 0 && length != nullptr) *length = ostrel::LengthByte(fetched);
  return ExchangeResult(result);
}

}  // namespace

// Opens the reader first, then names the card type, then initialises and looks for a card. Failure
// is 1 here, not the -1 of chk_cpu.
int16_t KORVAN_STDCALL Init_CPUCard(void) {
  gen_FileOpen();
  gen_Open(0, 0);
  gen_BroadcastIP();
  gen_SetCurCardName("CPUCARD");
  if (gen_Init() != 0) return 1;
  // The return value is dropped; the outcome is taken from the shared g_Status on the next line.
  gen_CheckCard(0);
  return g_Status == 0 ? 0 : 1;
}

// Needs both signs of success: a zero return from gen_CheckCard and a zero g_Status. Unlike the
// resets and APDU exports, it does use its device argument.
int16_t KORVAN_STDCALL chk_cpu(int32_t device) {
  ostrel::SelectCpuCard();
  if (gen_CheckCard(device) != 0) return -1;
  return g_Status == 0 ? 0 : -1;
}

// The device number is accepted but ignored in the four reset exports, which differ in warm or
// cold and in the bracket.
int16_t KORVAN_STDCALL coolrst_cpu(int32_t, uint8_t* atr_length, uint8_t* atr) {
  return Reset(Bracket::kPlain, false, atr_length, atr);
}
int16_t KORVAN_STDCALL warmrst_cpu(int32_t, uint8_t* atr_length, uint8_t* atr) {
  return Reset(Bracket::kPlain, true, atr_length, atr);
}
int16_t KORVAN_STDCALL coolrst_cpu_mod(int32_t, uint8_t* atr_length, uint8_t* atr) {
  return Reset(Bracket::kSafe, false, atr_length, atr);
}
int16_t KORVAN_STDCALL warmrst_cpu_mod(int32_t, uint8_t* atr_length, uint8_t* atr) {
  return Reset(Bracket::kSafe, true, atr_length, atr);
}

// Unlike coolrst_cpu, this pair does not select the CPU card first and hands back the engine's
// result unfolded, so a failure need not be -1.
int16_t KORVAN_STDCALL CoolRst(uint8_t* atr_length, uint8_t* atr) {
  return static_cast<int16_t>(ostrel::ResetCard(Bracket::kPlain, false, atr_length, atr));
}
int16_t KORVAN_STDCALL WarmRst(uint8_t* atr_length, uint8_t* atr) {
  return static_cast<int16_t>(ostrel::ResetCard(Bracket::kPlain, true, atr_length, atr));
}

// The unnamed byte before sw is ignored, as is the leading device number. The header braces fill
// in the order cla, ins, p1, p2, so swapping two of them would compile and send another command.
int16_t KORVAN_STDCALL cpu_apdu1(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t, uint8_t* sw) {
  return Apdu1(Bracket::kPlain, {cla, ins, p1, p2}, sw);
}
int16_t KORVAN_STDCALL cpu_apdu2(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t le,
                                 uint8_t* response, uint8_t* sw) {
  return Apdu2(Bracket::kPlain, {cla, ins, p1, p2}, le, response, sw);
}
int16_t KORVAN_STDCALL cpu_apdu3(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t lc,
                                 const uint8_t* data, uint8_t* sw) {
  return Apdu3(Bracket::kPlain, {cla, ins, p1, p2}, lc, data, sw);
}
int16_t KORVAN_STDCALL cpu_apdu4(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t lc,
                                 const uint8_t* data, uint8_t le, uint8_t* length, uint8_t* response, uint8_t* sw) {
  return Apdu4(Bracket::kPlain, {cla, ins, p1, p2}, lc, data, le, length, response, sw);
}

// The _mod exports repeat the four above with Bracket::kSafe as the single difference; a change to
// one set normally belongs in the other too.
int16_t KORVAN_STDCALL cpu_apdu1_mod(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t, uint8_t* sw) {
  return Apdu1(Bracket::kSafe, {cla, ins, p1, p2}, sw);
}
int16_t KORVAN_STDCALL cpu_apdu2_mod(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t le,
                                     uint8_t* response, uint8_t* sw) {
  return Apdu2(Bracket::kSafe, {cla, ins, p1, p2}, le, response, sw);
}
int16_t KORVAN_STDCALL cpu_apdu3_mod(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t lc,
                                     const uint8_t* data, uint8_t* sw) {
  return Apdu3(Bracket::kSafe, {cla, ins, p1, p2}, lc, data, sw);
}
int16_t KORVAN_STDCALL cpu_apdu4_mod(int32_t, uint8_t cla, uint8_t ins, uint8_t p1, uint8_t p2, uint8_t lc,
                                     const uint8_t* data, uint8_t le, uint8_t* length, uint8_t* response, uint8_t* sw) {
  return Apdu4(Bracket::kSafe, {cla, ins, p1, p2}, lc, data, le, length, response, sw);
}

// Returns 1 when the read fails and leaves *version untouched. A null version is allowed and still
// gives 0 after a good read.
int16_t KORVAN_STDCALL MCU_SoftWare_Ver(uint16_t* version) {
  ostrel::SelectCpuCard();
  uint8_t bytes[2] = {};
  if (!ostrel::CardVarRead(ostrel::PipeCommand::kMcuVersion, bytes, sizeof bytes)) return 1;
  // High byte first: bytes 0x01 0x10 give 0x0110, whatever the host's byte order.
  if (version != nullptr) *version = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
  return 0;
}

// Returns the version itself, not a status, so a nonzero result is no error here.
int16_t KORVAN_STDCALL PC_SoftWare_Ver(void) { return kPcSoftwareVersion; }
