/*
 * Checks the code lines that the document builders produce, without drawing anything. Check digits
 * are tested first on known texts, then whole lines are compared with the three specimens, and
 * last the random documents are tested by recomputing the checks at fixed positions. The random
 * cases read characters by offset, so a builder that shifts one field fails here even if its own
 * check digits agree.
 */
#include "tools/travel_renderer/travel_documents.h"

#include <gtest/gtest.h>

namespace mirrit::travelrender {
namespace {

TEST(CheckDigit, IcaoWeightsAndValues) {
  // The first case sums to 316 with letters counted from A = 10 and weights 7, 3, 1, hence 6.
  // Fillers count as zero, and so does an empty text, which must still give a digit.
  const struct {
    const char* text;
    char check;
  } cases[] = {
      {"L898902C3", '6'}, {"740812", '2'}, {"120415", '9'}, {"ZE184226B<<<<<", '1'},
      {"D23145890", '7'}, {"<<<<", '0'},   {"", '0'},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckDigit(c.text), c.check) << c.text;
}

TEST(IcaoSpecimens, CodeLinesAreTheDocumentsOwn) {
  const auto specimens = IcaoSpecimens();
  ASSERT_EQ(specimens.size(), 3u);
  EXPECT_EQ(specimens[0].lines.at(0), "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
  EXPECT_EQ(specimens[0].lines.at(1), "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
  // The strip is the same passport without the rest of the page, so only its kind may differ.
  EXPECT_EQ(specimens[1].kind, DocKind::kTd3Strip);
  EXPECT_EQ(specimens[1].lines, specimens[0].lines);
  ASSERT_EQ(specimens[2].lines.size(), 3u);
  EXPECT_EQ(specimens[2].lines[0], "I<UTOD231458907<<<<<<<<<<<<<<<");
  EXPECT_EQ(specimens[2].lines[1], "7408122F1204159UTO<<<<<<<<<<<6");
  EXPECT_EQ(specimens[2].lines[2], "ERIKSSON<<ANNA<MARIA<<<<<<<<<<");
}

bool IsCodeText(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '<')) return false;
  return true;
}

TEST(RandomDocument, LinesHaveTheirLengthsAndChecks) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const TravelDocument td3 = RandomDocument(DocKind::kTd3Page, seed);
    ASSERT_EQ(td3.lines.size(), 2u);
    const std::string& l2 = td3.lines[1];
    ASSERT_EQ(td3.lines[0].size(), 44u);
    ASSERT_EQ(l2.size(), 44u);
    EXPECT_TRUE(IsCodeText(td3.lines[0]) && IsCodeText(l2)) << l2;
    EXPECT_EQ(CheckDigit(l2.substr(0, 9)), l2[9]);
    EXPECT_EQ(CheckDigit(l2.substr(13, 6)), l2[19]);
    EXPECT_EQ(CheckDigit(l2.substr(21, 6)), l2[27]);
    EXPECT_EQ(l2.substr(13, 6), td3.birth.Yymmdd());

    const TravelDocument permit = RandomDocument(DocKind::kPermitCode, seed);
    ASSERT_EQ(permit.lines.size(), 3u);
    for (const auto& l : permit.lines) EXPECT_EQ(l.size(), 30u) << l;
    const std::string& p1 = permit.lines[0];
    const std::string& p2 = permit.lines[1];
    EXPECT_EQ(p1.substr(0, 2), "C<");
    EXPECT_EQ(CheckDigit(p1.substr(5, 21)), p1[26]);
    EXPECT_EQ(CheckDigit(p2.substr(0, 6)), p2[6]);
    EXPECT_EQ(CheckDigit(p2.substr(8, 6)), p2[14]);
    EXPECT_EQ(p2[15], permit.permit_region);
    // The century marker counts from the 1800s: a birth in 1985 gives 1, one in 2004 gives 2.
    EXPECT_EQ(p2[27], '0' + permit.birth.year / 100 - 18);
    // Constant here because RandomDocument draws expiries from 2018 to 2032 only.
    EXPECT_EQ(p2[28], '2');

    const TravelDocument td1 = RandomDocument(DocKind::kTd1Card, seed);
    for (const auto& l : td1.lines) EXPECT_EQ(l.size(), 30u) << l;
  }
}

}  // namespace
}  // namespace mirrit::travelrender
