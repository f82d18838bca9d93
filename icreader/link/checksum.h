// Internet checksums of the packet framing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

// One's-complement sum of the big-endian 16-bit words of `bytes` (an odd last
// byte is the high byte of a last word), folded into 16 bits and
// complemented. A header that carries its correct checksum sums to 0.
uint16_t HeaderChecksum(const uint8_t* bytes, std::size_t length);

// The same sum over the 12-byte pseudo-header built from the packet's own
// source and destination addresses and protocol byte with the TCP length
// `tcp_length`, followed by `tcp_length` bytes of TCP header and data from
// offset 20 of `packet`. `packet` must hold 20 + tcp_length bytes.
uint16_t PseudoHeaderChecksum(const uint8_t* packet, std::size_t tcp_length);

}  // namespace ostrel
