/*
 * Turns one line of text into an action on the simulated encoder and a reply. RunCommand splits
 * the line into words and has the parsers check the arguments before it changes anything. It then
 * hands a lambda to encoder.With, which gives it the firmware object to work on. Card, fault and
 * request log live in that object, so nothing is remembered here between calls. The simulator
 * program compares some replies by their text ("usage" at the start, "fault set"), so rewording
 * them changes how it starts up.
 */
#include "tools/encoder_simulator/simulator_commands.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace keslo::sim {
namespace {

struct FaultName {
  const char* name;
  Fault fault;
};

// The names are listed again in kHelp, so a new fault needs an entry in both places.
constexpr FaultName kFaultNames[] = {
    {"none", Fault::kNone},
    {"silent", Fault::kSilent},
    {"junk", Fault::kJunk},
    {"junk-then-reply", Fault::kJunkThenReply},
    {"empty", Fault::kEmptyFrame},
    {"bad-header", Fault::kBadHeader},
    {"bad-crc", Fault::kBadCrc},
    {"wrong-length", Fault::kWrongLength},
    {"length-mismatch", Fault::kLengthMismatch},
    {"long-data", Fault::kLongData},
    {"no-closing-flag", Fault::kNoClosingFlag},
    {"status", Fault::kStatus},
};

constexpr const char* kHelp =
    "card 1k|4k [UID] | remove | fault NAME [STATUS] [COUNT] | version HEX | dump BLOCK | log | help | quit\n"
    "fault names: none silent junk junk-then-reply empty bad-header bad-crc wrong-length\n"
    "             length-mismatch long-data no-closing-flag status\n";

// Each byte adds two digits and a space, and the last space is dropped: {0xA5, 0x00} gives "A5
// 00". Empty input gives an empty string.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char pair[4];
  for (uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X ", b);
    out += pair;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Base 0 accepts decimal, 0x hexadecimal and leading-zero octal, so "010" is 8. The whole text
// must be used up and lie in min to max; otherwise *value stays untouched.
bool ParseNumber(const std::string& text, long min, long max, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 0);
  if (*end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

}  // namespace

bool ParseFaultName(const std::string& name, Fault* fault) {
  for (const auto& entry : kFaultNames) {
    if (name == entry.name) {
      *fault = entry.fault;
      return true;
    }
  }
  return false;
}

bool ParseCardKind(const std::string& type, const std::string& uid, CardType* card, std::array<uint8_t, 4>* uid_bytes) {
  if (type == "1k" || type == "1K") {
    *card = CardType::k1K;
  } else if (type == "4k" || type == "4K") {
    *card = CardType::k4K;
  } else {
    return false;
  }
  // Without a UID the caller's uid_bytes stay as they are, so the caller fills in a default first.
  if (uid.empty()) return true;
  if (uid.size() != 8) return false;
  for (int i = 0; i < 4; ++i) {
    long v = 0;
    // The prefix forces hexadecimal: the pair "12" becomes 0x12, which is 18.
    if (!ParseNumber("0x" + uid.substr(2 * i, 2), 0, 255, &v)) return false;
    (*uid_bytes)[i] = static_cast<uint8_t>(v);
  }
  return true;
}

std::string RunCommand(PtyEncoder& encoder, const std::string& line) {
  std::istringstream in(line);
  // Words missing from the line leave their strings empty, which the checks below rely on; words
  // after the fourth are ignored.
  std::string command, a, b, c;
  in >> command >> a >> b >> c;
  if (command.empty()) return "";
  if (command == "help") return kHelp;
  if (command == "card") {
    CardType type;
    std::array<uint8_t, 4> uid = {0x12, 0x34, 0x56, 0x78};
    if (!ParseCardKind(a, b, &type, &uid)) return "usage: card 1k|4k [UID as 8 hex digits]\n";
    encoder.With([&](EncoderFirmware& f) { f.InsertCard(type, uid); });
    return "card in the field\n";
  }
  if (command == "remove") {
    encoder.With([](EncoderFirmware& f) { f.RemoveCard(); });
    return "no card in the field\n";
  }
  if (command == "fault") {
    FaultPlan plan;
    if (!ParseFaultName(a, &plan.fault)) return "unknown fault; try help\n";
    // The status fault takes one more argument, which moves the count along: "fault junk 3" has
    // its count in b, "fault status 0x10 3" in c.
    std::string count_text = b;
    if (plan.fault == Fault::kStatus) {
      long status = 0;
      if (!ParseNumber(b, 0, 255, &status)) return "usage: fault status STATUS [COUNT]\n";
      plan.status = static_cast<uint8_t>(status);
      count_text = c;
    }
    // -1 stays when no count is given and means no limit; a typed count must be at least 1.
    long count = -1;
    if (!count_text.empty() && !ParseNumber(count_text, 1, 1000000, &count)) return "bad count\n";
    plan.remaining = static_cast<int>(count);
    encoder.With([&](EncoderFirmware& f) { f.SetFault(plan); });
    return "fault set\n";
  }
  if (command == "version") {
    long v = 0;
    if (!ParseNumber("0x" + a, 0, 0xFFFF, &v)) return "usage: version HEX\n";
    encoder.With([&](EncoderFirmware& f) { f.SetVersion(static_cast<uint16_t>(v)); });
    return "version set\n";
  }
  if (command == "dump") {
    long block = 0;
    if (!ParseNumber(a, 0, 255, &block)) return "usage: dump BLOCK\n";
    // The return type is spelled out because the lambda returns both literals and std::string,
    // from which no single type can be deduced.
    return encoder.With([&](EncoderFirmware& f) -> std::string {
      if (f.card() == nullptr) return "no card in the field\n";
      if (!f.card()->Exists(static_cast<int>(block))) return "no such block\n";
      const Block& raw = f.card()->Raw(static_cast<int>(block));
      return Hex(std::vector<uint8_t>(raw.begin(), raw.end())) + "\n";
    });
  }
  if (command == "log") {
    return encoder.With([](EncoderFirmware& f) {
      std::string out;
      for (const auto& r : f.requests()) out += Hex(r.wire) + "\n";
      return out;
    });
  }
  // "quit" would end up here too; the program's main loop handles it before calling RunCommand.
  return "unknown command; try help\n";
}

}  // namespace keslo::sim
