// The simulated USB link: reassembles what the host writes, hands it to the
// readers, queues their answers for the host's reads and logs everything.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "icreader/simulator/ostrel_sim_control.h"
#include "icreader/simulator/sim_reader.h"

namespace ostrel_sim {

// The last member of `call` points into this record's own `bytes`, so a copied record still refers
// to the original's storage.
struct UsbCallRecord {
  OstrelSimUsbCall call{};
  std::vector<uint8_t> bytes;
};

struct MessageRecord {
  OstrelSimMessage message{};
  std::vector<uint8_t> bytes;
};

class SimLink {
 public:
  SimLink();

  // The four driver operations.
  int32_t ControlRead(uint8_t* buffer, int32_t length, int32_t timeout_ms);
  int32_t BulkRead(uint8_t* buffer, int32_t length, int32_t timeout_ms);
  int32_t ControlWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms);
  int32_t BulkWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms);

  void Reset();
  void ClearLog();
  SimReader* Reader(int32_t index);
  int32_t AddReader(const uint8_t id[6], uint16_t firmware);
  void SetLinkFault(int32_t fault, int32_t count);

  // Records stay at stable addresses until Reset() or ClearLog().
  const std::deque<UsbCallRecord>& usb_calls() const { return usb_calls_; }
  const std::deque<MessageRecord>& messages() const { return messages_; }

 private:
  void LogUsb(int32_t operation, int32_t length, int32_t timeout_ms, int32_t result, const uint8_t* bytes,
              int32_t transferred);
  void LogMessage(bool from_host, int32_t framing, int32_t reader, const std::vector<uint8_t>& bytes);
  // Gives the size of the message at the front of `assembly_`, or nothing while its length field
  // has not arrived yet.
  std::optional<std::size_t> CompleteLength() const;
  void OnHostMessage(const std::vector<uint8_t>& message);
  void OnPacket(const std::vector<uint8_t>& packet);
  void OnDirectFrame(const std::vector<uint8_t>& frame);
  void OnDiscovery(const std::vector<uint8_t>& packet, const std::vector<uint8_t>& payload);
  // Sends reader `index`'s answer through its armed faults.
  void Reply(std::size_t index, uint32_t sequence, uint8_t frame_sequence, uint8_t command, uint8_t sub, Answer answer);
  void Queue(std::size_t reader, int32_t framing, std::vector<uint8_t> message);
  // Returns null and leaves `*index` untouched when every reader is silent.
  SimReader* FirstAnsweringReader(std::size_t* index);

  std::vector<SimReader> readers_;
  // Decides how incoming bytes are split and how answers are wrapped.
  bool direct_mode_ = false;
  std::optional<std::vector<uint8_t>> control_answer_;
  std::vector<uint8_t> assembly_;
  std::deque<std::vector<uint8_t>> outgoing_;
  // Bytes of `outgoing_.front()` already read by the host; back to 0 whenever that message is
  // removed.
  std::size_t outgoing_offset_ = 0;
  struct Held {
    std::size_t reader;
    int32_t framing;
    std::vector<uint8_t> bytes;
  };
  std::vector<Held> held_;
  // For both counters 0 means no fault, a positive value is the number of calls still to fail, and
  // a negative value fails them without end.
  int32_t failing_bulk_writes_ = 0;
  int32_t failing_bulk_reads_ = 0;
  // Deques, because adding at the end leaves earlier records in place, while a growing vector
  // would move them.
  std::deque<UsbCallRecord> usb_calls_;
  std::deque<MessageRecord> messages_;
};

SimLink& Link();

}  // namespace ostrel_sim
