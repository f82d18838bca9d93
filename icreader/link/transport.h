// The one transport every reader command uses, and its pieces.
//
// Each function leaves the outcome of the exchange in g_Status (see
// link/status.h). Functions answering bool answer true on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel {

// Bulk pieces are at most this long.
constexpr std::size_t kUsbPiece = 64;
constexpr int32_t kPieceWriteTimeoutMs = 1000;
constexpr int32_t kPieceReadTimeoutMs = 3000;

// What a reply must carry to be taken for the answer to a request: the
// reader echoes the request frame's sequence and command bytes in its answer
// frame. Replies without a frame (and requests without one) are not matched.
struct ReplyMatch {
  bool check = false;
  uint8_t sequence = 0;
  uint8_t command = 0;
};

// Sends the frame (command, sub, data) with the framing SelectLinkMode picks
// and reads the answer, whose data must be exactly reply_length bytes. On
// success the data is copied to `reply` (which must hold reply_length bytes;
// may be null when reply_length is 0) and g_Status holds the reader's status
// byte. The reply buffer is written only when the answer has the expected
// length. timeout_ms bounds the read of a packet-framed answer.
void Transact(uint8_t command, uint8_t sub, const uint8_t* data, uint16_t length, uint8_t* reply, uint16_t reply_length,
              int32_t timeout_ms);

// Wraps the frame in a command packet and sends it.
bool SendPacket(const std::vector<uint8_t>& frame);

// Reads one reply packet of `expected` bytes and checks it: addresses,
// both checksums, a negative answer (single data byte 0x15), its length and,
// when match.check, that it answers the request (replies to earlier requests
// are skipped). A reply of another length whose status byte is not 0 is the
// reader refusing the command: it is accepted as it is (shorter than
// expected). Any rejected reply leaves g_Status 0x9F; a failed read 0x61.
bool ReceivePacket(std::vector<uint8_t>* packet, std::size_t expected, int32_t timeout_ms, const ReplyMatch& match);

// Reads one whole packet: in one read of `expected` bytes with the caller's
// timeout up to firmware 0x310, in 64-byte pieces above; the packet's own
// total length decides how much is read.
bool ReadPacketReply(std::vector<uint8_t>* packet, std::size_t expected, int32_t timeout_ms);

// Direct framing: sends the bare frame and reads the bare answer.
void SendDirect(uint8_t command, uint8_t sub, const uint8_t* data, uint16_t length, uint8_t* reply,
                uint16_t reply_length);

// Reads one bare answer frame in 64-byte pieces; it must answer `command` and
// be `expected` bytes long (or carry a non-zero status).
bool ReadDirectReply(std::vector<uint8_t>* frame, std::size_t expected, uint8_t command);

// Writes `length` bytes in 64-byte pieces, the remainder as one shorter
// piece. A failure leaves g_Status 0x60.
bool BulkWrite(const uint8_t* bytes, std::size_t length);

}  // namespace ostrel
