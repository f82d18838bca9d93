// What one call to the server answers: how it ended and the server's error
// and information records that came with it.
#pragma once

#include <string>
#include <vector>

namespace lunvar {

// One error or information record. Fields a driver does not give stay 0 or
// empty; `text` is UTF-8 without the driver's "[vendor][component]" tags.
struct ServerRecord {
  std::string sqlstate;   // five characters, "" when unknown
  long native = 0;        // the server's message number
  int severity = 0;       // class of the message
  int state = 0;          // the server's state byte
  int line = 0;           // line in the batch or procedure
  std::string procedure;  // procedure name, "" outside one
  std::string text;
};

enum class CallStatus {
  kOk,         // succeeded, possibly with information records
  kFailed,     // failed; the records say why
  kCancelled,  // ended because a cancel was requested
};

struct CallOutcome {
  CallStatus status = CallStatus::kOk;
  std::vector<ServerRecord> records;
  // The driver reported the connection dead after this call.
  bool connection_lost = false;
};

}  // namespace lunvar
