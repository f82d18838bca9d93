/*
 * Turns commands into bytes for the USB link: BuildFrame wraps command data in a 6-byte frame
 * header, and BuildPacket puts the IPv4 and TCP headers in front. The header templates are shared
 * state that callers adjust before each BuildPacket call, which writes them out field by field,
 * high byte first, whatever the host's byte order.
 */
#include "icreader/link/packet.h"

#include <cstring>

#include "icreader/link/checksum.h"

namespace ostrel {

namespace {

void Put16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value >> 16));
  Put16(out, static_cast<uint16_t>(value));
}

}  // namespace

uint16_t ReadBig16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

uint32_t ReadBig32(const uint8_t* bytes) {
  return static_cast<uint32_t>(ReadBig16(bytes)) << 16 | ReadBig16(bytes + 2);
}

void ResetHeaders(PacketHeaders* headers) {
  Ipv4Header& ip = headers->ip;
  // IPv4 version 4 with a header of five 32-bit words, which is 20 bytes.
  ip.version_and_length = 0x45;
  ip.type_of_service = 0;
  ip.identification = 0;
  ip.fragment = 0;
  ip.time_to_live = 32;
  ip.protocol = 6;
  ip.source = kHostAddress;
  // Zero means no particular reader: replies are then accepted from any source address.
  ip.destination = 0;
  TcpHeader& tcp = headers->tcp;
  tcp.source_port = 0;
  tcp.destination_port = 0;
  tcp.acknowledgement = 1;
  tcp.flags = kFlagsDiscovery;
  tcp.window = 0xFFFF;
  tcp.urgent = 0;
}

std::vector<uint8_t> BuildFrame(uint8_t sequence, uint8_t command, uint8_t sub, const uint8_t* data,
                                std::size_t length) {
  // Keeps the length bytes in step with the copy when there is no data.
  if (data == nullptr) length = 0;
  std::vector<uint8_t> frame(kFrameHeaderSize + length);
  frame[0] = sequence;
  frame[1] = command;
  frame[2] = sub;
  frame[3] = 0;
  // High byte first: 300 bytes of data give 0x01, 0x2C.
  frame[4] = static_cast<uint8_t>(length >> 8);
  frame[5] = static_cast<uint8_t>(length);
  if (length > 0) std::memcpy(frame.data() + kFrameHeaderSize, data, length);
  return frame;
}

std::vector<uint8_t> BuildPacket(PacketHeaders* headers, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> packet;
  packet.reserve(kPacketHeaderSize + payload.size());
  const Ipv4Header& ip = headers->ip;
  packet.push_back(ip.version_and_length);
  packet.push_back(ip.type_of_service);
  Put16(&packet, ip.total_length);
  Put16(&packet, ip.identification);
  Put16(&packet, ip.fragment);
  packet.push_back(ip.time_to_live);
  packet.push_back(ip.protocol);
  // Both checksums are computed with their own field at zero, so zeros go in here and the results
  // are patched in at the end.
  Put16(&packet, 0);
  Put32(&packet, ip.source);
  Put32(&packet, ip.destination);
  const TcpHeader& tcp = headers->tcp;
  Put16(&packet, tcp.source_port);
  Put16(&packet, tcp.destination_port);
  Put32(&packet, tcp.sequence);
  Put32(&packet, tcp.acknowledgement);
  Put16(&packet, tcp.flags);
  Put16(&packet, tcp.window);
  Put16(&packet, 0);
  Put16(&packet, tcp.urgent);
  packet.insert(packet.end(), payload.begin(), payload.end());

  headers->ip.checksum = HeaderChecksum(packet.data(), 20);
  packet[10] = static_cast<uint8_t>(headers->ip.checksum >> 8);
  packet[11] = static_cast<uint8_t>(headers->ip.checksum);
  // The TCP length is everything after the IPv4 header: 20 header bytes plus the payload.
  headers->tcp.checksum = PseudoHeaderChecksum(packet.data(), packet.size() - 20);
  // The checksum lies 16 bytes into the TCP header, which starts at offset 20.
  packet[36] = static_cast<uint8_t>(headers->tcp.checksum >> 8);
  packet[37] = static_cast<uint8_t>(headers->tcp.checksum);
  return packet;
}

}  // namespace ostrel
