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

// The bytes a P3, a caller's Le or the SW2 of a 61xx or 6Cxx stand for:
// the value itself, 256 when it is 0 (T=0 has no way to ask for none).
std::size_t ResponseLimit(uint8_t le);

void SetSw(uint8_t* sw, uint8_t sw1, uint8_t sw2);
// Writes 6F 00: a refused parameter or a failed check of card data.
void SetRefused(uint8_t* sw);
bool SwIs9000(const uint8_t* sw);

// Case 1: the header with P3 = 0; after 90 00 the answer is read back
// without response bytes.
int ApduCase1(Bracket bracket, const ApduHeader& header, uint8_t* sw);

// Case 2: the header with P3 = Le; the response bytes (Le, 256 when Le is 0)
// are read only after 90 00, into `response` when it is not null.
int ApduCase2(Bracket bracket, const ApduHeader& header, uint8_t le, uint8_t* response, uint8_t* sw);

// Case 3: header, Lc and `lc` data bytes. An Lc over kMaxCommandData (or
// below 0) is refused.
int ApduCase3(Bracket bracket, const ApduHeader& header, int lc, const uint8_t* data, uint8_t* sw);

// Case 3 whose data is the first lc - 4 bytes of `data` and then the MAC.
int ApduCase3Mac(const ApduHeader& header, int lc, const uint8_t* data, const uint8_t mac[4], uint8_t* sw);

// Case 4: case 3, then GET RESPONSE for the length of a 61xx or for Le
// after 90 00 (each 256 when 0), at most `limit` (at most 256; 0 fetches
// nothing); any other status word ends the call. The fetched length goes to
// *length_out and the bytes to `response`, which must hold that many.
// *announced (when not null) receives what the card announced: the length
// of a 61xx, Le after 90 00, 0 otherwise.
int ApduCase4(Bracket bracket, const ApduHeader& header, int lc, const uint8_t* data, uint8_t le, std::size_t limit,
              std::size_t* length_out, uint8_t* response, uint8_t* sw, std::size_t* announced = nullptr);

// A length of 1 to 256 in the one byte of an export's length argument or a
// P3: 256 travels as 0.
inline uint8_t LengthByte(std::size_t length) { return static_cast<uint8_t>(length); }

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
