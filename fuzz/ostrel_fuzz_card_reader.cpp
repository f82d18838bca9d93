// A USB driver module for the card-answer fuzz target: a reader that frames
// whatever the card answers correctly, so that the fuzz input reaches the
// card layers instead of the link's checks (ostrel_reply covers those).
//
// Every command packet written is remembered; a read answers it with a
// packet of exactly the length asked for, addressed and checksummed as the
// reader does, echoing the command's sequence, command and sub bytes. The
// status byte and the data come from the fed bytes, one status byte then as
// many data bytes as the packet holds (zeros once the bytes run out). A read
// with nothing fed left fails, as one that times out. Control reads take
// the fed bytes as they are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "icreader/include/ostrel_usb_driver.h"

namespace {

constexpr std::size_t kHeader = 40;
constexpr std::size_t kFrameData = 46;

std::vector<uint8_t> g_stream;
std::size_t g_position = 0;
std::vector<uint8_t> g_request;
uint8_t g_sequence = 0, g_command = 0, g_sub = 0;
uint32_t g_reader = 0xC0A80002;

uint8_t Next() { return g_position < g_stream.size() ? g_stream[g_position++] : 0; }

uint32_t Sum(uint32_t sum, const uint8_t* bytes, std::size_t length) {
  std::size_t i = 0;
  for (; i + 1 < length; i += 2) sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
  if (i < length) sum += static_cast<uint32_t>(bytes[i]) << 8;
  return sum;
}

uint16_t Finish(uint32_t sum) {
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum & 0xFFFF);
}

void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value >> 16);
  Put16(at + 2, value);
}

void BuildReply(uint8_t* packet, std::size_t total) {
  std::memset(packet, 0, total);
  packet[0] = 0x45;
  Put16(packet + 2, static_cast<uint32_t>(total));
  packet[8] = 32;
  packet[9] = 6;
  Put32(packet + 12, g_reader);
  Put32(packet + 16, 0xC0A80001);
  Put16(packet + 32, 0x5001);
  Put16(packet + 34, 0xFFFF);
  packet[kHeader] = g_sequence;
  packet[kHeader + 1] = g_command;
  packet[kHeader + 2] = g_sub;
  packet[kHeader + 3] = Next();
  Put16(packet + kHeader + 4, static_cast<uint32_t>(total - kFrameData));
  for (std::size_t i = kFrameData; i < total; ++i) packet[i] = Next();
  Put16(packet + 10, Finish(Sum(0, packet, 20)));
  uint8_t pseudo[12];
  std::memcpy(pseudo, packet + 12, 8);
  pseudo[8] = 0;
  pseudo[9] = 6;
  Put16(pseudo + 10, static_cast<uint32_t>(total - 20));
  Put16(packet + 36, Finish(Sum(Sum(0, pseudo, sizeof pseudo), packet + 20, total - 20)));
}

int32_t BulkRead(uint8_t* buffer, int32_t length, int32_t) {
  if (length <= 0 || g_position >= g_stream.size()) return 1;
  const auto total = static_cast<std::size_t>(length);
  if (total < kFrameData) {
    for (std::size_t i = 0; i < total; ++i) buffer[i] = Next();
    return 0;
  }
  BuildReply(buffer, total);
  return 0;
}

int32_t ControlRead(uint8_t* buffer, int32_t length, int32_t) {
  if (length <= 0 || g_position >= g_stream.size()) return 1;
  for (int32_t i = 0; i < length; ++i) buffer[i] = Next();
  return 0;
}

int32_t BulkWrite(const uint8_t* buffer, int32_t length, int32_t) {
  g_request.insert(g_request.end(), buffer, buffer + length);
  if (g_request.size() < 4) return 0;
  const std::size_t total = static_cast<std::size_t>(g_request[2] << 8 | g_request[3]);
  if (g_request.size() < total) return 0;
  if (total >= kFrameData) {
    g_sequence = g_request[kHeader];
    g_command = g_request[kHeader + 1];
    g_sub = g_request[kHeader + 2];
    const uint32_t destination =
        static_cast<uint32_t>(g_request[16]) << 24 | g_request[17] << 16 | g_request[18] << 8 | g_request[19];
    if (destination != 0) g_reader = destination;
  }
  g_request.clear();
  return 0;
}

int32_t ControlWrite(const uint8_t*, int32_t, int32_t) { return 0; }

}  // namespace

extern "C" {

KORVAN_EXPORT const OstrelUsbDriver ostrel_usb_driver = {
    .abi_version = OSTREL_USB_DRIVER_ABI,
    .control_read = ControlRead,
    .bulk_read = BulkRead,
    .control_write = ControlWrite,
    .bulk_write = BulkWrite,
};

// Replaces the bytes the answers are made of and forgets any request.
KORVAN_EXPORT void ostrel_fuzz_feed(const uint8_t* bytes, std::size_t size) {
  g_stream.assign(bytes, bytes + size);
  g_position = 0;
  g_request.clear();
  g_reader = 0xC0A80002;
}

}  // extern "C"
