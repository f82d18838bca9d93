#include "recognition/travel/document/code_line_decoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recognition/travel/document/tests/code_line_fixture.h"

namespace mirrit::travel {
namespace {

using testing::Check;
using testing::G;
using testing::Pad;
using testing::PassportLine2;
using testing::PutSlot;
using testing::SlotText;

// Slots after decoding two code lines.
TravelDocSlots DecodeTwo(const std::string& line1, const std::string& line2) {
  TravelDocSlots slots{};
  PutSlot(slots, kSlotCodeLine1, line1);
  PutSlot(slots, kSlotCodeLine2, line2);
  AssembleCodeRegionFields(&slots, 2);
  return slots;
}

const std::string kZhangLine1 = Pad("P<CHNZHANG<<SAN", 44);

TEST(PassportCodeLines, DecodeIntoEverySlot) {
  const TravelDocSlots slots = DecodeTwo(kZhangLine1, PassportLine2{}.Build());
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "ZHANG"},      {1, "SAN"},         {2, G("男")},      {3, G("中国")},
      {4, "1985-03-15"}, {5, G("普通护照")}, {6, G("护照页")},  {7, "E12345678"},
      {8, "2030-01-01"}, {9, "2030-01-01"},  {10, "CHN"},       {11, ""},
      {12, "A"},         {13, ""},           {14, kZhangLine1}, {15, PassportLine2{}.Build()},
      {16, ""},
  };
  for (const auto& [slot, text] : expected) EXPECT_EQ(SlotText(slots, slot), text) << "slot " << slot;
}

TEST(PassportCodeLines, NamesSexCountryAndKinds) {
  PassportLine2 female;
  female.sex = 'F';
  female.nationality = "GRD";
  PassportLine2 unknown_country;
  unknown_country.nationality = "XYZ";
  PassportLine2 german;
  german.nationality = "GRN";
  const struct {
    const char* what;
    std::string line1;
    std::string line2;
    std::vector<std::pair<int, std::string>> expected;
  } cases[] = {
      {"given names with a space",
       Pad("P<CHNLI<<XIAO<MING", 44),
       PassportLine2{}.Build(),
       {{0, "LI"}, {1, "XIAO MING"}}},
      {"female, GRD", kZhangLine1, female.Build(), {{2, G("女")}, {3, G("格林纳达")}, {10, "GRD"}}},
      {"GRN as stored", kZhangLine1, german.Build(), {{3, G("德国")}, {10, "GRN"}}},
      {"unknown country", kZhangLine1, unknown_country.Build(), {{3, ""}, {10, "XYZ"}}},
      {"surname filling the line", "P<CHN" + std::string(39, 'A'), PassportLine2{}.Build(), {{0, ""}, {1, ""}}},
      {"no given names", Pad("P<CHNZHANG", 44), PassportLine2{}.Build(), {{0, "ZHANG"}, {1, ""}}},
      {"visa VX", Pad("VXCHNZHANG<<SAN", 44), PassportLine2{}.Build(), {{5, G("普通签证")}, {6, G("学习")}}},
      {"visa VM", Pad("VMCHNZHANG<<SAN", 44), PassportLine2{}.Build(), {{5, G("互免签证")}, {6, G("免办")}}},
      {"residence permit",
       Pad("R<CHNZHANG<<SAN", 44),
       PassportLine2{}.Build(),
       {{5, G("普通签证")}, {6, G("居留许可")}}},
      {"unknown kind", Pad("VACHNZHANG<<SAN", 44), PassportLine2{}.Build(), {{5, ""}, {6, ""}}},
      {"short line 2 derives nothing", kZhangLine1, "E12345678", {{2, ""}, {7, ""}, {10, ""}}},
  };
  for (const auto& c : cases) {
    const TravelDocSlots slots = DecodeTwo(c.line1, c.line2);
    for (const auto& [slot, text] : c.expected) {
      EXPECT_EQ(SlotText(slots, slot), text) << c.what << ", slot " << slot;
    }
  }
}

TEST(PassportCodeLines, CmnIsReadAsChn) {
  PassportLine2 cmn;
  cmn.nationality = "CMN";
  const TravelDocSlots slots = DecodeTwo(kZhangLine1, cmn.Build());
  EXPECT_EQ(SlotText(slots, 3), G("中国"));
  EXPECT_EQ(SlotText(slots, 10), "CHN");
  EXPECT_EQ(SlotText(slots, kSlotCodeLine2).substr(10, 3), "CHN");
}

TEST(PassportCodeLines, LineLengthsAndChecksDecideSlot12) {
  const std::string good2 = PassportLine2{}.Build();
  std::string bad2 = good2;
  bad2[9] = bad2[9] == '9' ? '0' : static_cast<char>(bad2[9] + 1);  // wrong number check
  const struct {
    const char* what;
    std::string line1;
    std::string line2;
    const char* expected;
  } cases[] = {
      {"36 and 36", Pad("I<CHNZHANG<<SAN", 36), good2.substr(0, 36), "A"},
      {"37 and 37", Pad("I<CHNZHANG<<SAN", 37), good2.substr(0, 37), "S"},
      {"36 and 44", Pad("I<CHNZHANG<<SAN", 36), good2, "S"},
      {"44 and 44", kZhangLine1, good2, "A"},
      {"corrupted check digit", kZhangLine1, bad2, "S"},
      {"38 and 43", Pad("P<CHNZHANG<<SAN", 38), good2.substr(0, 43), "S"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotText(DecodeTwo(c.line1, c.line2), kSlotChecks), c.expected) << c.what;
  }
}

TEST(PassportCodeLines, OAndZeroRepairs) {
  PassportLine2 base;
  base.number = "E12345670";
  base.birth = "800102";
  base.expiry = "300105";
  base.personal = "LC0CNM0EPAMAA<";
  const std::string good = base.Build();
  struct Case {
    const char* what;
    std::vector<int> positions;  // "0" read as "O" there
  };
  const Case cases[] = {
      {"number", {8}},
      {"birth date", {13 + 1}},
      {"expiry date", {21 + 1}},
      {"personal number", {28 + 2, 28 + 6}},
      {"number and birth", {8, 13 + 2}},
  };
  for (const Case& c : cases) {
    std::string misread = good;
    for (int p : c.positions) misread[p] = 'O';
    const TravelDocSlots slots = DecodeTwo(kZhangLine1, misread);
    EXPECT_EQ(SlotText(slots, kSlotChecks), "A") << c.what;
    EXPECT_EQ(SlotText(slots, kSlotCodeLine2), good) << c.what;
  }
  // An "O" that no exchange can make right stays and gives "S".
  std::string wrong = good;
  wrong[3] = 'O';
  const TravelDocSlots slots = DecodeTwo(kZhangLine1, wrong);
  EXPECT_EQ(SlotText(slots, kSlotChecks), "S");
  EXPECT_EQ(SlotText(slots, kSlotCodeLine2), wrong);
}

// Once every field's check holds, the composite check (43) can only be the
// digit the fields give: read as a letter or as another digit, it is that.
TEST(PassportCodeLines, CompositeCheckFollowsFieldsThatHold) {
  PassportLine2 base;
  base.number = "NJ7973400";
  base.birth = "661011";
  base.expiry = "200808";
  const std::string good = base.Build();
  for (const char composite_read : {'U', '0', '8'}) {
    std::string misread = good;
    if (misread[43] == composite_read) continue;
    misread[43] = composite_read;
    const TravelDocSlots slots = DecodeTwo(kZhangLine1, misread);
    EXPECT_EQ(SlotText(slots, kSlotCodeLine2), good) << composite_read;
  }
  // A field whose check fails leaves the composite as read.
  std::string wrong = good;
  wrong[15] = '9';
  wrong[43] = good[43] == '0' ? '1' : '0';
  EXPECT_EQ(SlotText(DecodeTwo(kZhangLine1, wrong), kSlotCodeLine2), wrong);
}

// A document number whose letter was read as its look-alike digit (or the
// other way round) is mended when exactly one exchange makes its check hold.
TEST(PassportCodeLines, LookAlikeExchangesMendTheDocumentNumber) {
  const struct {
    const char* what;
    const char* truth;
    const char* read;
    const char* want;  // the number after decoding
    const char* checks;
  } cases[] = {
      {"I read as 1", "XTI947509", "XT1947509", "XTI947509", "A"},
      // Two single exchanges hold (I at 2 or at 5): nothing tells them apart.
      {"ambiguous", "TTI911509", "TT1911509", "TT1911509", "S"},
      {"Z read as 2", "BR6Z02CU7", "BR6202CU7", "BR6Z02CU7", "A"},
      {"S read as 5", "XA4S03721", "XA4503721", "XA4S03721", "A"},
      {"B read as 8", "K1B703994", "K18703994", "K1B703994", "A"},
      {"a 1 read as I", "G31946021", "G3I946021", "G31946021", "A"},
      {"two letters read as digits", "HKZ3SQW4X", "HK235QW4X", "HKZ3SQW4X", "A"},
      {"right as read", "E12345678", "E12345678", "E12345678", "A"},
      // Three single exchanges hold (0 to D, 1 to I, I to 1): the only one
      // that turns a letter among digits into a digit is taken.
      {"a 1 read as I among digits", "A2040611<", "A204061I<", "A2040611", "A"},
      // A zero that a short-tailed Q alone makes hold is that Q, though two
      // O's (at 5 and 7) hold as well; where an O alone holds, the O.
      {"a Q read as 0", "79R54Q006", "79R540006", "79R54Q006", "A"},
      {"an O read as 0, not a 0 as Q", "AB3O56X04", "AB3056X04", "AB3O56X04", "A"},
  };
  for (const auto& c : cases) {
    PassportLine2 truth;
    truth.number = c.truth;
    std::string line = truth.Build();
    std::memcpy(line.data(), c.read, 9);
    const TravelDocSlots slots = DecodeTwo(kZhangLine1, line);
    EXPECT_EQ(SlotText(slots, kSlotNumber), c.want) << c.what;
    EXPECT_EQ(SlotText(slots, kSlotChecks), c.checks) << c.what;
  }
}

// Names of several parts keep every part, joined by a space.
TEST(PassportCodeLines, SurnamesOfSeveralParts) {
  const struct {
    std::string line1;
    const char* surname;
    const char* given;
  } cases[] = {
      {Pad("P<POLKOWALSKA<NOWAK<<ANNA", 44), "KOWALSKA NOWAK", "ANNA"},
      {Pad("P<ESPGARCIA<DE<LA<CRUZ<<JUAN<CARLOS", 44), "GARCIA DE LA CRUZ", "JUAN CARLOS"},
      {Pad("P<CHNZHANG<<SAN", 44), "ZHANG", "SAN"},
      {Pad("P<UTOERIKSSON<<ANNA<MARIA", 44), "ERIKSSON", "ANNA MARIA"},
  };
  for (const auto& c : cases) {
    const TravelDocSlots slots = DecodeTwo(c.line1, PassportLine2{}.Build());
    EXPECT_EQ(SlotText(slots, kSlotSurname), c.surname) << c.line1;
    EXPECT_EQ(SlotText(slots, kSlotGivenNames), c.given) << c.line1;
  }
}

// Check digits that hold, as the front end weighs the two ways up.
TEST(CodeChecks, CountsTheChecksThatHold) {
  const std::string good = PassportLine2{}.Build();
  std::string upside_down(44, 'D');
  std::string one_wrong = good;
  one_wrong[19] = one_wrong[19] == '9' ? '0' : static_cast<char>(one_wrong[19] + 1);
  PassportLine2 blank;
  blank.personal = "<<<<<<<<<<<<<<";
  std::string blank_line = blank.Build();
  blank_line[42] = '<';
  const struct {
    const char* what;
    std::string line2;
    int held, total;
  } cases[] = {
      {"all hold", good, 4, 4},
      {"a line of D", upside_down, 0, 4},
      {"the birth check wrong", one_wrong, 3, 4},
      {"a blank personal number with a filler check", blank_line, 3, 3},
      {"nothing read", "", 0, 3},
      {"zeros read upside down", "QQQQQQQQQ0QQQ0000000M0000000QQQQQQQQQQQQQQQQ", 0, 4},
  };
  for (const auto& c : cases) {
    TravelDocSlots slots = DecodeTwo(kZhangLine1, c.line2);
    const CodeChecks checks = CountCodeChecks(&slots, 2);
    EXPECT_EQ(checks.held, c.held) << c.what;
    EXPECT_EQ(checks.total, c.total) << c.what;
  }
  const std::string twos(30, '2');
  TravelDocSlots card{};
  PutSlot(card, kSlotCodeLine1Of3, twos);
  PutSlot(card, kSlotCodeLine1, twos);
  PutSlot(card, kSlotCodeLine2, twos);
  EXPECT_EQ(CountCodeChecks(&card, 3).held, 0);
}

TEST(PassportCodeLines, BlankPersonalNumberWithFillerCheckHolds) {
  PassportLine2 blank;
  blank.personal = "<<<<<<<<<<<<<<";
  std::string line = blank.Build();
  line[42] = '<';
  EXPECT_EQ(RepairPassportCodeLine(line.data(), 44), 1);
  line[42] = '0';
  EXPECT_EQ(RepairPassportCodeLine(line.data(), 44), 1);
  line[42] = '3';
  EXPECT_EQ(RepairPassportCodeLine(line.data(), 44), 0);
}

TEST(PassportCodeLines, TwoDigitYears) {
  const int year = CurrentYear();
  const int next_yy = (year + 1) % 100;
  const int this_yy = year % 100;
  auto yy = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  struct Case {
    std::string birth;
    std::string expiry;
    std::string personal;
    std::string birth_text;
    std::string expiry_text;
  };
  const Case cases[] = {
      {"850315", "250101", "LCOCNMOEPAMAA<", "1985-03-15", "2025-01-01"},
      {"010101", "340101", "LCOCNMOEPAMAA<", "2001-01-01", "2034-01-01"},
      // An expiry more than ten years ahead is last century's, and a birth
      // cannot follow it.
      {yy(this_yy) + "0101", "991231", "LCOCNMOEPAMAA<", "19" + yy(this_yy) + "-01-01", "1999-12-31"},
      {"110101", yy((year + 3) % 100) + "0101", "LCOCNMOEPAMAA<", "2011-01-01",
       std::to_string(year / 100) + yy((year + 3) % 100) + "-01-01"},
      {"110101", "980101", "LCOCNMOEPAMAA<", "1911-01-01", "1998-01-01"},
      {yy(next_yy) + "0101", "000101", "LCOCNMOEPAMAA<",
       (next_yy == 0 ? std::to_string(year / 100) : "19") + yy(next_yy) + "-01-01", "2000-01-01"},
      // A century marker at positions 28-29 is kept for the birth date.
      {"050101", "300101", "19CNMOEPAMAA<<", "1905-01-01", "2030-01-01"},
      // ... unless it puts the birth in the future.
      {"850101", "300101", "20CNMOEPAMAA<<", "1985-01-01", "2030-01-01"},
  };
  for (const Case& c : cases) {
    PassportLine2 line;
    line.birth = c.birth;
    line.expiry = c.expiry;
    line.personal = c.personal;
    const TravelDocSlots slots = DecodeTwo(kZhangLine1, line.Build());
    EXPECT_EQ(SlotText(slots, kSlotBirth), c.birth_text) << c.birth;
    EXPECT_EQ(SlotText(slots, kSlotExpiry), c.expiry_text) << c.expiry;
    EXPECT_EQ(SlotText(slots, kSlotExpiryCopy), c.expiry_text) << c.expiry;
  }
}

TEST(PassportCodeLines, DateWithANonDigitIsEmptied) {
  PassportLine2 line;
  line.birth = "80A102";
  line.expiry = "30010X";
  const TravelDocSlots slots = DecodeTwo(kZhangLine1, line.Build());
  EXPECT_EQ(SlotText(slots, kSlotBirth), "");
  EXPECT_EQ(SlotText(slots, kSlotExpiry), "");
  EXPECT_EQ(SlotText(slots, kSlotExpiryCopy), "");
  EXPECT_EQ(SlotText(slots, kSlotNumber), "E12345678");
  // 36-character lines are not repaired: an "O" stays and empties the date.
  std::string short2 = PassportLine2{}.Build().substr(0, 36);
  short2[15] = 'O';
  const TravelDocSlots td2 = DecodeTwo(Pad("I<CHNZHANG<<SAN", 36), short2);
  EXPECT_EQ(SlotText(td2, kSlotBirth), "");
}

// A visa of two 36-character lines has its number, birth and expiry
// mended as a passport's, and a run of "O" between digits of its optional
// data read as zeros.
TEST(VisaCodeLines, ZerosReadAsOAreMendedByTheChecks) {
  const std::string line1 = Pad("VCFRASPECIMEN<<SPECIMEN", 36);
  PassportLine2 visa;
  visa.number = "F00000000";
  visa.nationality = "UTO";
  visa.birth = "031106";
  visa.expiry = "140114";
  const std::string good = visa.Build().substr(0, 28) + "<M300703";
  std::string read = good;
  read[1] = read[8] = 'O';
  read[31] = read[32] = 'O';
  TravelDocSlots slots = DecodeTwo(line1, read);
  EXPECT_EQ(SlotText(slots, kSlotCodeLine2), good);
  EXPECT_EQ(SlotText(slots, kSlotNumber), "F00000000");
  // An "O" beside a letter there stays.
  std::string letters = good;
  letters.replace(28, 8, "<MO3O7OA");
  EXPECT_EQ(SlotText(DecodeTwo(line1, letters), kSlotCodeLine2).substr(28), "<MO307OA");
  // Lines not beginning "V" (a national card's) are left as read.
  EXPECT_EQ(SlotText(DecodeTwo(Pad("IDFRABERTHIER", 36), read), kSlotCodeLine2), read);
}

// Lines read whole in their format's layout vouch for themselves when
// fewer than half of their checks hold (a specimen whose printed checks are
// mostly wrong, or whose dates are zeros); lines out of their layout do
// not, and a reading none of whose checks hold never does.
TEST(CodeLineChecks, LinesInTheirLayoutVouchWithFewChecks) {
  const std::string void1 = "C1USA0000000392SRC0000000039<<";
  // Only the birth date's check holds (1 of 3).
  const std::string void2 = "2001012F8001022SLV<<<<<<<<<<<0";
  const std::string void3 = "VOID<<VOID<<<<<<<<<<<<<<<<<<<<";
  const std::string td3_1 = Pad("P<UTOERIKSSON<<ANNA<MARIA", 44);
  const struct {
    const char* what;
    std::vector<std::string> lines;
    bool vouch;
  } cases[] = {
      {"three lines, one check of three holds", {void1, void2, void3}, true},
      {"three lines, no check holds", {void1, "2001010F8001022SLV<<<<<<<<<<<0", void3}, false},
      {"a digit among the names", {void1, void2, "VOID<<V0ID<<<<<<<<<<<<<<<<<<<<"}, false},
      {"a sex of neither M nor F", {void1, "2001012X8001022SLV<<<<<<<<<<<0", void3}, false},
      {"a line a character short", {void1, void2.substr(1), void3}, false},
      {"a date with a letter", {void1, "2001O12F8001022SLV<<<<<<<<<<<0", void3}, false},
      {"dates of zeros, the number's check holding",
       {"C1USA0000000398SRC0000000039<<", "0000000M0000000SLV<<<<<<<<<<<0", void3},
       true},
      {"dates of zeros, no check holding", {void1, "0000000M0000000SLV<<<<<<<<<<<0", void3}, false},
      {"a date of 99 months", {void1, "9999992F8001022SLV<<<<<<<<<<<0", void3}, false},
      {"two lines of 44, checks wrong", {td3_1, "L898902C<4UTO6908062F9406237ZE184226B<<<<<13"}, true},
      {"a state with a digit", {td3_1, "L898902C<4UT06908062F9406237ZE184226B<<<<<13"}, false},
      {"a national card of 36, no check holding", {Pad("IDFRABERTHIER", 36), "9409923102858CORINNE<<<<<<<6512061F5"}, false},
      {"names of 36 without a filler pair", {"VCFRASPECIMENSPECIMENSPECIMENSPECIME", "L898902C<4UTO6908062F9406237ZE184226"}, false},
  };
  for (const auto& c : cases) {
    TravelDocSlots slots{};
    const int count = static_cast<int>(c.lines.size());
    const int first = count == 3 ? kSlotCodeLine1Of3 : kSlotCodeLine1;
    for (int i = 0; i < count; ++i) PutSlot(slots, first + i, c.lines[static_cast<std::size_t>(i)]);
    const CodeChecks checks = CountCodeChecks(&slots, count);
    EXPECT_EQ(checks.Vouch(), c.vouch) << c.what << " (" << checks.held << " of " << checks.total << ")";
  }
}

TEST(PassportCodeLines, NationalCardChecksCounted) {
  // Two lines of 36 with names where a visa's line 2 holds its dates: the
  // number's check (12), the birth's (33) and the check of both lines (35).
  const std::string line1 = Pad("IDFRABERTHIER", 36);
  const std::string number = "940992310285", birth = "651206";
  const std::string body = number + Check(number) + "CORINNE<<<<<<<" + birth + Check(birth) + "F";
  const std::string good = body + Check(line1 + body);
  ASSERT_EQ(good, "9409923102854CORINNE<<<<<<<6512068F4");
  std::string number_wrong = good;
  number_wrong[3] = '1';
  std::string last_wrong = good;
  last_wrong[35] = '5';
  const struct {
    const char* what;
    std::string line2;
    int held, total;
  } cases[] = {
      {"all hold", good, 3, 3},
      {"the number misread", number_wrong, 1, 3},
      {"the last check misread", last_wrong, 2, 3},
  };
  for (const auto& c : cases) {
    TravelDocSlots slots{};
    PutSlot(slots, kSlotCodeLine1, line1);
    PutSlot(slots, kSlotCodeLine2, c.line2);
    const CodeChecks checks = CountCodeChecks(&slots, 2);
    EXPECT_EQ(checks.held, c.held) << c.what;
    EXPECT_EQ(checks.total, c.total) << c.what;
    EXPECT_TRUE(checks.well_formed) << c.what;
  }
  // Its fields stand where its layout puts them, not where a visa's do.
  TravelDocSlots slots{};
  PutSlot(slots, kSlotCodeLine1, line1);
  PutSlot(slots, kSlotCodeLine2, good);
  AssembleCodeRegionFields(&slots, 2);
  EXPECT_STREQ(slots.slot[kSlotSurname].text, "BERTHIER");
  EXPECT_STREQ(slots.slot[kSlotGivenNames].text, "CORINNE");
  EXPECT_EQ(std::string(slots.slot[kSlotSex].text), G("女"));
  EXPECT_STREQ(slots.slot[kSlotBirth].text, "1965-12-06");
  EXPECT_STREQ(slots.slot[kSlotNumber].text, "940992310285");
  EXPECT_STREQ(slots.slot[kSlotNationality].text, "FRA");
  EXPECT_STREQ(slots.slot[kSlotChecks].text, "A");
}

}  // namespace
}  // namespace mirrit::travel
