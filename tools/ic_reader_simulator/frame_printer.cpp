/*
 * Writes one line per message: the sender, then the content according to the framing. A direct
 * message is a bare frame; otherwise a 40-byte packet header comes first and PrintFrame gets what
 * follows it.
 */
#include "tools/ic_reader_simulator/frame_printer.h"

#include <cstdint>

namespace {

// High byte first: 01 02 gives 258.
unsigned Big16(const uint8_t* bytes) { return static_cast<unsigned>(bytes[0] << 8 | bytes[1]); }

void PrintFrame(std::FILE* out, const uint8_t* frame, int32_t length) {
  // Fewer than 6 bytes cannot hold the frame header, so they are printed raw.
  if (length < 6) {
    std::fprintf(out, " data");
    for (int32_t i = 0; i < length; ++i) std::fprintf(out, " %02X", frame[i]);
    return;
  }
  std::fprintf(out, " frame seq=%u cmd=%02X sub=%02X status=%02X len=%u", frame[0], frame[1], frame[2], frame[3],
               Big16(frame + 4));
  // At most 24 data bytes are shown: a 40-byte frame has 34, so 24 are printed and then "...".
  const int32_t shown = length - 6 > 24 ? 24 : length - 6;
  if (shown > 0) std::fprintf(out, " data");
  for (int32_t i = 0; i < shown; ++i) std::fprintf(out, " %02X", frame[6 + i]);
  if (length - 6 > shown) std::fprintf(out, " ...");
}

}  // namespace

void PrintMessage(std::FILE* out, const OstrelSimMessage& m) {
  if (m.from_host) {
    std::fprintf(out, "host   -> ");
  } else {
    std::fprintf(out, "reader %d -> ", m.reader);
  }
  if (m.framing == OSTREL_SIM_DIRECT) {
    std::fprintf(out, "direct");
    PrintFrame(out, m.bytes, m.length);
  } else if (m.length >= 40) {
    std::fprintf(out, "packet %d bytes id=%u flags=%04X src=%u.%u.%u.%u checksums %s", m.length, Big16(m.bytes + 4),
                 Big16(m.bytes + 32), m.bytes[12], m.bytes[13], m.bytes[14], m.bytes[15],
                 m.checksums_ok ? "ok" : "BAD");
    PrintFrame(out, m.bytes + 40, m.length - 40);
  } else {
    std::fprintf(out, "%d stray bytes", m.length);
  }
  std::fprintf(out, "\n");
}
