/*
 * Runs the firmware model behind a pseudo-terminal on a thread of its own. Bytes read from the
 * master go through a FrameAssembler, each finished body goes to the firmware, and the reply is
 * written back to the same master. A byte written to the stop pipe by the destructor ends the
 * loop.
 */
#include "lockcard/simulator/pty_encoder.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

#include "lockcard/simulator/sim_wire.h"

namespace keslo::sim {
namespace {

void WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      // Any other error gives up on the rest of the reply; EINTR and EAGAIN try again.
      return;
    }
  }
}

}  // namespace

PtyEncoder::PtyEncoder(SimKeyTables tables) : firmware_(tables) {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Frames are binary, so the terminal layer must not echo them or translate bytes such as CR.
  termios tio{};
  if (::tcgetattr(slave_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
  }
  slave_path_ = name;
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) {
    ::close(master_);
    ::close(slave_);
    master_ = slave_ = -1;
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

PtyEncoder::~PtyEncoder() {
  if (thread_.joinable()) {
    const char stop = 'x';
    (void)::write(stop_pipe_[1], &stop, 1);
    // Joined before the descriptors close, so Serve() cannot poll or read a closed one.
    thread_.join();
  }
  for (int fd : {master_, slave_, stop_pipe_[0], stop_pipe_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

void PtyEncoder::Serve() {
  FrameAssembler assembler;
  for (;;) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    uint8_t buffer[512];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) continue;
    for (ssize_t i = 0; i < n; ++i) {
      auto body = assembler.Feed(buffer[i]);
      if (!body) continue;
      std::vector<uint8_t> reply;
      {
        // The lock covers the firmware call but not the write below, so a slow reader does not
        // hold up With().
        std::lock_guard<std::mutex> lock(mutex_);
        reply = firmware_.Handle(*body, assembler.LastWire());
      }
      WriteAll(master_, reply);
    }
  }
}

}  // namespace keslo::sim
