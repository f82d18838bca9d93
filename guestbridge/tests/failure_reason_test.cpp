#include "guestbridge/core/failure_reason.h"

#include <gtest/gtest.h>

namespace tavik::testing {
namespace {

TEST(FailureReason, OneLineWithoutTheSecret) {
  struct Case {
    const char* what;
    const char* expected;
  } cases[] = {
      {"cannot reach the database server: [08001] connection to server at \"127.0.0.1\", port 1 failed: "
       "Connection refused\n\tIs the server running on that host and accepting TCP/IP connections?\n",
       "cannot reach the database server: [08001] connection to server at \"127.0.0.1\", port 1 failed: "
       "Connection refused Is the server running on that host and accepting TCP/IP connections?"},
      {"cannot read the data link file KORVAN.udl", "cannot read the data link file KORVAN.udl"},
      {"  \r\n a \r\n\r\n b  ", "a b"},
      {"login failed: PWD=kor730528;UID=kor", "login failed: PWD=***;UID=kor"},
      {"kor730528kor730528", "******"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureReason(c.what, {"kor730528", ""}), c.expected) << c.what;
  // A secret split by a line break in the message is still caught whole
  // only as the driver wrote it; one written whole never survives.
  EXPECT_EQ(FailureReason("x kor730528\n", {"kor730528"}), "x ***");
}

}  // namespace
}  // namespace tavik::testing
