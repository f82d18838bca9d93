// A payment front server on 127.0.0.1 for tests: each served connection
// reads one request (up to its line feed) and plays a scripted answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zenoby::testing {

struct ServerScript {
  // The answer, sent in these pieces with `pause` between them.
  std::vector<std::string> segments;
  std::chrono::milliseconds pause{0};
  // Send nothing and keep the connection open until the client closes it.
  bool never_answer = false;
};

class FakePaymentServer {
 public:
  // Listens on an ephemeral port of 127.0.0.1.
  FakePaymentServer();
  ~FakePaymentServer();
  FakePaymentServer(const FakePaymentServer&) = delete;
  FakePaymentServer& operator=(const FakePaymentServer&) = delete;

  std::uint16_t port() const { return port_; }

  // Serves one connection with `script` on a thread. Each wait is bounded
  // (a few seconds), so the thread ends by itself when no client comes.
  void Serve(ServerScript script);

  // Waits for the served connection to end; returns the request bytes
  // received (empty when no client connected).
  std::string Finish();

  // Whether a client is waiting to be accepted (when not serving).
  bool HasPendingConnection() const;

  // Whether a client connected during the last Serve.
  bool accepted() const { return accepted_; }

 private:
  void Run(ServerScript script);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::string request_;
  bool accepted_ = false;
};

// A port of 127.0.0.1 on which nothing listens.
std::uint16_t ClosedPort();

}  // namespace zenoby::testing
