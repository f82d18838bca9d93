// One open serial device in raw 8N1 mode, held for exactly one exchange.
//
// Open() takes the device for this process alone (an exclusive flock and
// TIOCEXCL); the destructor releases both and closes the descriptor, so a
// SerialPort must not outlive the exchange it serves. Reads take one byte at
// a time and wait at most the multiplier plus the constant of the current
// read timeouts for it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace keslo {

// Read timeouts in milliseconds, in the form a serial driver takes them: a
// read of k bytes may take multiplier * k + constant in all, with at most
// `interval` between two bytes. Reads here are single bytes.
struct ReadTimeouts {
  int interval_ms;
  int multiplier_ms;
  int constant_ms;
};

inline constexpr ReadTimeouts kNormalTimeouts = {2000, 2000, 2000};
inline constexpr ReadTimeouts kProbeTimeouts = {10, 100, 100};

class SerialPort {
 public:
  // Opens `path` (an existing device), takes it exclusively and applies raw
  // 8N1 at `baud` with the normal timeouts. Returns 0 with *port set, 2 when
  // the device cannot be opened, taken or its settings read, 252 when the
  // settings cannot be applied.
  static int32_t Open(const std::string& path, int32_t baud, std::unique_ptr<SerialPort>* port);

  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  void SetTimeouts(const ReadTimeouts& timeouts) { timeouts_ = timeouts; }

  // Writes all bytes (waiting while the device is busy, up to a few
  // seconds); false when not everything could be written.
  bool Write(std::span<const uint8_t> bytes);

  // Stores the next received byte; false when none arrived in time.
  bool ReadByte(uint8_t* byte);

 private:
  explicit SerialPort(int fd) : fd_(fd) {}

  const int fd_;
  ReadTimeouts timeouts_ = kNormalTimeouts;
};

}  // namespace keslo
