// Service and control cards: clock, stop, checkout, blacklist, clear,
// parameter, cipher and data-register cards share the common header; the
// delete card clears data blocks; the installation card is a record in
// sector 15 under the transport key.
#pragma once

#include <array>
#include <cstdint>

#include "lockcard/layout/card_data.h"
#include "lockcard/link/link_context.h"

namespace keslo {

// Arguments 1-11 that the header-writing card exports share.
struct CardCommon {
  int32_t port = 0;
  uint32_t card_number = 0;
  int32_t start_block = 0;
  int32_t diversify = 0;
  const char* key = nullptr;
  const char* hotel = nullptr;
  const char* code24 = nullptr;
  const char* date = nullptr;
  const char* time = nullptr;
  int32_t level = 0;
};

// What a header card kind adds to the common header.
enum class CardKind { kClock, kStop, kClear, kParameter, kBlacklist, kCheckout };

struct KindArgs {
  int32_t arg13 = 0;
  int32_t arg14 = 0;
  // ParameterCard arguments 13-24, index 0 = argument 13.
  std::array<int32_t, 12> parameter{};
};

inline constexpr int32_t kNotSupported = 121;
inline constexpr int32_t kCipherModeRefused = 101;

// Header cards: the card data of one kind.
CardData BuildHeaderCard(CardKind kind, const CardCommon& c, const KindArgs& k);
std::array<uint8_t, 2> ParameterOptionBytes(const std::array<int32_t, 12>& p);

// Writes the two header blocks and beeps; the clear card then resets
// sector 15. Returns 0, 223 or 212.
int32_t IssueHeaderCard(LinkContext* ctx, CardKind kind, const CardCommon& c, const KindArgs& k);

// Cipher card (mode 0-3 or 10-13; other modes give 101). Returns 0, 101,
// 223 or 212.
int32_t BuildCipherCard(const CardCommon& c, const char* rooms, int32_t mode, CardData* data);
int32_t IssueCipherCard(LinkContext* ctx, const CardCommon& c, const char* rooms, int32_t mode);

// Data-register card: the header names the register block (the first data
// block after the two header blocks); the register block and the two data
// blocks after it are cleared. Returns 0, 223 or 212.
uint8_t RegisterBlockOf(uint8_t header_block);
CardData BuildDataRegisterCard(const CardCommon& c, int32_t arg13, int32_t arg14);
int32_t IssueDataRegisterCard(LinkContext* ctx, const CardCommon& c, int32_t arg13, int32_t arg14);

// Delete card: three zero blocks from the start block, beep, sector-15 reset.
int32_t IssueDelCard(LinkContext* ctx, int32_t port, int32_t start_block, int32_t diversify, const char* key);

// Sector 15 back to 0xFF under the transport key; stops at the first failure.
void ResetSector15(const LinkContext& ctx);

// The installation card's arguments, index 0 = argument 1.
struct InstallationArgs {
  std::array<int32_t, 34> value{};
  std::array<const char*, 34> text{};
};
std::array<uint8_t, 48> BuildInstallationRecord(const InstallationArgs& a);
int32_t IssueInstallationCard(LinkContext* ctx, const InstallationArgs& a);

}  // namespace keslo
