/*
 * Simulates the USB pipe between a host and a set of card readers. Bytes from BulkWrite gather in
 * `assembly_` until CompleteLength finds a whole message, which OnHostMessage passes to OnPacket
 * or OnDirectFrame according to `direct_mode_`. The readers execute the command, Reply alters the
 * answer by the armed faults, and Queue puts it in `outgoing_`, where BulkRead picks it up piece
 * by piece. ControlWrite switches the mode and leaves an answer for ControlRead. Everything runs
 * inside the host's own calls, without threads or locks.
 */
#include "icreader/simulator/sim_link.h"

#include <algorithm>
#include <cstring>

#include "icreader/simulator/sim_wire.h"

namespace ostrel_sim {

namespace {

// Matched against the word at packet offset 32, which holds the TCP header length and flags. The
// top digit 5 means five 32-bit words, a 20-byte header.
constexpr uint16_t kFlagsDiscovery = 0x5000;
constexpr uint16_t kFlagsCommand = 0x5001;
constexpr uint16_t kFlagsDownload = 0x5003;
constexpr uint8_t kDownloadCommand = 0x40;
constexpr uint8_t kConfirmCommand = 'G';
constexpr uint8_t kNegativeAnswer = 0x15;
constexpr uint16_t kDirectFirmware = 0x310;  // above it the reader offers direct mode
constexpr int32_t kControlSize = 16;

uint32_t ReaderAddress(const SimReader& reader) { return 0xC0A80000u | reader.number; }

}  // namespace

SimLink& Link() {
  static SimLink link;
  return link;
}

// The link starts with one reader and a 256-byte card, so it works without setup. Reset() does not
// bring them back: after it there is no reader until AddReader is called.
SimLink::SimLink() {
  const uint8_t id[6] = {'O', 'S', 'I', 'M', 0, 1};
  AddReader(id, 0x300);
  readers_[0].card_present = true;
  readers_[0].card_type = "AT24C02";
  readers_[0].card_memory.assign(256, 0xFF);
}

void SimLink::Reset() {
  readers_.clear();
  direct_mode_ = false;
  control_answer_.reset();
  assembly_.clear();
  outgoing_.clear();
  outgoing_offset_ = 0;
  held_.clear();
  failing_bulk_writes_ = 0;
  failing_bulk_reads_ = 0;
  ClearLog();
}

void SimLink::ClearLog() {
  usb_calls_.clear();
  messages_.clear();
  for (SimReader& reader : readers_) reader.chip_requests.clear();
}

// The pointer goes into `readers_`, so a later AddReader or Reset can leave it dangling; fetch it
// again instead of keeping it.
SimReader* SimLink::Reader(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= readers_.size()) return nullptr;
  return &readers_[static_cast<std::size_t>(index)];
}

int32_t SimLink::AddReader(const uint8_t id[6], uint16_t firmware) {
  SimReader reader;
  if (id != nullptr) std::copy(id, id + 6, reader.id.begin());
  reader.firmware = firmware;
  readers_.push_back(std::move(reader));
  return static_cast<int32_t>(readers_.size() - 1);
}

void SimLink::SetLinkFault(int32_t fault, int32_t count) {
  if (fault == OSTREL_SIM_FAULT_BULK_WRITE) failing_bulk_writes_ = count;
  if (fault == OSTREL_SIM_FAULT_BULK_READ) failing_bulk_reads_ = count;
}

void SimLink::LogUsb(int32_t operation, int32_t length, int32_t timeout_ms, int32_t result, const uint8_t* bytes,
                     int32_t transferred) {
  UsbCallRecord& record = usb_calls_.emplace_back();
  if (bytes != nullptr && transferred > 0) record.bytes.assign(bytes, bytes + transferred);
  record.call = {operation, length, timeout_ms, result, transferred, record.bytes.data()};
}

void SimLink::LogMessage(bool from_host, int32_t framing, int32_t reader, const std::vector<uint8_t>& bytes) {
  MessageRecord& record = messages_.emplace_back();
  record.bytes = bytes;
  const int32_t checksums = framing == OSTREL_SIM_PACKET && PacketChecksumsValid(bytes) ? 1 : 0;
  record.message = {from_host ? 1 : 0,  framing, reader, checksums, static_cast<int32_t>(bytes.size()),
                    record.bytes.data()};
}

int32_t SimLink::ControlWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  LogUsb(OSTREL_SIM_CONTROL_WRITE, length, timeout_ms, 0, buffer, length);
  if (buffer == nullptr || length < 2) return 0;
  if (buffer[0] == 2) {
    // A link reset drops a half-received message.
    assembly_.clear();
  } else if (buffer[0] == 3) {
    // Byte 0 of the answer tells whether the mode was granted. Only the first reader's firmware
    // counts: 0x311 gets direct mode, 0x310 gets a 0.
    std::vector<uint8_t> answer(kControlSize, 0);
    const bool direct_offered = !readers_.empty() && readers_[0].firmware > kDirectFirmware;
    if (buffer[1] == 0) {
      direct_mode_ = false;
      answer[0] = 1;
    } else if (buffer[1] == 1 && direct_offered) {
      direct_mode_ = true;
      answer[0] = 1;
    }
    control_answer_ = answer;
  }
  return 0;
}

// Reading does not use up the answer, so repeated reads return it again until the next mode
// request or Reset.
int32_t SimLink::ControlRead(uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  if (!control_answer_ || buffer == nullptr || length <= 0) {
    LogUsb(OSTREL_SIM_CONTROL_READ, length, timeout_ms, 1, nullptr, 0);
    return 1;
  }
  const int32_t count = std::min<int32_t>(length, kControlSize);
  std::memset(buffer, 0, static_cast<std::size_t>(length));
  std::memcpy(buffer, control_answer_->data(), static_cast<std::size_t>(count));
  LogUsb(OSTREL_SIM_CONTROL_READ, length, timeout_ms, 0, buffer, count);
  return 0;
}

int32_t SimLink::BulkRead(uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  if (failing_bulk_reads_ != 0 || outgoing_.empty() || buffer == nullptr || length <= 0) {
    // A count of 2 fails two reads and lets the third through; a negative count never runs down.
    if (failing_bulk_reads_ > 0) --failing_bulk_reads_;
    LogUsb(OSTREL_SIM_BULK_READ, length, timeout_ms, 1, nullptr, 0);
    return 1;
  }
  const std::vector<uint8_t>& message = outgoing_.front();
  // A read never crosses into the next message. A 60-byte message read with a 40-byte buffer gives
  // 40 bytes, then 20 bytes followed by 20 zeros.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - outgoing_offset_);
  std::memset(buffer, 0, static_cast<std::size_t>(length));
  std::memcpy(buffer, message.data() + outgoing_offset_, count);
  outgoing_offset_ += count;
  if (outgoing_offset_ >= message.size()) {
    // This destroys what `message` refers to, so the log below takes its bytes from `buffer`.
    outgoing_.pop_front();
    outgoing_offset_ = 0;
  }
  LogUsb(OSTREL_SIM_BULK_READ, length, timeout_ms, 0, buffer, static_cast<int32_t>(count));
  return 0;
}

std::optional<std::size_t> SimLink::CompleteLength() const {
  if (direct_mode_) {
    if (assembly_.size() < 6) return std::nullopt;
    return 6 + static_cast<std::size_t>(Big16(&assembly_[4]));
  }
  if (assembly_.size() < 4) return std::nullopt;
  // The floor of 4 keeps BulkWrite's loop moving: a length field of 0 would otherwise remove
  // nothing and match forever.
  return std::max<std::size_t>(Big16(&assembly_[2]), 4);
}

int32_t SimLink::BulkWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  if (failing_bulk_writes_ != 0 || buffer == nullptr || length < 0) {
    if (failing_bulk_writes_ > 0) --failing_bulk_writes_;
    LogUsb(OSTREL_SIM_BULK_WRITE, length, timeout_ms, 1, nullptr, 0);
    return 1;
  }
  LogUsb(OSTREL_SIM_BULK_WRITE, length, timeout_ms, 0, buffer, length);
  assembly_.insert(assembly_.end(), buffer, buffer + length);
  // One write may finish several messages or none, so the size is worked out again from what is
  // left; an incomplete tail waits for the next write.
  for (std::optional<std::size_t> size = CompleteLength(); size && assembly_.size() >= *size; size = CompleteLength()) {
    std::vector<uint8_t> message(assembly_.begin(), assembly_.begin() + static_cast<std::ptrdiff_t>(*size));
    assembly_.erase(assembly_.begin(), assembly_.begin() + static_cast<std::ptrdiff_t>(*size));
    OnHostMessage(message);
  }
  return 0;
}

void SimLink::Queue(std::size_t reader, int32_t framing, std::vector<uint8_t> message) {
  LogMessage(false, framing, static_cast<int32_t>(reader), message);
  outgoing_.push_back(std::move(message));
}

void SimLink::OnHostMessage(const std::vector<uint8_t>& message) {
  // A reply held back by a late reader goes out once the next request came.
  std::vector<Held> held;
  // The swap empties `held_` before the new request runs, so a reply held back by that request
  // waits for the one after it. Old replies are queued first and reach the host ahead of the new
  // answer.
  held.swap(held_);
  for (Held& h : held) Queue(h.reader, h.framing, std::move(h.bytes));
  if (direct_mode_) {
    LogMessage(true, OSTREL_SIM_DIRECT, -1, message);
    OnDirectFrame(message);
  } else {
    LogMessage(true, OSTREL_SIM_PACKET, -1, message);
    OnPacket(message);
  }
}

SimReader* SimLink::FirstAnsweringReader(std::size_t* index) {
  for (std::size_t i = 0; i < readers_.size(); ++i) {
    if (!readers_[i].Silent()) {
      *index = i;
      return &readers_[i];
    }
  }
  return nullptr;
}

void SimLink::OnPacket(const std::vector<uint8_t>& packet) {
  if (!PacketChecksumsValid(packet)) return;  // readers drop damaged packets
  // The check above guarantees 40 bytes, so these offsets exist: 24 is the TCP sequence number,
  // echoed in the answer, and 40 is the end of both headers.
  const uint16_t flags = Big16(&packet[32]);
  const uint32_t sequence = Big32(&packet[24]);
  const std::vector<uint8_t> payload(packet.begin() + 40, packet.end());
  if (flags == kFlagsDiscovery) {
    OnDiscovery(packet, payload);
    return;
  }
  if (payload.size() < 6) return;
  const uint8_t frame_sequence = payload[0];
  const uint8_t command = payload[1];
  const uint8_t sub = payload[2];
  const std::vector<uint8_t> data(payload.begin() + 6, payload.end());
  if (data.size() != Big16(&payload[4])) return;
  if (flags == kFlagsDownload && command == kDownloadCommand) {
    for (std::size_t i = 0; i < readers_.size(); ++i) {
      Answer answer = readers_[i].Download(data);
      Reply(i, sequence, frame_sequence, command, sub, std::move(answer));
    }
    return;
  }
  if (flags != kFlagsCommand) return;
  std::size_t answering = 0;
  // If every reader is silent, `answering` stays 0 and Reply drops that answer. All readers
  // execute the command below, so their state changes even when they do not answer.
  FirstAnsweringReader(&answering);
  for (std::size_t i = 0; i < readers_.size(); ++i) {
    Answer answer = readers_[i].Execute(command, sub, data);
    if (i == answering) Reply(i, sequence, frame_sequence, command, sub, std::move(answer));
  }
}

void SimLink::OnDiscovery(const std::vector<uint8_t>& packet, const std::vector<uint8_t>& payload) {
  const uint32_t sequence = Big32(&packet[24]);
  if (payload.size() == 1 && payload[0] == 5) {
    for (std::size_t i = 0; i < readers_.size(); ++i) {
      Reply(i, sequence, 0, 0, 0, Answer{0, {readers_[i].id.begin(), readers_[i].id.end()}});
    }
    return;
  }
  if (payload.size() < 6 || payload[1] != kConfirmCommand) return;
  const std::size_t length = Big16(&payload[4]);
  if (payload.size() != 6 + length || length % 10 != 0) return;
  std::vector<std::size_t> named;
  // Each entry is ten bytes, with the id in the first six and the new number in the last. A length
  // of 20 puts entries at offsets 6 and 16.
  for (std::size_t entry = 6; entry < payload.size(); entry += 10) {
    for (std::size_t i = 0; i < readers_.size(); ++i) {
      if (std::equal(readers_[i].id.begin(), readers_[i].id.end(), payload.begin() + entry)) {
        readers_[i].number = payload[entry + 9];
        named.push_back(i);
      }
    }
  }
  // Answers follow once all numbers are set, because the number is part of the source address: 7
  // gives 192.168.0.7.
  for (std::size_t i : named) {
    Reply(i, sequence, payload[0], kConfirmCommand, 0, Answer{0, {readers_[i].id.begin(), readers_[i].id.end()}});
  }
}

void SimLink::OnDirectFrame(const std::vector<uint8_t>& frame) {
  const std::vector<uint8_t> data(frame.begin() + 6, frame.end());
  std::size_t answering = 0;
  if (FirstAnsweringReader(&answering) == nullptr) return;
  for (std::size_t i = 0; i < readers_.size(); ++i) {
    Answer answer = readers_[i].Execute(frame[1], frame[2], data);
    if (i == answering) Reply(i, 0, 0, frame[1], frame[2], std::move(answer));
  }
}

// The order of the faults matters. Status and length are changed before the frame is built, so its
// length field counts the extra byte and the checksums still fit. The checksum and negative-answer
// faults act on packets only and stay armed in direct mode.
void SimLink::Reply(std::size_t index, uint32_t sequence, uint8_t frame_sequence, uint8_t command, uint8_t sub,
                    Answer answer) {
  SimReader& reader = readers_[index];
  if (reader.Silent()) return;
  if (reader.Consume(OSTREL_SIM_FAULT_NO_REPLY)) return;
  int32_t forced = 0;
  if (reader.Consume(OSTREL_SIM_FAULT_STATUS, &forced)) answer.status = static_cast<uint8_t>(forced);
  if (reader.Consume(OSTREL_SIM_FAULT_WRONG_LENGTH)) answer.data.push_back(0xEE);
  const std::vector<uint8_t> frame = AnswerFrame(frame_sequence, command, sub, answer.status, answer.data);
  const int32_t framing = direct_mode_ ? OSTREL_SIM_DIRECT : OSTREL_SIM_PACKET;
  std::vector<uint8_t> message = frame;
  if (!direct_mode_) {
    ++reader.identification;
    message = AnswerPacket(ReaderAddress(reader), reader.identification, sequence, frame);
    // Byte 11 is the low half of the IPv4 header checksum, so the TCP checksum still verifies.
    if (reader.Consume(OSTREL_SIM_FAULT_BAD_CHECKSUM)) message[11] ^= 0x5A;
    if (reader.Consume(OSTREL_SIM_FAULT_NAK)) {
      message = AnswerPacket(ReaderAddress(reader), reader.identification, sequence, {kNegativeAnswer});
    }
  }
  if (reader.Consume(OSTREL_SIM_FAULT_LATE)) {
    // The framing is stored too, because the mode may have changed by the time the reply is
    // released.
    held_.push_back({index, framing, std::move(message)});
    return;
  }
  Queue(index, framing, std::move(message));
}

}  // namespace ostrel_sim
