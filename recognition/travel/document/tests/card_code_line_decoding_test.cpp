// Decoding the three-line card codes: the Hong Kong/Macao permit and ICAO cards.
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
using testing::PutSlot;
using testing::SlotText;

// The three-line card code of the Hong Kong/Macao permit.
struct CardLines {
  std::string line1_field = "H12345678<<<<<<<<<<<<";  // positions 5-25
  std::string birth = "900101";
  char sex = 'M';
  std::string expiry = "300101";
  std::string number = "H123456789";
  char century = '1';
  std::string names = "CHAN<<TAI<MAN";

  std::string Line1() const { return Pad("C<HKG" + line1_field + Check(line1_field), 30); }
  std::string Line2() const {
    return Pad(birth + Check(birth) + sex + expiry + Check(expiry) + number + "<<" + century, 30);
  }
  std::string Line3() const { return Pad(names, 30); }
};

TravelDocSlots DecodeThree(const std::string& l1, const std::string& l2, const std::string& l3) {
  TravelDocSlots slots{};
  PutSlot(slots, kSlotCodeLine1Of3, l1);
  PutSlot(slots, kSlotCodeLine1, l2);
  PutSlot(slots, kSlotCodeLine2, l3);
  AssembleCodeRegionFields(&slots, 3);
  return slots;
}

TEST(CardCodeLines, HongKongPermitDecodesIntoEverySlot) {
  const CardLines card;
  const TravelDocSlots slots = DecodeThree(card.Line1(), card.Line2(), card.Line3());
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "CHAN"},       {1, "TAI MAN"},       {2, G("男")},       {3, G("中国香港")},
      {4, "1990-01-01"}, {5, G("港澳通行证")}, {6, G("中国香港")}, {7, "H123456789"},
      {8, "2030-01-01"}, {9, "2030-01-01"},    {10, "CHN"},        {11, ""},
      {12, "A"},         {13, card.Line1()},   {14, card.Line2()}, {15, card.Line3()},
  };
  for (const auto& [slot, text] : expected) EXPECT_EQ(SlotText(slots, slot), text) << "slot " << slot;
}

TEST(CardCodeLines, LookAlikesInThePermitsNumberCopyTakeLineOnesDigits) {
  CardLines permit;
  permit.line1_field = "C00283518<<<<<<<<<<<<";
  permit.number = "H00283518<";
  const std::string line2 = permit.Line2();
  std::string misread = line2;
  misread[16] = 'O';
  misread[17] = 'D';
  misread[22] = 'I';
  misread[23] = 'B';
  std::string line1_fails = permit.Line1();
  line1_fails[26] = line1_fails[26] == '0' ? '1' : '0';
  std::string other_digit = line2;
  other_digit[18] = 'S';  // line 1 has a 2 there: no look-alike of it
  const struct {
    const char* what;
    std::string l1, l2, line2_after;
  } cases[] = {
      {"letters for line 1's digits", permit.Line1(), misread, line2},
      {"line 1's check fails", line1_fails, misread, misread},
      {"a letter no look-alike of line 1's digit", permit.Line1(), other_digit, other_digit},
  };
  for (const auto& c : cases) {
    const TravelDocSlots slots = DecodeThree(c.l1, c.l2, permit.Line3());
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1), c.line2_after) << c.what;
    EXPECT_EQ(SlotText(slots, 7), c.line2_after.substr(15, 10)) << c.what;
  }
}

TEST(CardCodeLines, VariantsOfTheCardFields) {
  CardLines macao;
  macao.number = "M987654321";
  macao.sex = 'F';
  macao.names = "WONG<<MEI<<LING";
  CardLines old;
  old.century = '0';
  CardLines unmarked;
  unmarked.century = '<';
  unmarked.birth = "850101";
  CardLines bad_birth;
  bad_birth.birth = "9O0101";
  CardLines not_c;
  CardLines two_part;
  two_part.names = "KOWALSKA<NOWAK<<ANNA";
  const struct {
    const char* what;
    std::string l1, l2, l3;
    std::vector<std::pair<int, std::string>> expected;
  } cases[] = {
      {"Macao, female, a pair inside the names",
       macao.Line1(),
       macao.Line2(),
       macao.Line3(),
       {{2, G("女")}, {3, G("中国澳门")}, {6, G("中国澳门")}, {1, "MEI LING"}, {7, "M987654321"}}},
      {"century marker 0", old.Line1(), old.Line2(), old.Line3(), {{4, "1890-01-01"}}},
      {"no century marker",
       unmarked.Line1(),
       unmarked.Line2(),
       unmarked.Line3(),
       {{4, "1985-01-01"}, {8, "2030-01-01"}}},
      {"birth with a letter", bad_birth.Line1(), bad_birth.Line2(), bad_birth.Line3(), {{4, ""}, {12, "A"}}},
      {"not a C< card",
       "X" + not_c.Line1().substr(1),
       not_c.Line2(),
       not_c.Line3(),
       {{5, ""}, {10, ""}, {3, ""}, {0, "CHAN"}}},
      {"line 1 of 29, a digit lost", not_c.Line1().substr(0, 10) + not_c.Line1().substr(11), not_c.Line2(),
       not_c.Line3(), {{12, "S"}}},
      {"line 1 of 29, a filler lost", not_c.Line1().substr(0, 29), not_c.Line2(), not_c.Line3(), {{12, "A"}}},
      {"a surname of two parts",
       two_part.Line1(),
       two_part.Line2(),
       two_part.Line3(),
       {{0, "KOWALSKA NOWAK"}, {1, "ANNA"}}},
  };
  for (const auto& c : cases) {
    const TravelDocSlots slots = DecodeThree(c.l1, c.l2, c.l3);
    for (const auto& [slot, text] : c.expected) {
      EXPECT_EQ(SlotText(slots, slot), text) << c.what << ", slot " << slot;
    }
  }
}

TEST(CardCodeLines, EveryCheckOfAGoodCardHolds) {
  const CardLines card;
  TravelDocSlots slots = DecodeThree(card.Line1(), card.Line2(), card.Line3());
  const CodeChecks checks = CountCodeChecks(&slots, 3);
  EXPECT_EQ(checks.held, 3);
  EXPECT_EQ(checks.total, 3);
}

TEST(CardCodeLines, OneOInLine1IsRepaired) {
  const CardLines card;
  CardLines zero;
  zero.line1_field = "H12340678<<<<<<<<<<<<";
  const std::string good = zero.Line1();
  std::string misread = good;
  misread[5 + 5] = 'O';
  const TravelDocSlots slots = DecodeThree(misread, card.Line2(), card.Line3());
  EXPECT_EQ(SlotText(slots, kSlotChecks), "A");
  EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3), good);
}

// A permit's number read with two O's for zeros where they hold the check
// too (24 x 7 + 24 x 3 = 240) takes the digits line 2 repeats; without
// that copy the letters stay.
TEST(CardCodeLines, PermitNumberLettersHoldingTheCheckTakeLineTwosDigits) {
  CardLines permit;
  permit.line1_field = "C67003188<<<<<<<<<<<<";
  permit.number = "H67003188<";
  const std::string good = permit.Line1();
  std::string misread = good;
  misread[8] = misread[9] = 'O';
  std::string other_copy = permit.Line2();
  other_copy[19] = '9';
  const struct {
    const char* what;
    std::string l2, line1_after;
  } cases[] = {
      {"line 2 repeats the digits", permit.Line2(), good},
      {"line 2 repeats other digits", other_copy, misread},
  };
  for (const auto& c : cases) {
    const TravelDocSlots slots = DecodeThree(misread, c.l2, permit.Line3());
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3), c.line1_after) << c.what;
  }
}

// The ICAO card (the specimen's): a look-alike in the number and a
// composite check read as a letter or another digit are mended by the
// checks.
TEST(CardCodeLines, IcaoCardNumberAndCompositeAreMended) {
  const std::string line1 = "I<UTOD231458907<<<<<<<<<<<<<<<";
  const std::string line2 = "7408122F1204159UTO<<<<<<<<<<<6";
  const std::string line3 = "ERIKSSON<<ANNA<MARIA<<<<<<<<<<";
  std::string number_misread = line1;
  number_misread[5 + 5] = 'S';  // the 5 of D23145890
  // The composite "6" read as a letter or as another digit.
  for (const char composite_read : {'U', '0', '8'}) {
    std::string composite_misread = line2;
    composite_misread[29] = composite_read;
    const TravelDocSlots slots = DecodeThree(number_misread, composite_misread, line3);
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3), line1) << composite_read;
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1), line2) << composite_read;
    EXPECT_EQ(SlotText(slots, kSlotSurname), "ERIKSSON");
    EXPECT_EQ(SlotText(slots, kSlotGivenNames), "ANNA MARIA");
  }
  // A composite misread stays when a field's check fails.
  std::string composite_misread = line2;
  composite_misread[29] = 'U';
  std::string birth_wrong = composite_misread;
  birth_wrong[3] = '9';
  EXPECT_EQ(SlotText(DecodeThree(line1, birth_wrong, line3), kSlotCodeLine1), birth_wrong);
}

// An ICAO card with correct checks: the number and the names given.
struct IcaoCard {
  std::string number = "O82254273";
  std::string state = "GBR";
  std::string names = "DA<SILVA<KOWALSKA<<PIERRE<LOUI";

  std::string Line1() const { return Pad("I<" + state + number + Check(number), 30); }
  std::string Line2() const {
    const std::string birth = "850315", expiry = "300101";
    const std::string line = birth + Check(birth) + "M" + expiry + Check(expiry) + state;
    return Pad(line, 29) + Check(Line1().substr(5, 25) + birth + Check(birth) + expiry + Check(expiry) +
                                 Pad("", 11));
  }
  std::string Line3() const { return Pad(names, 30); }
};

// An ICAO card's number has letters and digits anywhere: a look-alike read
// at its first positions is mended by the check as well as one further on.
TEST(CardCodeLines, IcaoCardNumberLookAlikesAtAnyPosition) {
  const struct {
    const char* what;
    const char* truth;
    const char* read;
    const char* want;
  } cases[] = {
      {"O read as 0 first", "O82254273", "082254273", "O82254273"},
      {"0 read as O first", "0329L0U2L", "O329L0U2L", "0329L0U2L"},
      {"I read as 1 second", "XI7473947", "X17473947", "XI7473947"},
      {"S read as 5 further on", "D23145890", "D2314S890", "D23145890"},
      {"a short-tailed Q read as 0", "D2Q145897", "D20145897", "D2Q145897"},
  };
  for (const auto& c : cases) {
    IcaoCard card;
    card.number = c.truth;
    std::string line1 = card.Line1();
    std::memcpy(line1.data() + 5, c.read, 9);
    const TravelDocSlots slots = DecodeThree(line1, card.Line2(), card.Line3());
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3).substr(5, 9), c.want) << c.what;
  }
}

// The issuing state and the nationality are letters: a digit read for a
// look-alike letter takes the letter when that spells a known state.
TEST(CardCodeLines, IcaoCardStateCodesTakeLettersForLookAlikeDigits) {
  IcaoCard card;
  card.state = "KOR";
  const struct {
    const char* what;
    const char* state_read;
    const char* state_after;
  } cases[] = {
      {"0 for O", "K0R", "KOR"},
      {"1 for I and 5 for S", "1SR", "ISR"},
      {"letters as read", "KOR", "KOR"},
      {"no choice spells a state", "M0R", "M0R"},
      {"a digit without a look-alike", "K4R", "K4R"},
  };
  for (const auto& c : cases) {
    std::string line1 = card.Line1();
    std::string line2 = card.Line2();
    std::memcpy(line1.data() + 2, c.state_read, 3);
    std::memcpy(line2.data() + 15, c.state_read, 3);
    const TravelDocSlots slots = DecodeThree(line1, line2, card.Line3());
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3).substr(2, 3), c.state_after) << c.what;
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1).substr(15, 3), c.state_after) << c.what;
  }
  // A permit's line 1 holds no state there.
  CardLines permit;
  std::string line2 = permit.Line2();
  line2[16] = '0';
  EXPECT_EQ(SlotText(DecodeThree(permit.Line1(), line2, permit.Line3()), kSlotCodeLine1)[16], '0');
}

// An ICAO card (line 1 not "C<") is decoded as one, not as a permit: its
// number from line 1 (a long one running on past the filler at 14), its
// nationality and country from line 2, its dates without the permit's
// century markers; its kind, sex and checks as a permit's.
TEST(CardCodeLines, IcaoCardFieldsTakeTheirOwnPlaces) {
  const std::string line1 = "I<UTOD231458907<<<<<<<<<<<<<<<";
  const std::string line2 = "7408122F1204159UTO<<<<<<<<<<<6";
  const std::string line3 = "ERIKSSON<<ANNA<MARIA<<<<<<<<<<";
  TravelDocSlots slots = DecodeThree(line1, line2, line3);
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "ERIKSSON"}, {1, "ANNA MARIA"}, {2, G("女")},       {3, ""},          {4, "1974-08-12"},
      {5, ""},         {6, ""},           {7, "D23145890"},   {8, "2012-04-15"}, {9, "2012-04-15"},
      {10, "UTO"},     {12, "A"},         {13, line1},        {14, line2},       {15, line3},
  };
  for (const auto& [slot, text] : expected) EXPECT_EQ(SlotText(slots, slot), text) << "slot " << slot;

  // A known state gives its country; optional data with a "1" or "2" at
  // 27-28 of line 2 sets no century.
  IcaoCard card;
  card.state = "CHE";
  std::string swiss2 = card.Line2();
  slots = DecodeThree(card.Line1(), swiss2, card.Line3());
  EXPECT_EQ(SlotText(slots, kSlotNumber), "O82254273");
  EXPECT_EQ(SlotText(slots, kSlotNationality), "CHE");
  EXPECT_EQ(SlotText(slots, kSlotCountry), G("瑞士"));
  EXPECT_EQ(SlotText(slots, kSlotBirth), "1985-03-15");
  swiss2.replace(27, 2, "21");
  EXPECT_EQ(SlotText(DecodeThree(card.Line1(), swiss2, card.Line3()), kSlotBirth), "1985-03-15");

  // A number of twelve characters: nine, a filler at 14, three more and
  // their check.
  const std::string long1 = Pad("I<NLDXN01BC015<0134", 30);
  EXPECT_EQ(SlotText(DecodeThree(long1, line2, line3), kSlotNumber), "XN01BC015013");
  // A number of eight characters ends at its filler.
  const std::string short1 = Pad("ITNLD52151673<4VNR1234567890", 30);
  EXPECT_EQ(SlotText(DecodeThree(short1, line2, line3), kSlotNumber), "52151673");

  // The document code is letters: a zero read there is an "O".
  std::string code_zero = "I0HRV000000000000000000000<<<<";
  EXPECT_EQ(SlotText(DecodeThree(code_zero, line2, line3), kSlotCodeLine1Of3).substr(0, 5), "IOHRV");

  // A permit keeps its layout.
  CardLines permit;
  const TravelDocSlots p = DecodeThree(permit.Line1(), permit.Line2(), permit.Line3());
  EXPECT_EQ(SlotText(p, kSlotNationality), "CHN");
  EXPECT_EQ(SlotText(p, kSlotNumber), permit.Line2().substr(15, 10));
}

// A composite check digit read as a look-alike of the digit the fields
// give is that digit; one of no such pair is taken as printed (a specimen
// prints 6 where the fields give 4).
TEST(CardCodeLines, IcaoCardCompositeOfNoLookAlikeStaysAsPrinted) {
  const std::string line1 = "I<UTOD231458907<<<<<<<<<<<<<<<";
  const std::string line3 = "ERIKSSON<<ANNA<MARIA<<<<<<<<<<";
  const struct {
    char read;
    char want;
  } cases[] = {{'6', '6'}, {'0', '6'}, {'8', '6'}, {'U', '6'}, {'4', '4'}, {'2', '2'}};
  for (const auto& c : cases) {
    std::string line2 = "7408122F1204159UTO<<<<<<<<<<<6";
    line2[29] = c.read;
    EXPECT_EQ(SlotText(DecodeThree(line1, line2, line3), kSlotCodeLine1)[29], c.want) << c.read;
  }
}

// An ICAO card's names fill line 3 to its end, a long given name cut short
// at the last position; a permit's stop before position 28.
TEST(CardCodeLines, IcaoCardNamesRunToTheLineEnd) {
  const struct {
    const char* what;
    const char* names;
    const char* surname;
    const char* given;
  } cases[] = {
      {"cut at the end", "DA<SILVA<KOWALSKA<<PIERRE<LOUI", "DA SILVA KOWALSKA", "PIERRE LOUI"},
      {"a filler pair at the end", "DE<LA<CRUZ<PEREIRA<<ANNA<MA<<", "DE LA CRUZ PEREIRA", "ANNA MA"},
      {"a filler at the end", "DE<LA<CRUZ<PEREIRA<<ANNA<MAR<", "DE LA CRUZ PEREIRA", "ANNA MAR"},
      {"short", "ERIKSSON<<ANNA<MARIA", "ERIKSSON", "ANNA MARIA"},
  };
  for (const auto& c : cases) {
    IcaoCard card;
    card.names = c.names;
    const TravelDocSlots slots = DecodeThree(card.Line1(), card.Line2(), card.Line3());
    EXPECT_EQ(SlotText(slots, kSlotSurname), c.surname) << c.what;
    EXPECT_EQ(SlotText(slots, kSlotGivenNames), c.given) << c.what;
  }
  CardLines permit;
  permit.names = "CHAN<<TAI<MAN<WING<KWOK<LEUNG";
  EXPECT_EQ(SlotText(DecodeThree(permit.Line1(), permit.Line2(), permit.Line3()), kSlotGivenNames),
            "TAI MAN WING KWOK LEUN");
}

// An ICAO card's blank optional fields and the fillers past its names,
// read with specks or pieces of fillers for characters or a filler too few,
// are put right where the checks vouch for the card (and, for the optional
// fields, the composite check read holds with them blank).
TEST(CardCodeLines, IcaoCardFillersReadAsOtherCharacters) {
  const IcaoCard card;
  const std::string l1 = card.Line1(), l2 = card.Line2(), l3 = card.Line3();
  IcaoCard short_names;
  short_names.names = "LIU<<JING";
  const std::string s3 = short_names.Line3();
  std::string composite_misread = l2;
  composite_misread[29] = composite_misread[29] == '0' ? '1' : '0';
  std::string birth_fails = l2;
  birth_fails[6] = birth_fails[6] == '0' ? '1' : '0';
  std::string optional_data = l1;
  optional_data.replace(15, 6, "AB1234");
  const std::string data_line2 = [&] {  // the composite of the card with optional data
    std::string line = l2;
    line[29] = Check(optional_data.substr(5, 25) + line.substr(0, 7) + line.substr(8, 7) + line.substr(18, 11));
    return line;
  }();
  const struct {
    const char* what;
    std::string r1, r2, r3;
    std::string w1, w2, w3;
  } cases[] = {
      {"specks in line 1's fillers", l1.substr(0, 22) + "I<I<" + l1.substr(24), l2, l3, l1, l2, l3},
      {"a filler lost on line 2", l1, l2.substr(0, 20) + l2.substr(21), l3, l1, l2, l3},
      {"pieces of fillers on both lines", l1 + "1<", l2.substr(0, 24) + "1<K<" + l2.substr(26), l3, l1, l2, l3},
      {"specks past the names", l1, l2, s3.substr(0, 20) + "II<Q<<<<I<", l1, l2, s3},
      {"a filler lost past the names", l1, l2, s3.substr(0, 29), l1, l2, s3},
      {"optional data read right", optional_data, data_line2, l3, optional_data, data_line2, l3},
      {"the composite read does not hold blank", l1.substr(0, 22) + "I<I<" + l1.substr(24), composite_misread, l3,
       l1.substr(0, 22) + "I<I<" + l1.substr(24), composite_misread, l3},
      {"a check fails", l1.substr(0, 22) + "I<I<" + l1.substr(24), birth_fails, s3.substr(0, 29),
       l1.substr(0, 22) + "I<I<" + l1.substr(24), birth_fails, s3.substr(0, 29)},
      {"letters past the names", l1, l2, s3.substr(0, 12) + "ABCDEFGHIJKLMNOP<<", l1, l2,
       s3.substr(0, 12) + "ABCDEFGHIJKLMNOP<<"},
  };
  for (const auto& c : cases) {
    const TravelDocSlots slots = DecodeThree(c.r1, c.r2, c.r3);
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3), c.w1) << c.what;
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1), c.w2) << c.what;
    EXPECT_EQ(SlotText(slots, kSlotCodeLine2), c.w3) << c.what;
  }
}

// A permit's line 1 read with specks or pieces of fillers, or a digit of
// its number read as a look-alike letter, is put right where its check
// holds then (and line 2 repeats the number so read); fillers past the
// names likewise once every check holds.
TEST(CardCodeLines, PermitFillersAndNumberLookAlikes) {
  CardLines permit;
  permit.line1_field = "C00283518<<<<<<<<<<<<";
  permit.number = "H00283518<";
  const std::string l1 = permit.Line1(), l2 = permit.Line2();
  std::string digit_as_letter = l1;
  digit_as_letter[11] = 'S';  // the 5 of C00283518
  std::string copy_differs = l2;
  copy_differs[21] = '7';
  std::string extra_digit = l1.substr(0, 7) + "1" + l1.substr(7, 22);  // the check's place kept
  CardLines named = permit;
  named.names = "CHAN<<TAI<MAN";
  const std::string n3 = named.Line3();
  const struct {
    const char* what;
    std::string r1, r2, r3;
    std::string w1, w3;
  } cases[] = {
      {"a speck among the fillers", l1.substr(0, 17) + "3" + l1.substr(18), l2, n3, l1, n3},
      {"a filler too many", l1 + "<", l2, n3, l1, n3},
      {"pieces of fillers and a filler lost", l1.substr(0, 16) + "I<K" + l1.substr(20), l2, n3, l1, n3},
      {"a digit of the number read as a letter", digit_as_letter, l2, n3, l1, n3},
      {"line 2's copy differs", digit_as_letter, copy_differs, n3, digit_as_letter, n3},
      {"a digit too many", extra_digit, l2, n3, extra_digit, n3},
      {"specks past the names", l1, l2, n3.substr(0, 18) + "I<II<<<<I<<", l1, n3},
  };
  for (const auto& c : cases) {
    const TravelDocSlots slots = DecodeThree(c.r1, c.r2, c.r3);
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3), c.w1) << c.what;
    EXPECT_EQ(SlotText(slots, kSlotCodeLine2), c.w3) << c.what;
  }
}

TEST(FixThreeLineCodeZeros, TurnsOBetweenNonLetterAndDigit) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"C<1O2", "C<102"}, {"C<AO2", "C<AO2"},  // a letter before it
      {"C<1OX", "C<1OX"},                      // no digit after it
      {"O12", "O12"},                          // position 0 is not looked at
      {"", ""},
  };
  for (const auto& c : cases) {
    TravelDocSlots slots{};
    PutSlot(slots, kSlotCodeLine1Of3, c.in);
    FixThreeLineCodeZeros(&slots);
    EXPECT_EQ(SlotText(slots, kSlotCodeLine1Of3), c.out) << c.in;
  }
}

}  // namespace
}  // namespace mirrit::travel
