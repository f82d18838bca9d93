// Reads the few values the library needs from the member-card service's
// reply. The reply is not parsed as JSON: each key is found by its first
// quoted occurrence anywhere in the text, and its value is taken from a fixed
// distance after the key's opening quote up to a terminator. Values keep
// whatever the reply has there (a string message keeps its quotes).
#pragma once

#include <string>
#include <string_view>

namespace sobrel {

struct ReplyKey {
  const char* name;  // without quotes
  std::size_t skip;  // counted from the key's opening quote
  char terminator;
};

inline constexpr ReplyKey kCodeKey{"code", 7, ','};
inline constexpr ReplyKey kMessageKey{"message", 10, ','};
inline constexpr ReplyKey kCardNoKey{"cardNo", 10, '"'};
inline constexpr ReplyKey kNameKey{"name", 8, '"'};
inline constexpr ReplyKey kResidueAmountKey{"residueAmount", 16, ','};
inline constexpr ReplyKey kFreezeAmountKey{"freezeAmount", 15, ','};
inline constexpr ReplyKey kPhoneKey{"phone", 9, '"'};
inline constexpr ReplyKey kIdCardKey{"idCard", 10, '"'};
inline constexpr ReplyKey kDescKey{"desc", 8, '"'};

// The value of `key` in `reply`; empty when the key is missing, or when no
// terminator follows the value's start.
std::string ScanReply(std::string_view reply, const ReplyKey& key);

}  // namespace sobrel
