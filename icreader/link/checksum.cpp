/*
 * Computes the ones' complement checksums of IPv4 and TCP: AddWords sums big-endian 16-bit words,
 * and Finish folds and inverts the sum.
 */
#include "icreader/link/checksum.h"

namespace ostrel {

namespace {

uint32_t AddWords(uint32_t sum, const uint8_t* bytes, std::size_t length) {
  std::size_t i = 0;
  for (; i + 1 < length; i += 2) sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
  if (i < length) sum += static_cast<uint32_t>(bytes[i]) << 8;
  return sum;
}

uint16_t Finish(uint32_t sum) {
  sum = (sum & 0xFFFF) + (sum >> 16);
  // The first fold can carry again: 0x1FFFF becomes 0x10000, and only this second fold brings it
  // to 1.
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum & 0xFFFF);
}

}  // namespace

uint16_t HeaderChecksum(const uint8_t* bytes, std::size_t length) { return Finish(AddWords(0, bytes, length)); }

uint16_t PseudoHeaderChecksum(const uint8_t* packet, std::size_t tcp_length) {
  uint8_t pseudo[12];
  for (int i = 0; i < 8; ++i) pseudo[i] = packet[12 + i];
  pseudo[8] = 0;
  pseudo[9] = packet[9];
  pseudo[10] = static_cast<uint8_t>(tcp_length >> 8);
  pseudo[11] = static_cast<uint8_t>(tcp_length);
  uint32_t sum = AddWords(0, pseudo, sizeof pseudo);
  // Keep the running sum small enough for long segments.
  const uint8_t* segment = packet + 20;
  std::size_t done = 0;
  while (done < tcp_length) {
    // The step must stay even, since AddWords pads an odd tail with a zero byte; only the last
    // step may be odd.
    std::size_t step = tcp_length - done < 4096 ? tcp_length - done : 4096;
    sum = AddWords(sum, segment + done, step);
    sum = (sum & 0xFFFF) + (sum >> 16);
    done += step;
  }
  return Finish(sum);
}

}  // namespace ostrel
