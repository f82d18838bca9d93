// A simulated reader holding a simulated CPU card, and the pipe operations
// read back from the link log.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/module/module.h"
#include "icreader/simulator/ostrel_sim_cpucard.h"
#include "icreader/tests/crypto_reference.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel_test {

// One use of the "CPUCARD" program's byte pipe, as the host sent it.
struct PipeOp {
  bool write;
  uint8_t command;     // pipe sub-command
  Bytes bytes;         // written bytes
  std::size_t length;  // bytes asked for (reads)
};

class CpuCardTest : public SimulatedReaderTest {
 protected:
  void SetUp() override;
  // Opens the reader with a fresh CPU card, runs Init_CPUCard and clears the
  // log.
  void OpenCard();
  // Pipe operations since the log was last cleared.
  std::vector<PipeOp> PipeOps() const;
  // The APDUs written (sub-commands 2, 3, 18, 19), header and data.
  std::vector<Bytes> Apdus() const;
  void ClearLog() { sim_->clear_log(); }

  const OstrelSimCpuCard* card_ = nullptr;

 private:
  std::unique_ptr<korvan::module::Module> module_;
};

Bytes Sw(const uint8_t* sw);

}  // namespace ostrel_test
