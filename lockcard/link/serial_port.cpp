#include "lockcard/link/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

namespace keslo {
namespace {

speed_t BaudConstant(int32_t baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

// Closes a descriptor on scope exit unless released.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

constexpr int kWriteWaitMs = 2000;

}  // namespace

int32_t SerialPort::Open(const std::string& path, int32_t baud, std::unique_ptr<SerialPort>* port) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 2;
  FdGuard guard(fd);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return 2;
  if (::ioctl(fd, TIOCEXCL) != 0) return 2;
  // From here the destructor undoes the exclusive mode.
  std::unique_ptr<SerialPort> opened(new SerialPort(guard.release()));

  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return 2;
  const speed_t speed = BaudConstant(baud);
  if (speed == B0) return 252;
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return 252;
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return 252;
  // Hold DTR and RTS low. A device without modem lines (a pseudo-terminal)
  // refuses this, which does not make its settings unusable.
  int lines = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd, TIOCMBIC, &lines);
  // Whatever arrived before this exchange belongs to an earlier one.
  ::tcflush(fd, TCIOFLUSH);
  *port = std::move(opened);
  return 0;
}

SerialPort::~SerialPort() {
  (void)::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // also drops the flock
}

bool SerialPort::Write(std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, kWriteWaitMs) <= 0) return false;
  }
  return true;
}

bool SerialPort::ReadByte(uint8_t* byte) {
  const int wait_ms = timeouts_.multiplier_ms + timeouts_.constant_ms;
  bool hung_up = false;
  for (;;) {
    const ssize_t n = ::read(fd_, byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    // A hung-up line stays "readable" with nothing to read; what it still
    // held was taken by the read above.
    if (hung_up) return false;
    pollfd p{fd_, POLLIN, 0};
    int ready;
    do {
      ready = ::poll(&p, 1, wait_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    if ((p.revents & POLLIN) == 0) return false;  // hang-up or error
    hung_up = (p.revents & (POLLHUP | POLLERR)) != 0;
  }
}

}  // namespace keslo
