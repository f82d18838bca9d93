/*
 * Builds the escaped wire frame of a request and reads a reply frame back into its status and
 * data. The CRC covers the unescaped body, so encoding appends it before escaping, and reading
 * unescapes before checking it. A reply is handed over only after its header, size, CRC and length
 * byte have all passed; until then *reply is untouched.
 */
#include "lockcard/link/frame.h"

#include <algorithm>

#include "lockcard/link/crc16.h"

namespace keslo {
namespace {

void AppendEscaped(std::vector<uint8_t>& out, uint8_t b) {
  if (b == kFrameFlag || b == kFrameEscape) {
    out.push_back(kFrameEscape);
    out.push_back(static_cast<uint8_t>(b - 0x20));
  } else {
    out.push_back(b);
  }
}

// Smallest unescaped reply: header, status, length and the two CRC bytes.
constexpr std::size_t kMinReplyBytes = 8;

}  // namespace

std::vector<uint8_t> EncodeRequestFrame(uint8_t command, std::span<const uint8_t> data) {
  // Cutting first keeps the length byte and the copied data in agreement.
  if (data.size() > kMaxRequestData) data = data.first(kMaxRequestData);
  std::vector<uint8_t> body(kFrameHeader.begin(), kFrameHeader.end());
  body.push_back(command);
  body.push_back(static_cast<uint8_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  const uint16_t crc = Crc16Mcrf4xx(body);
  body.push_back(static_cast<uint8_t>(crc >> 8));
  body.push_back(static_cast<uint8_t>(crc & 0xFF));

  std::vector<uint8_t> frame;
  // Worst case: every body byte is escaped to two, plus the two flags.
  frame.reserve(body.size() * 2 + 2);
  frame.push_back(kFrameFlag);
  for (uint8_t b : body) AppendEscaped(frame, b);
  frame.push_back(kFrameFlag);
  return frame;
}

int32_t ReadReplyFrame(const ByteSource& next_byte, Reply* reply) {
  uint8_t b = 0;
  std::size_t skipped = 0;
  do {
    if (!next_byte(b) || skipped++ > kMaxBytesBeforeFlag) return kLinkNoReply;
  } while (b != kFrameFlag);

  std::array<uint8_t, kMaxReplyBodyBytes> stored{};
  std::size_t stored_size = 0;
  for (;;) {
    if (!next_byte(b)) return kLinkNoReply;
    // The flag is tested before the size, so a body of exactly 100 stored bytes is still accepted.
    if (b == kFrameFlag) break;
    // A body this long is no reply of ours; what follows is dropped when
    // the port is next opened.
    if (stored_size == stored.size()) return kLinkBadLength;
    stored[stored_size++] = b;
  }

  // The header can be compared before unescaping because none of its four bytes is a flag or
  // escape value.
  if (stored_size < kFrameHeader.size() || !std::equal(kFrameHeader.begin(), kFrameHeader.end(), stored.begin())) {
    return kLinkBadHeader;
  }

  std::array<uint8_t, kMaxReplyBodyBytes> body{};
  std::size_t size = 0;
  for (std::size_t i = 0; i < stored_size; ++i) {
    uint8_t v = stored[i];
    // The pair 7D 5E becomes 7E; an escape byte at the very end has no partner and is kept as it
    // is.
    if (v == kFrameEscape && i + 1 < stored_size) v = static_cast<uint8_t>(stored[++i] + 0x20);
    body[size++] = v;
  }
  // Must precede the subtractions below, which would wrap around on a shorter body.
  if (size < kMinReplyBytes) return kLinkBadLength;

  const uint16_t crc = Crc16Mcrf4xx(std::span<const uint8_t>(body.data(), size - 2));
  if (body[size - 2] != (crc >> 8) || body[size - 1] != (crc & 0xFF)) return kLinkBadCrc;

  // A body of 10 bytes holds 10 - 8 = 2 data bytes, and byte 5 must say so.
  const std::size_t data_size = size - kMinReplyBytes;
  if (body[5] != data_size) return kLinkBadLength;
  reply->status = body[4];
  reply->data_size = data_size;
  std::copy_n(body.begin() + 6, data_size, reply->data.begin());
  return kLinkOk;
}

}  // namespace keslo
