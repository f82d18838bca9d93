// Test servers on 127.0.0.1 for connect attempts: one that accepts every
// connection and never says a word (a server hung before its greeting), and
// a port that is bound but does not listen (nothing there to answer).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace lunvar::testing {

// A socket bound to 127.0.0.1 on a port the system picks; -1 on failure.
inline int BoundLoopbackSocket(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// Bound, never listening: a connect to it is refused.
class ClosedPort {
 public:
  ClosedPort() : fd_(BoundLoopbackSocket(&port_)) {}
  ~ClosedPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }

 private:
  int port_ = 0;
  int fd_;
};

// Accepts and holds every connection, reading nothing and writing nothing,
// until Stop() (or the destructor) closes them all.
class SilentServer {
 public:
  SilentServer() : fd_(BoundLoopbackSocket(&port_)) {
    if (fd_ < 0 || ::listen(fd_, 8) != 0) return;
    thread_ = std::thread([this] { Serve(); });
  }
  ~SilentServer() { Stop(); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  bool ok() const { return thread_.joinable() || stopped_; }
  int port() const { return port_; }
  int accepted() const { return accepted_.load(); }

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> hold(lock_);
    for (int fd : clients_) ::close(fd);
    clients_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    stopped_ = true;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{.fd = fd_, .events = POLLIN, .revents = 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::lock_guard<std::mutex> hold(lock_);
      clients_.push_back(client);
      ++accepted_;
    }
  }

  int port_ = 0;
  int fd_;
  std::atomic<bool> stop_{false};
  bool stopped_ = false;
  std::atomic<int> accepted_{0};
  std::mutex lock_;
  std::vector<int> clients_;
  std::thread thread_;
};

}  // namespace lunvar::testing
