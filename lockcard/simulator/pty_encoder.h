// The simulated encoder on the master side of a pseudo-terminal, served by
// its own thread. The library opens SlavePath() like any serial device.
//
// The slave side stays open in this object (so the master never sees a
// hang-up between the library's exchanges) and is set to raw mode. All
// access to the firmware goes through With(), under the object's lock.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "lockcard/simulator/encoder_firmware.h"

namespace keslo::sim {

class PtyEncoder {
 public:
  explicit PtyEncoder(SimKeyTables tables = KeyTablesFromEnvironment());
  ~PtyEncoder();
  PtyEncoder(const PtyEncoder&) = delete;
  PtyEncoder& operator=(const PtyEncoder&) = delete;

  // False when no pseudo-terminal could be made; nothing else works then.
  bool ok() const { return master_ >= 0; }
  const std::string& SlavePath() const { return slave_path_; }

  // Runs `fn` on the firmware while the serving thread is held off.
  template <typename Fn>
  auto With(Fn&& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    return fn(firmware_);
  }

 private:
  void Serve();

  EncoderFirmware firmware_;
  std::mutex mutex_;
  int master_ = -1;
  int slave_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::string slave_path_;
  std::thread thread_;
};

}  // namespace keslo::sim
