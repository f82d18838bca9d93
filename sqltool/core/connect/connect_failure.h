// The text shown when a connection cannot be opened: what went wrong in the
// user's words, told apart by the driver's SQLSTATE, with the driver's own
// first message below it for whoever must look closer.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "common/db/diagnostics.h"

namespace lunvar {

enum class ConnectFailure {
  kLogin,        // the server refused the login name or password
  kUnreachable,  // no server answered, or it broke off the link
  kTimeout,      // the server did not answer in time
  kNoDriver,     // the ODBC driver is not installed or not registered
  kOther,
};

ConnectFailure ClassifyConnectFailure(const std::vector<korvan::db::Diagnostic>& diagnostics);

// The message for a failed open: the failure's sentence and, when the driver
// said something, its first message on the next line.
std::string ConnectFailureText(const std::vector<korvan::db::Diagnostic>& diagnostics);

// The same for any exception an opener throws: a database error is told
// apart as above; anything else shows its own text under a plain sentence.
std::string ConnectFailureText(const std::exception& error);

}  // namespace lunvar
