#include "recognition/shared/resident_number_check.h"

#include <gtest/gtest.h>

namespace mirrit {
namespace {

using shared::ResidentNumberCheck;

TEST(ResidentNumberCheckTest, CheckCharacterOfTheFirstSeventeenDigits) {
  struct Case {
    const char* number;
    char check;
  } cases[] = {
      {"11010519491231002X", 'X'}, {"130102195904217393", '3'},
      {"63010220131106907X", 'X'}, {"13010219590421739", '3'},  // the 17 digits alone
      {"130102195904217898", '5'},                              // 3s read as 8s: it fails
      {"1301021959042173", '\0'},                               // too short
      {"13010219590421739?", '3'},                              // the 18th is not weighed
      {"1301021959O421739", '\0'},                              // a letter among the digits
  };
  for (const Case& c : cases) EXPECT_EQ(ResidentNumberCheck(c.number), c.check) << c.number;
}

}  // namespace
}  // namespace mirrit
