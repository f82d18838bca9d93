// One TCP connection to the payment front server.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zenoby {

// Owns a connected socket and closes it when destroyed. Move-only.
class TcpConnection {
 public:
  enum class OpenError { kNone, kNoSocket, kNotConnected };

  // Connects to `ipv4`:`port` with up to `attempts` attempts in a row, each
  // on a fresh socket. On success *error is kNone and the connection is open;
  // otherwise it is closed and *error tells whether a socket could not be
  // created (kNoSocket) or every attempt failed (kNotConnected).
  // `receive_timeout_ms` bounds each wait for answer data.
  static TcpConnection Open(const std::string& ipv4, std::uint16_t port, int attempts, int receive_timeout_ms,
                            OpenError* error);

  TcpConnection() = default;
  TcpConnection(TcpConnection&& other) noexcept;
  TcpConnection& operator=(TcpConnection&& other) noexcept;
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;
  ~TcpConnection();

  bool is_open() const { return fd_ >= 0; }

  // Sends all of `data`; a peer that has gone raises no signal. False when
  // the connection is closed or the send fails.
  bool SendAll(std::string_view data);

  // Reads pieces of at most 255 bytes until the peer closes the connection,
  // a receive fails or times out, or `max_bytes` bytes are held. Returns what
  // arrived, at most `max_bytes` bytes.
  std::string ReceiveUntilClosed(std::size_t max_bytes);

  void Close();

 private:
  explicit TcpConnection(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace zenoby
