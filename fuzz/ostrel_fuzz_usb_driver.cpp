// A USB driver module for the card-reader fuzz target: every read is served
// from bytes the target feeds in, every write succeeds.
//
// The fed bytes are a series of transfers, each a length byte followed by
// that many bytes (fewer at the end of the input). A read takes the next
// transfer; what does not fit the caller's buffer stays in the pipe for the
// following read, as on the real link. A read with nothing left fails, as a
// read that times out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "icreader/include/ostrel_usb_driver.h"

namespace {

std::vector<uint8_t> g_stream;
std::size_t g_position = 0;
std::size_t g_transfer_left = 0;  // bytes of the current transfer not yet read

int32_t Read(uint8_t* buffer, int32_t length, int32_t) {
  if (length <= 0) return 1;
  if (g_transfer_left == 0) {
    if (g_position >= g_stream.size()) return 1;
    g_transfer_left = g_stream[g_position++];
    if (g_transfer_left == 0) return 1;
  }
  std::size_t count =
      std::min<std::size_t>({g_transfer_left, static_cast<std::size_t>(length), g_stream.size() - g_position});
  if (count == 0) return 1;
  std::memcpy(buffer, g_stream.data() + g_position, count);
  std::memset(buffer + count, 0, static_cast<std::size_t>(length) - count);
  g_position += count;
  g_transfer_left -= count;
  if (g_position >= g_stream.size()) g_transfer_left = 0;
  return 0;
}

int32_t Write(const uint8_t*, int32_t, int32_t) { return 0; }

}  // namespace

extern "C" {

KORVAN_EXPORT const OstrelUsbDriver ostrel_usb_driver = {
    .abi_version = OSTREL_USB_DRIVER_ABI,
    .control_read = Read,
    .bulk_read = Read,
    .control_write = Write,
    .bulk_write = Write,
};

// Replaces the bytes the reads are served from.
KORVAN_EXPORT void ostrel_fuzz_feed(const uint8_t* bytes, std::size_t size) {
  g_stream.assign(bytes, bytes + size);
  g_position = 0;
  g_transfer_left = 0;
}

}  // extern "C"
