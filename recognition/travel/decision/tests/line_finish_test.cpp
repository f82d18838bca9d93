#include <gtest/gtest.h>

#include <map>
#include <string>

#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/tests/decided_line.h"

namespace mirrit::travel::testing {
namespace {

std::string Finish(DecidedLine& line) {
  LineHarness& h = line.h;
  FinishLineByMode(h.pixels.data(), h.width, h.height, h.cells.data(), &h.result, &h.work);
  return h.Text();
}

TEST(LineDecisionFinish, CodeLinePositions) {
  struct Case {
    const char* what;
    std::string text;
    int mode;
    std::string expected;
  };
  std::string mrz = "P<CHNO1234567" + std::string(31, '<');  // 44 characters
  mrz[10] = '0';
  mrz[11] = '5';
  mrz[30] = 'Z';
  std::string mrz_expected = mrz;
  mrz_expected[5] = '0';
  mrz_expected[10] = 'O';
  mrz_expected[11] = 'S';
  mrz_expected[12] = 'T';
  mrz_expected[30] = '2';
  const Case cases[] = {
      {"mode 1 from position 2", "P0CHN0ZHANG", 1, "P0CHNOZHANG"},
      {"mode 3", "O1234567O1234567", 3, "0123456M0123456M"},
      {"mode 3 keeps F and H", "O123456FO123456H", 3, "0123456F0123456H"},
      {"mode 2, 44 characters", mrz, 2, mrz_expected},
      {"mode 0, 36 characters starting O1", "O1" + std::string(34, '<'), 0, "01" + std::string(34, '<')},
      {"mode 0, 35 characters starting O1", "O1" + std::string(33, '<'), 0, "O1" + std::string(33, '<')},
  };
  for (const Case& c : cases) {
    DecidedLine line(c.text, c.mode);
    EXPECT_EQ(Finish(line), c.expected) << c.what;
  }
}

TEST(LineDecisionFinish, LetterCaseFromNeighbourTops) {
  struct Case {
    const char* what;
    std::string text;
    std::map<int, CharShape> shapes;
    std::string expected;
  };
  const Case cases[] = {
      {"o level with a capital is O", "Ho", {}, "HO"},
      {"o below a capital's top stays", "Ho", {{1, {8, 18, 8}}}, "Ho"},
      {"S level with a u is s", "uS", {}, "us"},
      {"S level with a capital stays", "HS", {}, "HS"},
      {"W below the next capital's top is w", "WAN", {{0, {8, 18, 8}}}, "wAN"},
  };
  for (const Case& c : cases) {
    DecidedLine line(c.text, 1, c.shapes);
    line.h.Flags().MixedCaseFlag = 1;
    EXPECT_EQ(Finish(line), c.expected) << c.what;
  }
  DecidedLine without_flag("Ho", 1);
  EXPECT_EQ(Finish(without_flag), "Ho");
}

}  // namespace
}  // namespace mirrit::travel::testing
