// Answers the client makes up itself when an exchange cannot take place.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace zenoby {

enum class LocalFailure {
  kNone,
  kConfig,         // "02": settings file missing or a setting unusable
  kSocketLibrary,  // "03": kept for the answer table; POSIX sockets need no start-up
  kSocket,         // "04": no socket
  kConnect,        // "05": every connection attempt failed
  kSend,           // "06": the request could not be sent
};

// Result code (two characters) of a failure; empty for kNone.
std::string_view FailureCode(LocalFailure failure);

// GBK message of a failure; empty for kNone.
std::string FailureMessage(LocalFailure failure);

// `text` filled with spaces to `width` bytes; a longer text is kept whole.
std::string PadRight(std::string_view text, std::size_t width);

// `when` in local time as YYYYMMDDHHMMSS.
std::string LocalTimestamp(std::time_t when);

// The 56-byte answer for `failure`: its code, its message filled with spaces
// to 40 bytes and the local time `when` as YYYYMMDDHHMMSS.
std::string LocalFailureAnswer(LocalFailure failure, std::time_t when);

// Result of refundChat for `failure`; `config_result` is the settings
// loader's result, which a configuration failure passes on.
std::int32_t RefundResult(LocalFailure failure, int config_result);

}  // namespace zenoby
