/*
 * Builds and checks the packets on the simulated wire: a small answer frame behind a 20-byte IPv4
 * header and a 20-byte TCP header. Building and checking both rest on InternetChecksum, which
 * yields 0 when run over data that already contains its correct checksum. PseudoSum brings the
 * addresses, protocol and length into the TCP sum, as that protocol requires. Multi-byte values
 * are big-endian throughout.
 */
#include "icreader/simulator/sim_wire.h"

namespace ostrel_sim {

uint16_t Big16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }
uint32_t Big32(const uint8_t* bytes) { return static_cast<uint32_t>(Big16(bytes)) << 16 | Big16(bytes + 2); }

// An odd last byte counts as the high half of a 16-bit word.
uint16_t InternetChecksum(const uint8_t* bytes, std::size_t length, uint32_t sum) {
  for (std::size_t i = 0; i < length; ++i) {
    sum += (i % 2 == 0) ? static_cast<uint32_t>(bytes[i]) << 8 : bytes[i];
    // The carry out of 16 bits is added back at the low end: 0xFF00 + 0x0200 = 0x10100 becomes
    // 0x0101.
    if (sum > 0xFFFF) sum = (sum & 0xFFFF) + 1;
  }
  return static_cast<uint16_t>(~sum & 0xFFFF);
}

namespace {

uint32_t PseudoSum(const std::vector<uint8_t>& packet, std::size_t tcp_length) {
  uint8_t pseudo[12] = {packet[12],
                        packet[13],
                        packet[14],
                        packet[15],
                        packet[16],
                        packet[17],
                        packet[18],
                        packet[19],
                        0,
                        packet[9],
                        static_cast<uint8_t>(tcp_length >> 8),
                        static_cast<uint8_t>(tcp_length)};
  // InternetChecksum returns the inverted sum; inverting it again gives the plain sum, which can
  // start another run.
  return static_cast<uint16_t>(~InternetChecksum(pseudo, sizeof pseudo) & 0xFFFF);
}

void Put16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value >> 16));
  Put16(out, static_cast<uint16_t>(value));
}

}  // namespace

bool PacketChecksumsValid(const std::vector<uint8_t>& packet) {
  // Size is tested first so that the header reads that follow stay inside the packet.
  if (packet.size() < 40 || Big16(&packet[2]) != packet.size()) return false;
  if (InternetChecksum(packet.data(), 20) != 0) return false;
  const std::size_t tcp_length = packet.size() - 20;
  return InternetChecksum(packet.data() + 20, tcp_length, PseudoSum(packet, tcp_length)) == 0;
}

std::vector<uint8_t> AnswerFrame(uint8_t sequence, uint8_t command, uint8_t sub, uint8_t status,
                                 const std::vector<uint8_t>& data) {
  std::vector<uint8_t> frame{sequence, command, sub, status};
  Put16(&frame, static_cast<uint16_t>(data.size()));
  frame.insert(frame.end(), data.begin(), data.end());
  return frame;
}

std::vector<uint8_t> AnswerPacket(uint32_t source, uint16_t identification, uint32_t sequence,
                                  const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> packet{0x45, 0};
  Put16(&packet, static_cast<uint16_t>(40 + payload.size()));
  Put16(&packet, identification);
  Put16(&packet, 0);
  packet.push_back(32);
  packet.push_back(6);
  // This checksum field and the TCP one at offset 36 must be zero while the sums are taken; the
  // results are filled in at the end.
  Put16(&packet, 0);
  Put32(&packet, source);
  Put32(&packet, kHostAddress);
  Put16(&packet, 0);
  Put16(&packet, 0);
  Put32(&packet, sequence);
  Put32(&packet, 1);
  Put16(&packet, 0x5001);
  Put16(&packet, 0xFFFF);
  Put16(&packet, 0);
  Put16(&packet, 0);
  packet.insert(packet.end(), payload.begin(), payload.end());
  const uint16_t ip = InternetChecksum(packet.data(), 20);
  packet[10] = static_cast<uint8_t>(ip >> 8);
  packet[11] = static_cast<uint8_t>(ip);
  const std::size_t tcp_length = packet.size() - 20;
  const uint16_t tcp = InternetChecksum(packet.data() + 20, tcp_length, PseudoSum(packet, tcp_length));
  packet[36] = static_cast<uint8_t>(tcp >> 8);
  packet[37] = static_cast<uint8_t>(tcp);
  return packet;
}

}  // namespace ostrel_sim
