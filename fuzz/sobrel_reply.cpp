// The member-card service's reply, scanned for every key the library reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "membercard/service/reply_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  using namespace sobrel;
  for (const ReplyKey& key : {kCodeKey, kMessageKey, kCardNoKey, kNameKey, kResidueAmountKey, kFreezeAmountKey,
                              kPhoneKey, kIdCardKey, kDescKey}) {
    ScanReply(reply, key);
  }
  return 0;
}
