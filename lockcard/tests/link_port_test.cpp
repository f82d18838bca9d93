#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lockcard/link/port_path.h"
#include "lockcard/link/serial_port.h"

namespace keslo {
namespace {

TEST(KesloPortPathTest, PatternsAndMaps) {
  struct Case {
    const char* setting;
    int32_t port;
    std::optional<std::string> path;
  };
  const std::vector<Case> cases = {
      {"/dev/ttyS{n-1}", 1, "/dev/ttyS0"},
      {"/dev/ttyS{n-1}", 12, "/dev/ttyS11"},
      {"/dev/ttyUSB{n}", 3, "/dev/ttyUSB3"},
      {"/dev/ttyS{n-1}", 0, std::nullopt},
      {"/dev/ttyS{n-1}", -4, std::nullopt},
      {"COM3=/dev/ttyUSB0,COM4=/dev/pts/9", 3, "/dev/ttyUSB0"},
      {"COM3=/dev/ttyUSB0,COM4=/dev/pts/9", 4, "/dev/pts/9"},
      {"COM3=/dev/ttyUSB0,COM4=/dev/pts/9", 5, std::nullopt},
      {"com3 = /dev/ttyUSB0 , /dev/ttyS{n-1}", 3, "/dev/ttyUSB0"},
      {"COM3=/dev/ttyUSB0,/dev/ttyS{n-1}", 2, "/dev/ttyS1"},
      {"COM13=/dev/a,COM1=/dev/b", 1, "/dev/b"},
      {"COMX=/dev/a,COM=/dev/b", 1, std::nullopt},
      {"", 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PortDevicePath(c.port, c.setting), c.path) << c.setting << " port " << c.port;
  }
}

// A device that hangs up during an exchange (an encoder unplugged from its
// USB adapter, a simulator that quits) must end the read as "nothing
// arrived" instead of spinning on it. The read runs in a child process so
// that a read that never returns cannot hold up the test run.
TEST(KesloSerialPortTest, HangUpEndsTheReadAtOnce) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) ::_exit(2);
    std::unique_ptr<SerialPort> port;
    if (SerialPort::Open(name, 57600, &port) != 0) ::_exit(3);
    ::close(slave);
    ::close(master);  // the far side goes away: the device hangs up
    uint8_t byte = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool got = port->ReadByte(&byte);
    const auto waited = std::chrono::steady_clock::now() - start;
    ::_exit(!got && waited < std::chrono::seconds(3) ? 0 : 1);
  }
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 100 && done == 0; ++i) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the read did not return after the hang-up";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace keslo
