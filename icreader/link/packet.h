// Reader frames and the IPv4/TCP-style packets that carry them over USB.
//
// The headers are only framing inside USB transfers: nothing here touches a
// network. All multi-byte fields are big-endian on the wire.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel {

// Layout of a reader frame: sequence, command, sub, status, 2-byte length,
// data.
constexpr std::size_t kFrameHeaderSize = 6;
// Longest frame data the transport sends; one frame never spans packets.
constexpr std::size_t kMaxFrameData = 978;
// IPv4 header + TCP header.
constexpr std::size_t kPacketHeaderSize = 40;
// Offsets of the frame inside a packet.
constexpr std::size_t kPacketFrameSequence = 40;
constexpr std::size_t kPacketFrameCommand = 41;
constexpr std::size_t kPacketStatus = 43;
constexpr std::size_t kPacketData = 46;

constexpr uint32_t kHostAddress = 0xC0A80001;  // 192.168.0.1
constexpr uint16_t kFlagsDiscovery = 0x5000;
constexpr uint16_t kFlagsCommand = 0x5001;
constexpr uint16_t kFlagsDownload = 0x5003;

struct Ipv4Header {
  uint8_t version_and_length = 0x45;
  uint8_t type_of_service = 0;
  uint16_t total_length = 0;
  uint16_t identification = 0;
  uint16_t fragment = 0;
  uint8_t time_to_live = 32;
  uint8_t protocol = 6;
  uint16_t checksum = 0;
  uint32_t source = kHostAddress;
  uint32_t destination = 0;
};

struct TcpHeader {
  uint16_t source_port = 0;
  uint16_t destination_port = 0;
  uint32_t sequence = 0;
  uint32_t acknowledgement = 1;
  uint16_t flags = kFlagsDiscovery;
  uint16_t window = 0xFFFF;
  uint16_t checksum = 0;
  uint16_t urgent = 0;
};

// The two header templates reused for every packet.
struct PacketHeaders {
  Ipv4Header ip;
  TcpHeader tcp;
};

// Restores the fixed fields of both templates; total length, sequence number
// and both checksums keep their values.
void ResetHeaders(PacketHeaders* headers);

// A frame: [sequence, command, sub, 0, length high, length low, data...].
std::vector<uint8_t> BuildFrame(uint8_t sequence, uint8_t command, uint8_t sub, const uint8_t* data,
                                std::size_t length);

// Serialises both headers followed by `payload`, computing both checksums;
// the checksum fields of *headers are updated. The caller has set the total
// length, identification, flags and sequence number.
std::vector<uint8_t> BuildPacket(PacketHeaders* headers, const std::vector<uint8_t>& payload);

uint16_t ReadBig16(const uint8_t* bytes);
uint32_t ReadBig32(const uint8_t* bytes);

}  // namespace ostrel
