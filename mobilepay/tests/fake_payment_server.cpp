/*
 * Plays a payment server for one connection at a time on a background thread. Serve starts the
 * thread, which accepts a client, collects its request and sends the scripted pieces; Finish joins
 * it and hands back the request. The thread writes request_ and accepted_ without a lock, so read
 * them after Finish. The socket listens from construction on, so a client can connect even before
 * Serve.
 */
#include "mobilepay/tests/fake_payment_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zenoby::testing {
namespace {

constexpr int kWaitLimitMs = 5000;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A timeout (0) and a failed poll (-1) both count as not readable. A hang-up counts as readable,
// and the recv that follows reports it.
bool WaitReadable(int fd, int timeout_ms) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, timeout_ms) == 1;
}

int ListenOnLoopback(std::uint16_t* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The address holds port 0, so bind lets the kernel choose one; getsockname can read that choice
  // only afterwards.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

FakePaymentServer::FakePaymentServer() { listener_ = ListenOnLoopback(&port_); }

// Joins before closing, as the thread may still be polling listener_.
FakePaymentServer::~FakePaymentServer() {
  Finish();
  ::close(listener_);
}

void FakePaymentServer::Serve(ServerScript script) {
  Finish();
  request_.clear();
  accepted_ = false;
  thread_ = std::thread([this, script = std::move(script)] { Run(script); });
}

// A second call finds nothing to join and returns the same bytes.
std::string FakePaymentServer::Finish() {
  if (thread_.joinable()) thread_.join();
  return request_;
}

void FakePaymentServer::Run(ServerScript script) {
  if (!WaitReadable(listener_, kWaitLimitMs)) return;
  Fd client(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
  if (client.get() < 0) return;
  accepted_ = true;
  // Without this a small segment could wait for the acknowledgement of the one before, blurring
  // the scripted pauses.
  int one = 1;
  ::setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  char buffer[512];
  while (request_.find('\n') == std::string::npos && WaitReadable(client.get(), kWaitLimitMs)) {
    ssize_t count = ::recv(client.get(), buffer, sizeof buffer, 0);
    if (count <= 0) break;
    request_.append(buffer, static_cast<std::size_t>(count));
  }

  if (script.never_answer) {
    // Hold the line until the client gives up and closes.
    while (WaitReadable(client.get(), kWaitLimitMs)) {
      if (::recv(client.get(), buffer, sizeof buffer, 0) <= 0) break;
    }
    return;
  }
  for (std::size_t i = 0; i < script.segments.size(); ++i) {
    if (i > 0) std::this_thread::sleep_for(script.pause);
    const std::string& segment = script.segments[i];
    // Without MSG_NOSIGNAL a client that has gone would end the test process with SIGPIPE.
    if (::send(client.get(), segment.data(), segment.size(), MSG_NOSIGNAL) < 0) break;
  }
}

bool FakePaymentServer::HasPendingConnection() const { return WaitReadable(listener_, 0); }

std::uint16_t ClosedPort() {
  std::uint16_t port = 0;
  Fd listener(ListenOnLoopback(&port));
  return port;  // closed again when `listener` goes
}

}  // namespace zenoby::testing
