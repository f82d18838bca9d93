/*
 * Exported calls that read the card serial, read or write one block, and replace the key of a
 * sector. Each turns the host's texts and integers into a card command and the reply into text or
 * bytes. Result buffers are written only after the command has succeeded, so on failure they keep
 * their old content. Apart from ReadMIFS, the calls store the port in the shared context before
 * they talk to the card.
 */
#include "lockcard/include/keslo.h"

#include <cstdio>
#include <string>

#include "lockcard/card/block_layout.h"
#include "lockcard/card/card_access.h"
#include "lockcard/card/hex_digits.h"
#include "lockcard/exports/module_state.h"
#include "lockcard/exports/text_out.h"
#include "lockcard/link/exchange.h"

using keslo::ModuleLink;

namespace {

constexpr std::size_t kSerialTextSize = 11;
constexpr std::size_t kBlockTextSize = 33;
constexpr std::size_t kMaxSerialReplyData = 64;
constexpr int kSectors = 40;

constexpr int32_t kPresentKeyNot12 = 102;
constexpr int32_t kAlreadyNewKey = 103;
constexpr int32_t kPresentKeyFails = 104;
constexpr int32_t kTrailerWriteFailed = 105;

// Only the low byte counts, so 0x100 means no diversification.
bool IsDiversify(int32_t flag) { return (flag & 0xFF) != 0; }

// The present key text with surrounding spaces removed (read up to a bound
// well past the 12 characters it must have).
std::string TrimmedKeyText(const char* text) {
  if (text == nullptr) return {};
  std::string s(text, ::strnlen(text, 64));
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace

extern "C" {

KORVAN_EXPORT int32_t KORVAN_STDCALL ReadCardSN(int32_t port, char* serial_text) {
  auto& ctx = ModuleLink();
  ctx.current_port = port;
  keslo::Reply reply;
  const int32_t rc = keslo::RawExchange(ctx, ctx.current_port, keslo::kCmdCardSerial, {}, &reply);
  if (rc != 0) return rc;
  if (reply.data_size > kMaxSerialReplyData || reply.data_size < 4) return keslo::kLinkBadLength;
  // The first byte is the most significant: 01 02 03 04 becomes 16909060 and is shown as
  // "0016909060".
  const uint32_t uid =
      uint32_t{reply.data[0]} << 24 | uint32_t{reply.data[1]} << 16 | uint32_t{reply.data[2]} << 8 | reply.data[3];
  char text[kSerialTextSize + 4];
  std::snprintf(text, sizeof text, "%010u", uid);
  keslo::CopyText(serial_text, kSerialTextSize, text);
  return 0;
}

KORVAN_EXPORT int32_t KORVAN_STDCALL ReadBlock(int32_t port, int32_t diversify, int32_t block, const char* key_text,
                                               char* block_text) {
  auto& ctx = ModuleLink();
  ctx.current_port = port;
  keslo::KeyBytes key;
  if (const int32_t rc = keslo::DeriveCardKey(ctx, IsDiversify(diversify), key_text, &key); rc != 0) {
    return rc;
  }
  keslo::BlockReply reply;
  // The block number is reduced to its low byte, so 256 addresses block 0.
  const int32_t rc = keslo::ReadCardBlock(ctx, ctx.current_port, key, static_cast<uint8_t>(block), &reply);
  if (rc != 0) return rc;
  char text[kBlockTextSize];
  // Each call also writes a terminator, which the next pair overwrites; the last one lands in
  // text[32]. The reply's four bytes beyond the block are left out.
  for (int i = 0; i < keslo::kBlockSize; ++i) std::snprintf(text + 2 * i, 3, "%02x", reply[i]);
  keslo::CopyText(block_text, kBlockTextSize, text);
  return 0;
}

// The port is used for this call alone and current_port stays as it was. The key is never
// diversified. On success all 20 reply bytes are copied, so the buffer must hold more than the 16
// of the block.
KORVAN_EXPORT int32_t KORVAN_STDCALL ReadMIFS(int32_t port, int32_t block, const char* key_text, uint8_t* buffer) {
  keslo::BlockReply reply;
  const int32_t rc =
      keslo::ReadCardBlock(ModuleLink(), port, keslo::PlainCardKey(key_text), static_cast<uint8_t>(block), &reply);
  if (rc != 0) return rc;
  if (buffer != nullptr) std::memcpy(buffer, reply.data(), reply.size());
  return 0;
}

KORVAN_EXPORT int32_t KORVAN_STDCALL WriteBlock(int32_t port, int32_t diversify, int32_t block, const char* key_text,
                                                const char* data_text) {
  auto& ctx = ModuleLink();
  ctx.current_port = port;
  keslo::KeyBytes key;
  if (const int32_t rc = keslo::DeriveCardKey(ctx, IsDiversify(diversify), key_text, &key); rc != 0) {
    return rc;
  }
  std::array<uint8_t, 16> data{};
  // A short text is padded with zeros and a null one writes sixteen zero bytes.
  keslo::ParseHexDigits(data_text, data);
  return keslo::WriteCardBlock(ctx, ctx.current_port, key, static_cast<uint8_t>(block), data);
}

KORVAN_EXPORT int32_t KORVAN_STDCALL FormatNewCard(int32_t, int32_t, int32_t diversify, int32_t, const char* new_key,
                                                   const char* present_key, int32_t, int32_t sector, int32_t,
                                                   int32_t port) {
  const std::string present = TrimmedKeyText(present_key);
  // The length is checked after trimming, and spaces inside the text count towards the 12.
  if (present.size() != 12) return kPresentKeyNot12;
  if (sector < 0 || sector >= kSectors) return kPresentKeyFails;
  const uint8_t trailer = keslo::SectorTrailer(sector);
  auto& ctx = ModuleLink();
  ctx.current_port = port;

  keslo::KeyBytes k1;
  if (const int32_t rc = keslo::DeriveCardKey(ctx, IsDiversify(diversify), new_key, &k1); rc != 0) {
    return rc;
  }
  keslo::BlockReply reply;
  // If the new key already opens the trailer there is nothing to change. This test has to come
  // before the one with the present key.
  if (keslo::ReadCardBlock(ctx, ctx.current_port, k1, trailer, &reply) == 0) return kAlreadyNewKey;
  const keslo::KeyBytes k2 = keslo::PlainCardKey(present.c_str());
  // This read proves the present key and also supplies the trailer content that is written back
  // below.
  if (keslo::ReadCardBlock(ctx, ctx.current_port, k2, trailer, &reply) != 0) return kPresentKeyFails;

  std::array<uint8_t, 16> block;
  std::copy_n(reply.begin(), 16, block.begin());
  // The trailer stores the plain key, while k1 is scrambled for the link. Unscrambling k1 keeps
  // the diversification, which parsing new_key again would lose.
  const keslo::KeyBytes plain_new = keslo::UnscrambleKey(k1, keslo::ScrambleSetting());
  // Only the first six bytes change; bytes 6 to 15 go back as the read returned them.
  std::copy(plain_new.begin(), plain_new.end(), block.begin());
  // The card still holds the present key, so the write is made under k2.
  if (keslo::WriteCardBlock(ctx, ctx.current_port, k2, trailer, block) != 0) return kTrailerWriteFailed;
  keslo::Beep(ctx, 1);
  return 0;
}

}  // extern "C"
