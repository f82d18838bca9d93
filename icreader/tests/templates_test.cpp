// info.inf: words, keys, card tables and function blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/testing/temp_dir.h"
#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/templates/card_tables.h"
#include "icreader/templates/function_template.h"
#include "icreader/templates/word_reader.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel {
namespace {

// The comparison runs over the length of the word's own key, the part before '='. CARD has 4
// characters and agrees with the start of CARDTYPE, so it matches; CARDTYPES has 9 and cannot. A
// word without '=' has no key and never matches.
TEST(WordReaderTest, KeysMatchWhenTheWantedKeyBeginsWithTheWordsKey) {
  struct Case {
    const char* word;
    const char* wanted;
    bool matches;
    const char* value;
  } cases[] = {
      {"ID=5", "ID", true, "5"},
      {"CARDTYPE=A:b.hex:1", "CARDTYPE", true, "A:b.hex:1"},
      {"CARD=X", "CARDTYPE", true, "X"},  // shorter key: compared over its length
      {"CARDTYPES=X", "CARDTYPE", false, ""},
      {"TIMEOUT=1000", "ID", false, ""},
      {"ID", "ID", false, ""},
      {"FUNC_INDEX=0x01", "FUNC_INDEX", true, "0x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::string_view value;
    EXPECT_EQ(KeyMatches(c.word, c.wanted, &value), c.matches);
    if (c.matches) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// Hex needs the 0x or 0X prefix, skips the underscore in 0x1_2, and keeps the low 16 bits, so
// 0x12345 becomes 0x2345.
TEST(WordReaderTest, HexAndDecimalValues) {
  struct Case {
    const char* text;
    bool ok;
    uint16_t value;
  } cases[] = {
      {"0x50", true, 0x50},      {"0XaB", true, 0xAB}, {"0x1_2", true, 0x12},
      {"0x12345", true, 0x2345}, {"50", false, 0},     {"x50", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint16_t value = 0;
    EXPECT_EQ(ParseHexValue(c.text, &value), c.ok);
    // Also checked for refused texts, where the value must still be the 0 it started with.
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(ParseDecimal("258"), 258);
  // Decimal parsing stops at the first character that is not a digit, gives 0 when there are no
  // digits, and clamps instead of wrapping.
  EXPECT_EQ(ParseDecimal("-3x"), -3);
  EXPECT_EQ(ParseDecimal("abc"), 0);
  EXPECT_EQ(ParseDecimal("99999999999"), INT32_MAX);
}

// A run of white space counts as one separator, so neither the leading blank nor the "\r\n\n"
// yields an empty word.
TEST(WordReaderTest, SplitsAtAnyWhiteSpace) {
  WordReader words(" a\tbb\r\n\nccc  ");
  EXPECT_EQ(words.Next(), "a");
  EXPECT_EQ(words.Next(), "bb");
  EXPECT_EQ(words.Next(), "ccc");
  EXPECT_EQ(words.Next(), std::nullopt);
}

// The CARDSERIES list follows the first % and the CARDTYPE list the third. The sections have
// deliberate gaps: ID=5 of AT24C02 has no TIMEOUT and ID=7 of SLE4442 has no CMDTOMSR, while the
// section after each does have one. A search that ran past END would therefore return a wrong
// value instead of nothing.
constexpr const char* kSmallInfo =
    "header text with no marks %\n"
    "CARDSERIES=AT24C:24C OTHER=1 CARDSERIES=SLE44:SLE CARDSERIES=noColon\n"
    "CARDSERIES=END:x\n"
    "middle % text % CARDTYPE=AT24C02:a.hex:1 CARDTYPE=SLE4442:s.hex:2 CARDTYPE=END:x\n"
    "[AT24C02]\n"
    "ID=2 FUNC_INDEX=0x01 CMDTOMSR=0x50 SEND(2) $01ADDRESS:BYTE:=2 $02RECBUFF_LEN:WORD:=2 TIMEOUT=2000\n"
    "ID=4 FUNC_INDEX=0x04 CMDTOMSR=0x51 SEND(0) TIMEOUT=700\n"
    "ID=5 FUNC_INDEX=0x05 CMDTOMSR=0x52 SEND(1) $01RECBUFF_LEN:BYTE:=1\n"
    "END\n"
    "[SLE4442]\n"
    "ID=4 FUNC_INDEX=0x09 CMDTOMSR=0x59 SEND(0) TIMEOUT=1\n"
    "ID=7 FUNC_INDEX=0x07\n"
    "END\n"
    "[AFTER] ID=8 FUNC_INDEX=0x08 CMDTOMSR=0x58 SEND(0) TIMEOUT=1 END\n";

TEST(CardTablesTest, LoadsBothListsAndIgnoresOtherWords) {
  ASSERT_TRUE(LoadCardTables(kSmallInfo));
  // Two of the four CARDSERIES words count: noColon is dropped for lack of a colon, and END closes
  // the list without being stored.
  EXPECT_EQ(g_nAllCard, 2);
  EXPECT_STREQ(g_szCardType[0], "AT24C");
  EXPECT_STREQ(g_szCardAB[0], "24C");
  EXPECT_STREQ(g_szCardType[1], "SLE44");
  EXPECT_STREQ(g_szCardAB[1], "SLE");
  EXPECT_EQ(g_nAllCardType, 2);
  EXPECT_STREQ(g_szCardName[0], "AT24C02");
  EXPECT_STREQ(g_szCardName[1], "SLE4442");
  // Loading again counts from 0.
  ASSERT_TRUE(LoadCardTables(kSmallInfo));
  EXPECT_EQ(g_nAllCard, 2);
  EXPECT_EQ(g_nAllCardType, 2);
}

TEST(CardTablesTest, MissingEndsFail) {
  // The three failures are, in order: no % at all, no END for the series list, no END for the type
  // list.
  EXPECT_FALSE(LoadCardTables("no percent at all CARDSERIES=A:B CARDSERIES=END:x"));
  EXPECT_FALSE(LoadCardTables("% CARDSERIES=A:B"));
  EXPECT_FALSE(LoadCardTables("% CARDSERIES=END:x % % CARDTYPE=A:b:1"));
  EXPECT_TRUE(LoadCardTables("% CARDSERIES=END:x % % CARDTYPE=END:x"));
  // Empty lists load successfully and set both counts to 0, whatever an earlier test left in these
  // globals.
  EXPECT_EQ(g_nAllCard, 0);
  EXPECT_EQ(g_nAllCardType, 0);
}

// Of the 130 series only T0 to T99 fit the 100 entries, and loading still succeeds. The
// 80-character name is cut to 49 so that its terminator fits the 50-byte entry.
TEST(CardTablesTest, TablesAreBounded) {
  std::string info = "% ";
  for (int i = 0; i < 130; ++i) info += "CARDSERIES=T" + std::to_string(i) + ":A ";
  info += "CARDSERIES=END:x % % CARDTYPE=" + std::string(80, 'N') + ":f.hex:1 CARDTYPE=END:x";
  ASSERT_TRUE(LoadCardTables(info));
  EXPECT_EQ(g_nAllCard, 100);
  EXPECT_STREQ(g_szCardType[99], "T99");
  EXPECT_EQ(g_nAllCardType, 1);
  EXPECT_EQ(std::strlen(g_szCardName[0]), 49u);

  // The copies into caller tables stop at their 50-byte entries.
  std::vector<char> table(100 * 50 + 1, '#');
  EXPECT_EQ(gen_GetAllCardType(table.data()), 100);
  EXPECT_STREQ(&table[50 * 42], "T42");
  // The table is one byte longer than 100 entries of 50; this last byte must keep its '#'.
  EXPECT_EQ(table[100 * 50], '#');
  g_nAllCard = 100000;                   // a host scribbling on the count cannot overrun
  std::memset(g_szCardAB[99], 'Z', 50);  // nor on an entry's terminator
  EXPECT_EQ(gen_GetAllCardAB(table.data()), 100);
  EXPECT_EQ(table[100 * 50], '#');
  // The source entry now holds 50 Zs and no terminator, so the copy has to stop at 49 and end the
  // string itself.
  EXPECT_EQ(std::string(&table[99 * 50]), std::string(49, 'Z'));
}

// One lookup and its result: command is the block's CMDTOMSR value and sub its FUNC_INDEX value.
// Both are ignored when found is false.
struct BlockCase {
  const char* card;
  int32_t id;
  bool found;
  uint8_t command;
  uint8_t sub;
};

TEST(FunctionTemplateTest, FindsBlocksOnlyInTheCardsSection) {
  // ID 258 is 0x102, whose low 8 bits are 2, so it finds the same block as ID 2.
  const BlockCase cases[] = {
      {"AT24C02", 2, true, 0x50, 0x01}, {"AT24C02", 258, true, 0x50, 0x01},  // low 8 bits compare
      {"AT24C02", 4, true, 0x51, 0x04}, {"SLE4442", 4, true, 0x59, 0x09},    // same ID, other section
      {"SLE4442", 2, false, 0, 0},                                           // the ID lives in another section only
      {"SLE4442", 7, false, 0, 0},                                           // no CMDTOMSR before the section ends
      {"AT24C0", 2, false, 0, 0},                                            // section names compare exactly
      {"MISSING", 2, false, 0, 0},      {"AFTER", 8, true, 0x58, 0x08},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.card << " " << c.id);
    std::optional<FunctionTemplate> block = FunctionTemplate::FindFunctionBlock(kSmallInfo, c.card, c.id);
    // Must be an ASSERT, since the lines below dereference the block.
    ASSERT_EQ(block.has_value(), c.found);
    if (!c.found) continue;
    EXPECT_EQ(block->command(), c.command);
    EXPECT_EQ(block->sub(), c.sub);
  }
}

TEST(FunctionTemplateTest, ReadsCountParametersAndTimeout) {
  std::optional<FunctionTemplate> block = FunctionTemplate::FindFunctionBlock(kSmallInfo, "AT24C02", 2);
  ASSERT_TRUE(block);
  // Starts at a value the text cannot give, so a count that was never written shows up.
  int32_t count = -1;
  ASSERT_TRUE(block->ReadSendCount(&count));
  EXPECT_EQ(count, 2);
  TemplateParameter parameter;
  ASSERT_TRUE(block->ReadParameter(&parameter));
  EXPECT_EQ(parameter.name, ParameterName::kAddress);
  // The width is the number at the end of the word, not the size of the type: ADDRESS:BYTE:=2
  // gives 2.
  EXPECT_EQ(parameter.width, 2);
  // The block remembers its position, so the same call now returns the second parameter. The reads
  // follow the order of the text: count, parameters, timeout.
  ASSERT_TRUE(block->ReadParameter(&parameter));
  EXPECT_EQ(parameter.name, ParameterName::kReplyLength);
  EXPECT_EQ(block->ReadTimeout(), 2000);

  // A block without TIMEOUT inside its section gets 0.
  block = FunctionTemplate::FindFunctionBlock(kSmallInfo, "AT24C02", 5);
  ASSERT_TRUE(block);
  ASSERT_TRUE(block->ReadSendCount(&count));
  ASSERT_TRUE(block->ReadParameter(&parameter));
  // The next TIMEOUT in the text is the 1 in SLE4442; getting 0 shows that the search stopped at
  // END.
  EXPECT_EQ(block->ReadTimeout(), 0);
}

// The width is accepted after ":=", ":" or "=", and an empty one reads as 0. An unknown name is
// still a valid parameter and becomes kOther. Widths of 101 and -1, a word without a colon and a
// word without the $ mark are refused.
TEST(FunctionTemplateTest, ParameterWords) {
  struct Case {
    const char* info_block;
    bool ok;
    ParameterName name;
    int32_t width;
  } cases[] = {
      {"$01COMMAND:BYTE:=3", true, ParameterName::kCommand, 3},
      {"$02SENDBUFF_LEN:WORD:2", true, ParameterName::kSendLength, 2},
      {"$03ADDRESS:BYTE=1", true, ParameterName::kAddress, 1},
      {"$04SENDBUFF:BYTE:", true, ParameterName::kSendBuffer, 0},
      {"$05OTHER:X:=1", true, ParameterName::kOther, 1},
      {"$06ADDRESS:BYTE:=101", false, ParameterName::kOther, 0},
      {"$07ADDRESS:BYTE:=-1", false, ParameterName::kOther, 0},
      {"$08ADDRESS", false, ParameterName::kOther, 0},
      {"TIMEOUT=5", false, ParameterName::kOther, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info_block);
    // Everything around the tested word is well formed, so a failure can come only from that word.
    const std::string info = std::string("[C] ID=1 FUNC_INDEX=0x01 CMDTOMSR=0x02 SEND(1) ") + c.info_block + " END";
    std::optional<FunctionTemplate> block = FunctionTemplate::FindFunctionBlock(info, "C", 1);
    ASSERT_TRUE(block);
    int32_t count = 0;
    ASSERT_TRUE(block->ReadSendCount(&count));
    TemplateParameter parameter;
    ASSERT_EQ(block->ReadParameter(&parameter), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parameter.name, c.name);
    EXPECT_EQ(parameter.width, c.width);
  }
}

// Uses the fixture for its datfiles setting and clean globals; none of these tests calls Open, so
// no reader is attached.
class InfoFileTest : public ostrel_test::SimulatedReaderTest {};

TEST_F(InfoFileTest, OpensTheInstallationsInfoFileAndLoadsTheTables) {
  EXPECT_EQ(gen_FileOpen(), 0);
  EXPECT_EQ(gen_GetCardTypeNum(), 5);
  EXPECT_EQ(gen_GetCardNameNum(), 22);
  EXPECT_EQ(gen_FileOpen(), 0);
  // A second open replaces the tables; appending would give 44.
  EXPECT_EQ(gen_GetCardNameNum(), 22);
  std::vector<char> names(100 * 50, '#');
  gen_GetAllCardName(names.data());
  EXPECT_STREQ(&names[0], "CPUCARD");
  EXPECT_STREQ(&names[50 * 2], "AT24C02");
  EXPECT_STREQ(&names[50 * 21], "SLE4442");
  // Entries 0 to 21 are filled and the first byte after them stays untouched, so the copy follows
  // the count and not the table size.
  EXPECT_EQ(names[50 * 22], '#');
  std::vector<char> abbreviations(100 * 50, '#');
  gen_GetAllCardAB(abbreviations.data());
  EXPECT_STREQ(&abbreviations[50], "24C");
  gen_FileClose();
  EXPECT_FALSE(Context().info.IsOpen());
}

TEST_F(InfoFileTest, MissingInfoFileFailsTheOpen) {
  korvan::testing::TempDir empty("ostrel-empty-datfiles");
  // Replaces the path SetUp has set; it has to come after SetUp, which would overwrite it.
  env_.Set("OSTREL_DATFILES", empty.path());
  EXPECT_EQ(gen_FileOpen(), 1);
}

TEST_F(InfoFileTest, CurrentCardNameIsBounded) {
  // The result counts the terminator: 7 characters give 8, and the 70-character name below, cut to
  // 50, gives 51.
  EXPECT_EQ(gen_SetCurCardName("AT24C02"), 8);
  char name[51] = {};
  EXPECT_EQ(gen_GetCurCardName(name), 8);
  EXPECT_STREQ(name, "AT24C02");
  g_Init = 1;
  const std::string long_name(70, 'L');
  EXPECT_EQ(gen_SetCurCardName(long_name.c_str()), 51);
  EXPECT_EQ(g_Init, 1);  // setting the name directly does not touch g_Init
  std::vector<char> out(60, '#');
  EXPECT_EQ(gen_GetCurCardName(out.data()), 51);
  EXPECT_EQ(std::string(out.data()), std::string(50, 'L'));
  // Bytes 0 to 50 hold the name and its terminator; byte 51 is the first that must not be written.
  EXPECT_EQ(out[51], '#');
}

TEST_F(InfoFileTest, LongCardNameIsCutBetweenCharacters) {
  const std::string hanzi = "\xB0\xA1";  // one double-byte GBK character
  struct Case {
    std::string name;
    std::string stored;
  } cases[] = {
      {std::string(48, 'A') + hanzi + "B", std::string(48, 'A') + hanzi},  // ends exactly at 50 bytes
      {std::string(49, 'A') + hanzi, std::string(49, 'A')},                // would straddle byte 50
      {std::string(49, 'A') + hanzi + hanzi, std::string(49, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size());
    // The result follows the stored length: when the character at byte 50 is dropped whole, 49
    // bytes remain and 50 is returned.
    EXPECT_EQ(gen_SetCurCardName(c.name.c_str()), static_cast<int32_t>(c.stored.size() + 1));
    EXPECT_EQ(std::string(g_szCurCardName), c.stored);
  }
}

}  // namespace
}  // namespace ostrel
