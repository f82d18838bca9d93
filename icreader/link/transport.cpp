/*
 * Carries a command to the reader and its answer back. Transact lets SelectLinkMode choose the
 * framing, then either hands over to SendDirect, which exchanges bare frames, or sends a packet
 * and waits in ReceivePacket, where Judge sorts each reply into accepted, rejected or stale. Both
 * paths move their data through 64-byte USB pieces where needed and report through g_Status. The
 * header templates in the link state are shared with discovery and program download, so the fields
 * they leave behind affect which replies are accepted here.
 */
#include "icreader/link/transport.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/checksum.h"
#include "icreader/link/link_mode.h"
#include "icreader/link/packet.h"
#include "icreader/link/status.h"

namespace ostrel {

namespace {

// Replies to earlier requests skipped while waiting for the right one.
constexpr int kMaxStaleReplies = 8;
constexpr uint8_t kNegativeAnswer = 0x15;

// Reads 64-byte pieces until `message` holds `total` bytes. A piece that
// brings fewer bytes than asked for ends the message early.
bool ReadRemainingPieces(std::vector<uint8_t>* message, std::size_t total) {
  uint8_t piece[kUsbPiece];
  while (message->size() < total) {
    if (!Context().usb.BulkRead(piece, kUsbPiece, kPieceReadTimeoutMs)) {
      g_Status = status::kReadFailed;
      return false;
    }
    // The last piece is cut to what is still missing: with 64 of 150 bytes held, two reads add 64
    // and 22.
    std::size_t used = std::min(kUsbPiece, total - message->size());
    message->insert(message->end(), piece, piece + used);
  }
  return true;
}

// The reply must be addressed to the host. Its source is compared only when the template names a
// reader; destination 0 accepts any.
bool AddressesAccepted(const std::vector<uint8_t>& packet) {
  const Ipv4Header& ours = Context().link.headers.ip;
  if (ReadBig32(&packet[16]) != ours.source) return false;
  if (ours.destination != 0 && ReadBig32(&packet[12]) != ours.destination) return false;
  return true;
}

enum class Verdict { kAccept, kReject, kStale };

// The order matters: the size checks come before the bytes they cover are read, and a packet has
// to pass both checksums before its sequence and command can mark it as stale.
Verdict Judge(const std::vector<uint8_t>& packet, std::size_t expected, const ReplyMatch& match) {
  if (packet.size() < kPacketHeaderSize) return Verdict::kReject;
  const std::size_t total = ReadBig16(&packet[2]);
  if (total != packet.size()) return Verdict::kReject;
  if (!AddressesAccepted(packet)) return Verdict::kReject;
  if (HeaderChecksum(packet.data(), 20) != 0) return Verdict::kReject;
  if (PseudoHeaderChecksum(packet.data(), total - 20) != 0) return Verdict::kReject;
  if (total == kPacketHeaderSize + 1 && packet[kPacketHeaderSize] == kNegativeAnswer) return Verdict::kReject;
  if (total < kPacketData) return Verdict::kReject;
  if (match.check && (packet[kPacketFrameSequence] != match.sequence || packet[kPacketFrameCommand] != match.command)) {
    return Verdict::kStale;
  }
  // With 52 bytes expected, a 46-byte reply is accepted if its status is 0x31 and rejected if its
  // status is 0. Callers therefore have to check the size or status before using the data.
  if (total == expected) return Verdict::kAccept;
  // The reader refusing a command answers without the data.
  return packet[kPacketStatus] != 0 ? Verdict::kAccept : Verdict::kReject;
}

}  // namespace

bool BulkWrite(const uint8_t* bytes, std::size_t length) {
  // 130 bytes go out as 64, 64 and 2; a length of 0 writes nothing and succeeds.
  for (std::size_t offset = 0; offset < length; offset += kUsbPiece) {
    const std::size_t piece = std::min(kUsbPiece, length - offset);
    if (!Context().usb.BulkWrite(bytes + offset, static_cast<int32_t>(piece), kPieceWriteTimeoutMs)) {
      g_Status = status::kWriteFailed;
      return false;
    }
  }
  return true;
}

bool ReadPacketReply(std::vector<uint8_t>* packet, std::size_t expected, int32_t timeout_ms) {
  const bool whole = Context().link.firmware_version <= kFirmwareThreshold;
  const std::size_t first = whole ? expected : kUsbPiece;
  packet->assign(first, 0);
  const int32_t first_timeout = whole ? timeout_ms : kPieceReadTimeoutMs;
  if (!Context().usb.BulkRead(packet->data(), static_cast<int32_t>(first), first_timeout)) {
    g_Status = status::kReadFailed;
    return false;
  }
  // The total length sits in bytes 2 and 3, so a shorter buffer cannot hold it.
  if (first < 4) return true;
  const std::size_t total = ReadBig16(packet->data() + 2);
  if (total <= first) {
    // Cuts the buffer to the packet's own length, which Judge then compares with the expected one.
    packet->resize(total);
    return true;
  }
  return ReadRemainingPieces(packet, total);
}

// Skips up to eight stale replies, so the ninth is the last that can be accepted. A rejected reply
// ends the wait at once; sending again is up to Transact.
bool ReceivePacket(std::vector<uint8_t>* packet, std::size_t expected, int32_t timeout_ms, const ReplyMatch& match) {
  for (int reply = 0; reply <= kMaxStaleReplies; ++reply) {
    if (!ReadPacketReply(packet, expected, timeout_ms)) return false;
    switch (Judge(*packet, expected, match)) {
      case Verdict::kAccept: return true;
      case Verdict::kReject: g_Status = status::kNoValidReply; return false;
      case Verdict::kStale: break;
    }
  }
  g_Status = status::kNoValidReply;
  return false;
}

bool SendPacket(const std::vector<uint8_t>& frame) {
  LinkState& link = Context().link;
  // Set before the write, which replaces it with 0x60 if a piece fails.
  g_Status = status::kNoValidReply;
  if (link.firmware_version >= kFirmwareThreshold) ResetLink();
  ++link.headers.ip.identification;
  link.headers.tcp.sequence = static_cast<uint32_t>(std::time(nullptr));
  link.headers.tcp.flags = kFlagsCommand;
  link.headers.ip.fragment = 0;
  link.headers.ip.total_length = static_cast<uint16_t>(kPacketHeaderSize + frame.size());
  const std::vector<uint8_t> packet = BuildPacket(&link.headers, frame);
  if (!BulkWrite(packet.data(), packet.size())) return false;
  g_Status = status::kSuccess;
  return true;
}

bool ReadDirectReply(std::vector<uint8_t>* frame, std::size_t expected, uint8_t command) {
  for (int reply = 0; reply <= kMaxStaleReplies; ++reply) {
    frame->assign(kUsbPiece, 0);
    if (!Context().usb.BulkRead(frame->data(), kUsbPiece, kPieceReadTimeoutMs)) {
      g_Status = status::kReadFailed;
      return false;
    }
    // The frame's length field counts only the data, so the 6 header bytes are added.
    const std::size_t total = kFrameHeaderSize + ReadBig16(frame->data() + 4);
    if (total <= kUsbPiece) {
      frame->resize(total);
    } else {
      frame->resize(kUsbPiece);
      if (!ReadRemainingPieces(frame, total)) return false;
    }
    // Direct requests carry sequence 0, which leaves the command byte as the only way to recognise
    // an answer.
    if ((*frame)[1] != command) continue;
    const uint8_t reader_status = (*frame)[3];
    if (total == expected) {
      g_Status = reader_status;
      return true;
    }
    // A refusal keeps the reader's own status but still answers false, so SendDirect copies no
    // data.
    g_Status = reader_status != 0 ? reader_status : status::kNoValidReply;
    return false;
  }
  g_Status = status::kNoValidReply;
  return false;
}

void SendDirect(uint8_t command, uint8_t sub, const uint8_t* data, uint16_t length, uint8_t* reply,
                uint16_t reply_length) {
  const std::vector<uint8_t> frame = BuildFrame(0, command, sub, data, length);
  if (!BulkWrite(frame.data(), frame.size())) return;
  std::vector<uint8_t> answer;
  if (!ReadDirectReply(&answer, kFrameHeaderSize + reply_length, command)) return;
  if (reply != nullptr && reply_length > 0) std::memcpy(reply, answer.data() + kFrameHeaderSize, reply_length);
}

void Transact(uint8_t command, uint8_t sub, const uint8_t* data, uint16_t length, uint8_t* reply, uint16_t reply_length,
              int32_t timeout_ms) {
  LinkState& link = Context().link;
  if (!SelectLinkMode(command)) return;
  if (!link.packet_framing) {
    SendDirect(command, sub, data, length, reply, reply_length);
    return;
  }
  ++g_SendNr;
  // The longest frame fills a packet of 40 + 6 + 978 = 1024 bytes.
  if (length > kMaxFrameData) {
    g_Status = status::kFrameTooLong;
    return;
  }
  // Built once for all attempts, so a late answer to an earlier attempt still matches the
  // sequence.
  const std::vector<uint8_t> frame = BuildFrame(g_SendNr, command, sub, data, length);
  const std::size_t expected = kPacketData + reply_length;
  const ReplyMatch match{.check = true, .sequence = g_SendNr, .command = command};
  // Zero or a negative setting still gives one attempt.
  const int32_t attempts = std::max<int32_t>(1, link.exchange_attempts);
  std::vector<uint8_t> packet;
  bool answered = false;
  for (int32_t attempt = 0; attempt < attempts && !answered; ++attempt) {
    if (!SendPacket(frame)) continue;
    g_Status = status::kNoValidReply;
    answered = ReceivePacket(&packet, expected, timeout_ms, match);
  }
  if (!answered) {
    // A single attempt keeps its precise cause, such as 0x60 or 0x61; after several, only the
    // missing answer is reported.
    if (attempts > 1) g_Status = status::kNoValidReply;
    return;
  }
  g_Status = packet[kPacketStatus];
  // A refusal is accepted without its data, so the size is checked before copying.
  if (packet.size() == expected && reply != nullptr && reply_length > 0) {
    std::memcpy(reply, packet.data() + kPacketData, reply_length);
  }
}

}  // namespace ostrel
