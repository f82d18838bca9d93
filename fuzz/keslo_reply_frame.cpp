// Reply frames from the lock-card encoder as they arrive on the serial port,
// byte by byte, until the input runs out (a read timeout), and the reader of
// issued cards' blocks (header, register and event records).
#include <cstddef>
#include <cstdint>

#include "lockcard/link/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::size_t position = 0;
  const keslo::ByteSource next_byte = [&](uint8_t& byte) {
    if (position >= size) return false;
    byte = data[position++];
    return true;
  };
  // A port may deliver several frames in a row; read until it falls silent.
  keslo::Reply reply;
  while (position < size) {
    const std::size_t before = position;
    keslo::ReadReplyFrame(next_byte, &reply);
    if (position == before) break;
  }
  return 0;
}
