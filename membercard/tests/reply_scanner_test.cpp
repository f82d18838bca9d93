#include "membercard/service/reply_scanner.h"

#include <gtest/gtest.h>

using namespace sobrel;

namespace sobrel::testing {

TEST(ReplyScanner, TakesValuesByPositionNotByParsing) {
  struct Case {
    const char* reply;
    ReplyKey key;
    const char* expected;
  } cases[] = {
      {R"({"code":1,"message":"ok"})", kCodeKey, "1"},
      {R"({"code":1,"message":"ok"})", kMessageKey, ""},  // last member: no terminator follows
      {R"({"code":0,"message":"no money","x":2})", kMessageKey, "\"no money\""},
      {R"({"message":"fine","code":1,"x":2})", kCodeKey, "1"},
      {R"({"code":"1","message":"x"})", kCodeKey, "\"1\""},
      {R"({"message":"x"})", kCodeKey, ""},
      {R"({"data":{"cardNo":"A001","name":"Li","residueAmount":12.5,"freezeAmount":2.5,"phone":"139","idCard":"110"}})",
       kResidueAmountKey, "12.5"},
      {R"({"cardNo":"A001","name":"Li"})", kNameKey, "Li"},
      {R"({"cardNo":"A001","name":"Li"})", kCardNoKey, "A001"},
      {R"({"phone":"139"})", kPhoneKey, "139"},
      {R"({"code)", kCodeKey, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanReply(c.reply, c.key), c.expected) << c.reply;
}

}  // namespace sobrel::testing
