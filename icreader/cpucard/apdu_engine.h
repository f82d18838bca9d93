// The four ISO/IEC 7816-4 command cases over the byte pipe, as a T=0 card
// is driven: GET RESPONSE after 61xx, the status word before any data.
//
// Every function answers 0 when the reader exchanges succeeded, whatever the
// card's status word, and 1 when one failed (then the caller's SW buffer is
// left as it was and g_Status says why) or when a length is refused (then
// the SW buffer holds 6F 00 and nothing was sent). `sw` is the caller's
// 2-byte status buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

struct ApduHeader {
  uint8_t cla;
  uint8_t ins;
  uint8_t p1;
  uint8_t p2;
};

// kSafe runs the exchange between gen_SetSafeFlag and gen_ClearSafeFlag with
// the safe sub-commands; the flag is cleared on every path once set.
enum class Bracket { kPlain, kSafe };

// The longest command data one write carries (Lc + 5 fits one byte).
constexpr int kMaxCommandData = 250;
// The most response bytes a status word can announce.
constexpr std::size_t kMaxResponse = 256;

// The response limit of a caller's Le: Le itself, 256 when Le is 0.
std::size_t ResponseLimit(uint8_t le);

void SetSw(uint8_t* sw, uint8_t sw1, uint8_t sw2);
// Writes 6F 00: a refused parameter or a failed check of card data.
void SetRefused(uint8_t* sw);
bool SwIs9000(const uint8_t* sw);

// Case 1 and 2: the header with P3 = Le; the Le response bytes are read
// (into `response`, which may be null when Le is 0) only after 90 00.
int ApduCase2(Bracket bracket, const ApduHeader& header, uint8_t le, uint8_t* response, uint8_t* sw);

// Case 3: header, Lc and `lc` data bytes. An Lc over kMaxCommandData (or
// below 0) is refused.
int ApduCase3(Bracket bracket, const ApduHeader& header, int lc, const uint8_t* data, uint8_t* sw);

// Case 3 whose data is the first lc - 4 bytes of `data` and then the MAC.
int ApduCase3Mac(const ApduHeader& header, int lc, const uint8_t* data, const uint8_t mac[4], uint8_t* sw);

// Case 4: case 3, then GET RESPONSE for the length of a 61xx (at most
// `limit`) or for Le after 90 00; any other status word ends the call. The
// fetched length goes to *length_out and the bytes to `response`, which
// must hold that many. *announced (when not null) receives what the card
// announced: SW2 of a 61xx, Le after 90 00, 0 otherwise.
int ApduCase4(Bracket bracket, const ApduHeader& header, int lc, const uint8_t* data, uint8_t le, std::size_t limit,
              uint8_t* length_out, uint8_t* response, uint8_t* sw, std::size_t* announced = nullptr);

// 1 when `result` is not 0 or the status word is not 90 00, else 0.
int CheckSw(int result, const uint8_t* sw);

// The longest answer to reset ISO/IEC 7816-3 allows.
constexpr std::size_t kMaxAtr = 33;

// Cold or warm reset; the ATR length (at most kMaxAtr) and the ATR go to the
// caller only from reads that succeeded.
int ResetCard(Bracket bracket, bool warm, uint8_t* atr_length, uint8_t* atr);

// Makes "CPUCARD" the current card name and its program loaded.
void SelectCpuCard();

}  // namespace ostrel
