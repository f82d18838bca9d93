/*
 * Opens a TCP connection, sends a request and collects the answer until the peer closes. Open
 * makes a fresh socket for each attempt and hands over the first that connects, with its receive
 * timeout set. The object owns the descriptor, and -1 stands for closed, which SendAll and
 * ReceiveUntilClosed check first. Calls interrupted by a signal are carried on, not reported as
 * failures.
 */
#include "mobilepay/transport/tcp_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zenoby {
namespace {

constexpr std::size_t kReceivePieceSize = 255;

bool Connect(int fd, const sockaddr_in& address) {
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINTR) return false;
  // An interrupted connect goes on in the background: wait until it ends.
  pollfd waiting{fd, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&waiting, 1, -1);
  } while (ready < 0 && errno == EINTR);
  // The socket turns writable when the connect fails too; SO_ERROR tells which it was.
  int error = 0;
  socklen_t length = sizeof error;
  return ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// 2500 ms become 2 s and 500000 µs. A value of 0 would mean waiting without limit.
void SetReceiveTimeout(int fd, int timeout_ms) {
  timeval timeout{};
  timeout.tv_sec = timeout_ms / 1000;
  timeout.tv_usec = static_cast<suseconds_t>(timeout_ms % 1000) * 1000;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

}  // namespace

TcpConnection TcpConnection::Open(const std::string& ipv4, std::uint16_t port, int attempts, int receive_timeout_ms,
                                  OpenError* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // Takes dotted IPv4 only, so a host name fails here before a socket is made.
  if (inet_pton(AF_INET, ipv4.c_str(), &address.sin_addr) != 1) {
    *error = OpenError::kNotConnected;
    return TcpConnection();
  }
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // A socket whose connect failed is in an unspecified state: start anew.
    TcpConnection connection(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A failed socket call ends the loop at once; only failed connects are tried again.
    if (!connection.is_open()) {
      *error = OpenError::kNoSocket;
      return TcpConnection();
    }
    if (Connect(connection.fd_, address)) {
      SetReceiveTimeout(connection.fd_, receive_timeout_ms);
      *error = OpenError::kNone;
      return connection;
    }
  }
  *error = OpenError::kNotConnected;
  return TcpConnection();
}

// Leaves -1 behind, so that the source's destructor does not close the moved descriptor.
TcpConnection::TcpConnection(TcpConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
  // Without this test a self-move would close the connection.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TcpConnection::~TcpConnection() { Close(); }

void TcpConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TcpConnection::SendAll(std::string_view data) {
  if (fd_ < 0) return false;
  while (!data.empty()) {
    ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // send may take only part: if 200 of 300 bytes went out, the next round sends the last 100.
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The result does not tell a closed connection from a timeout or failure; the caller has to judge
// by the bytes.
std::string TcpConnection::ReceiveUntilClosed(std::size_t max_bytes) {
  std::string received;
  if (fd_ < 0) return received;
  char piece[kReceivePieceSize];
  while (received.size() < max_bytes) {
    ssize_t count = ::recv(fd_, piece, sizeof piece, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;  // closed, failed or timed out
    // With a limit of 300 and 255 bytes held, at most 45 of the next piece are kept and the rest
    // is dropped.
    std::size_t keep = std::min(static_cast<std::size_t>(count), max_bytes - received.size());
    received.append(piece, keep);
  }
  return received;
}

}  // namespace zenoby
