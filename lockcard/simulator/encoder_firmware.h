// The simulated encoder: takes one request body, answers one reply frame.
//
// It checks each request's header, CRC and length, turns the scrambled key
// of block commands back into the card key with its own tables, checks it
// against the sector trailer and reads or writes the card in the field. It
// can be told to misbehave for a number of replies (or for good).
//
// Status bytes it answers: 0x0A no card in the field; 0x80 bad request
// header; 0x84 request CRC wrong; 0x85 unknown command; 0x86 request length
// wrong; 0x83 the key does not open the sector; 0x87 no such block on the
// card; 0x88 block 0 cannot be written.
//
// Not thread-safe; PtyEncoder serialises access.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lockcard/simulator/sim_card.h"

namespace keslo::sim {

inline constexpr uint8_t kStatusNoCard = 0x0A;
inline constexpr uint8_t kStatusBadHeader = 0x80;
inline constexpr uint8_t kStatusAuthFailed = 0x83;
inline constexpr uint8_t kStatusBadCrc = 0x84;
inline constexpr uint8_t kStatusUnknownCommand = 0x85;
inline constexpr uint8_t kStatusBadLength = 0x86;
inline constexpr uint8_t kStatusNoSuchBlock = 0x87;
inline constexpr uint8_t kStatusReadOnlyBlock = 0x88;

enum class Fault {
  kNone,
  kSilent,          // no reply at all
  kJunk,            // bytes without any flag
  kJunkThenReply,   // a few junk bytes, then the proper reply
  kEmptyFrame,      // two flags back to back
  kBadHeader,       // proper reply with a wrong header
  kBadCrc,          // proper reply with a wrong CRC
  kWrongLength,     // one data byte more (no data) or fewer than proper
  kLengthMismatch,  // length byte one above the data carried (CRC intact)
  kLongData,        // 70 data bytes
  kNoClosingFlag,   // the reply without its closing flag
  kStatus,          // the given status byte with no data
};

struct FaultPlan {
  Fault fault = Fault::kNone;
  uint8_t status = 0;
  int remaining = -1;  // replies affected; -1 = every reply
  int after = 0;       // proper replies to give before the fault starts
};

// The scramble tables the encoder shares with the library.
struct SimKeyTables {
  std::array<uint8_t, 6> x;
  std::array<uint8_t, 6> a;
};
// The tables from KESLO_SCRAMBLE_XOR / KESLO_SCRAMBLE_ADD, or the library's
// documented defaults.
SimKeyTables KeyTablesFromEnvironment();

struct LoggedRequest {
  uint8_t command = 0;
  std::vector<uint8_t> data;
  std::vector<uint8_t> wire;  // as received, flags included
};

class EncoderFirmware {
 public:
  explicit EncoderFirmware(SimKeyTables tables) : tables_(tables) {}

  // The reply bytes for one request body (nothing for a silent reply).
  std::vector<uint8_t> Handle(const std::vector<uint8_t>& body, const std::vector<uint8_t>& wire);

  void InsertCard(CardType type, std::array<uint8_t, 4> uid) { card_.emplace(type, uid); }
  void RemoveCard() { card_.reset(); }
  SimCard* card() { return card_ ? &*card_ : nullptr; }
  void SetFault(FaultPlan plan) { fault_ = plan; }
  void SetVersion(uint16_t version) { version_ = version; }

  const std::vector<LoggedRequest>& requests() const { return requests_; }
  const std::vector<int>& written_blocks() const { return written_blocks_; }
  const std::vector<uint8_t>& beeps() const { return beeps_; }
  void ClearLogs();

  // The key the library meant, from the scrambled one it sent.
  Key PlainKey(const uint8_t* scrambled) const;

  // One reply: status and data, before faults are applied.
  struct Answer {
    uint8_t status = 0;
    std::vector<uint8_t> data;
  };

 private:
  Answer Buzzer(const std::vector<uint8_t>& data);
  Answer Version(const std::vector<uint8_t>& data);
  Answer CardSerial(const std::vector<uint8_t>& data);
  Answer ReadBlock(const std::vector<uint8_t>& data);
  Answer WriteBlock(const std::vector<uint8_t>& data);
  std::vector<uint8_t> Shape(const Answer& answer);

  struct Command {
    uint8_t code;
    const char* name;
    int min_data;
    int max_data;
    Answer (EncoderFirmware::*handle)(const std::vector<uint8_t>&);
  };
  static const Command kCommands[];

  SimKeyTables tables_;
  std::optional<SimCard> card_;
  FaultPlan fault_;
  uint16_t version_ = 0x0069;
  std::vector<LoggedRequest> requests_;
  std::vector<int> written_blocks_;
  std::vector<uint8_t> beeps_;
};

}  // namespace keslo::sim
