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
  std::string mrz = "EOBO4S6Z89CH7" + std::string(31, '<');  // 44 characters
  mrz.replace(13, 15, "85O3ISMZSO1O1O7");                    // birth, check, sex, expiry, check
  mrz.replace(28, 4, "I9ZO");                                // two centuries
  const std::string mrz_expected =
      "EOB04S6Z89CHT"
      "850315M25010107"
      "1920" +
      std::string(12, '<');
  // Letters of the document number (but an "O" after its first two) and of
  // the personal number stay letters.
  const std::string specimen = "L898902C36UTO7408122F1204159ZE184226B<<<<<10";
  const Case cases[] = {
      {"mode 1 from position 2", "P0CHN0ZHANG", 1, "P0CHNOZHANG"},
      {"mode 3", "O1234567O1234567", 3, "0123456M0123456M"},
      {"mode 3 keeps F and H", "O123456FO123456H", 3, "0123456F0123456H"},
      {"mode 3, a card's nationality", "7408122F1204159UTO<<<<<<<<<<<6", 3, "7408122F1204159UTO<<<<<<<<<<<6"},
      {"mode 3, a permit's region and number", "5412024M2602187HO1670757<<<12<", 3, "5412024M2602187H01670757<<<12<"},
      {"mode 3, a nationality's O read as 0", "4004062M2107316K0R<<<<<<<<<<<2", 3, "4004062M2107316K0R<<<<<<<<<<<2"},
      {"mode 3, a nationality's I read as 1", "4004062M21073161SR<<<<<<<<<<<2", 3, "4004062M21073161SR<<<<<<<<<<<2"},
      {"mode 3, a card's nationality one place early (no expiry check)", "7109094F111231AUT<<<<<<<<<<<<0", 3,
       "7109094F111231AUT<<<<<<<<<<<<0"},
      {"mode 3, a permit's check, region and number read as capitals", "5412024M260218OKO4670757<<<12<", 3,
       "5412024M2602180M04670757<<<12<"},
      {"mode 3, a region letter and a number read as letters", "5412024M2602187M0I670757<<<12<", 3,
       "5412024M2602187M01670757<<<12<"},
      {"mode 3, one capital and two look-alike digits", "5412024M2602187K01670757<<<12<", 3,
       "5412024M2602187M01670757<<<12<"},
      {"mode 2, 44 characters", mrz, 2, mrz_expected},
      {"mode 2, the specimen", specimen, 2, specimen},
      {"mode 2, zeros of a personal number read as O", "E627125085CHN7009286F2201063456OO65758<<<<26", 2,
       "E627125085CHN7009286F22010634560065758<<<<26"},
      {"mode 2, letters of a personal number", "E12345678<CHN8501011M3001013LCOCNMOEPAMAA<26", 2,
       "E12345678<CHN8501011M3001013LCOCNMOEPAMAA<26"},
      // The optional data's check weighs the century and neighbour guesses:
      // "ZO" is no century and an "O" after a digit no zero when only the
      // reading as classified holds it. "ZD" holds it as "20" too (Z for 2
      // at weight 7, D for 0 at weight 3): read as two letters, it stays.
      {"mode 2, letters after the expiry's check", "EC72359471CHN6902184F1910050ZOOLRE<Q<Q<RQ<26", 2,
       "EC72359471CHN6902184F1910050ZOOLRE<Q<Q<RQ<26"},
      {"mode 2, an O after the expiry's check", "GA71345842CHN7304235M2805014OHVTEMYLMHH<L<74", 2,
       "GA71345842CHN7304235M2805014OHVTEMYLMHH<L<74"},
      {"mode 2, letters that hold the check as a century too", "GF61483517CHN3909296F1611276ZDQAG<U<QBSLO<40", 2,
       "GF61483517CHN3909296F1611276ZDQAG<U<QBSLO<40"},
      {"mode 2, a century read with one digit", "GF61483517CHN3909296F1611276Z0QAG<U<QBSLO<40", 2,
       "GF61483517CHN3909296F161127620QAG<U<QBSLO<40"},
      // The number's zeros for an "O" are weighed by its check as well: a
      // printed O (letters stand anywhere in many states' numbers) stays
      // when the check holds with it and fails with the zero, one O or
      // two; an O the check wants as a zero still becomes one.
      {"mode 2, a number's printed O", "630O4907M3ESP0806280M3503018<<<<<<<<<<<<<<<0", 2,
       "630O4907M3ESP0806280M3503018<<<<<<<<<<<<<<<0"},
      {"mode 2, a number's two printed O's", "8VO928O6<6AUT4302229F2004080<<<<<<<<<<<<<<<2", 2,
       "8VO928O6<6AUT4302229F2004080<<<<<<<<<<<<<<<2"},
      {"mode 2, a number's zero read as O", "E6271250O7CHN7009286F2201063456OO65758<<<<26", 2,
       "E627125007CHN7009286F22010634560065758<<<<26"},
      {"mode 2, a number's zeros after an O among its first two", "EO7O7581O0CHN9304099M1601275GEFGB<Q<SJIND<56", 2,
       "EO70758100CHN9304099M1601275GEFGB<Q<SJIND<56"},
      {"mode 0, 30 characters, Z at 30", std::string(30, '<') + "Z", 0, std::string(30, '<') + "2"},
      {"mode 0, 36 characters starting O1", "O1" + std::string(34, '<'), 0, "01" + std::string(34, '<')},
      {"mode 0, 35 characters starting O1", "O1" + std::string(33, '<'), 0, "O1" + std::string(33, '<')},
  };
  for (const Case& c : cases) {
    DecidedLine line(c.text, c.mode);
    EXPECT_EQ(Finish(line), c.expected) << c.what;
  }
}

// A document number's "G" whose glyph closes a bowl in its lower part is a
// heavy "6"; one whose counter is open at its right, or closed but reaching
// up into the upper third (a heavy G's bar touching its body), stays.
TEST(LineDecisionFinish, AGWithASixesBowlInTheNumberIsASix) {
  const std::string text = "G27B383N65GBR9409134M24101448932504513<<<<08";
  struct Hole {
    int first_row, last_row;  // rows of the cleared counter within the box
    bool open_right;          // a channel from the counter to the box's right
  };
  const struct {
    const char* what;
    Hole hole;
    char want;
  } cases[] = {
      {"a bowl below the middle", {9, 16, false}, '6'},
      {"a counter open at its right", {3, 16, true}, 'G'},
      {"a closed counter reaching the top", {3, 16, false}, 'G'},
      {"no hole at all", {0, -1, false}, 'G'},
  };
  for (const auto& c : cases) {
    DecidedLine line(text, 2, {{0, CharShape{2, 21, 12}}});
    LineHarness& h = line.h;
    const CharBox& b = h.result.box[0];
    auto clear = [&](int x, int y) { h.pixels[static_cast<std::size_t>(y) * h.width + x] = 0; };
    for (int y = b.top + c.hole.first_row; y <= b.top + c.hole.last_row; ++y)
      for (int x = b.left + 3; x <= b.right - 3; ++x) clear(x, y);
    if (c.hole.open_right)
      for (int y = b.top + 8; y <= b.top + 10; ++y)
        for (int x = b.left + 3; x <= b.right; ++x) clear(x, y);
    std::string want = text;
    want[0] = c.want;
    EXPECT_EQ(Finish(line), want) << c.what;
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
