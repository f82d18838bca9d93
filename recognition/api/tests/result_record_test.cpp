/*
 * Runs the formatters that turn recognised slots into a fixed-size result record, for ID cards,
 * passports, Taiwan permits and Hong Kong and Macao permits. Slots mostly hold texts that carry
 * their own number, so when the fields read back through testing::Fields differ, the failure shows
 * which slot was taken. Most records start out full of 'x', which makes a field that was not
 * cleared visible. The last test overfills slots to check where texts are cut.
 */
#include "recognition/api/result_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/text/gbk.h"
#include "recognition/api/tests/record_test_support.h"

namespace mirrit {
using shared::kFieldExpiryDate;
using shared::kFieldName;
using shared::kFieldNation;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::kResultRecordSize;

namespace {

using korvan::text::Gbk;
using Fields = std::vector<std::string>;

// Sets all six selection bits, 0 to 5.
constexpr uint32_t kAll = 0x3F;

// Fields in offset order: name, sex, nation, birth, address, issue, expiry,
// number, document, extra 1, extra 2.
TEST(IdCardFormatterTest, SelectionBitsPickSlots) {
  const idcard::IdCardSlots slots = testing::IdSlots();
  // Expiry and extra 1 are filled even with selection 0, so the bits do not gate them. 0x02 brings
  // sex and nation together, 0x11 name and number, 0x2C birth date, address and issue date.
  struct Case {
    uint32_t selection;
    Fields fields;
  } cases[] = {
      {kAll, {"slot1", Gbk("男"), Gbk("汉"), "slot3", "slot7", "slot5", "slot6", "slot8", "", "slot9", ""}},
      {0, {"", "", "", "", "", "", "slot6", "", "", "slot9", ""}},
      {0x02, {"", Gbk("男"), Gbk("汉"), "", "", "", "slot6", "", "", "slot9", ""}},
      {0x11, {"slot1", "", "", "", "", "", "slot6", "slot8", "", "slot9", ""}},
      {0x2C, {"", "", "", "slot3", "slot7", "slot5", "slot6", "", "", "slot9", ""}},
  };
  for (const Case& c : cases) {
    char record[kResultRecordSize];
    std::memset(record, 'x', sizeof record);
    FormatIdCardRecord(c.selection, record, slots);
    EXPECT_EQ(testing::Fields(record), c.fields) << c.selection;
    // Comparing fields stops at their terminators, so stray bytes behind a text would go unseen.
    // Counting nonzero bytes over the whole record catches them: selection 0 must leave exactly
    // 10, from "slot6" and "slot9".
    int nonzero = 0;
    for (char b : record) nonzero += b != 0;
    int text = 0;
    for (const std::string& f : c.fields) text += static_cast<int>(f.size());
    EXPECT_EQ(nonzero, text) << "everything else is zero";
  }
}

TEST(PassportFormatterTest, LayoutFollowsSlotTwelve) {
  // Slot 12 picks the layout only when it is exactly "A" or "S"; "AS" falls into the other one.
  // There the name joins slots 0 and 2, slot 4 is translated from M or F in either case (anything
  // else gives an empty sex), and slot 12 itself is the expiry date.
  struct Case {
    const char* slot12;
    const char* slot4;
    uint32_t selection;
    Fields fields;
  } cases[] = {
      {"2030-01-01",
       "M",
       kAll,
       {"t0t2", Gbk("男"), "", "t5", "t14", "t6", "2030-01-01", "t13", Gbk("中国护照"), "t15", "t16"}},
      {"?", "f", kAll, {"t0t2", Gbk("女"), "", "t5", "t14", "t6", "?", "t13", Gbk("中国护照"), "t15", "t16"}},
      {"?", "X", kAll, {"t0t2", "", "", "t5", "t14", "t6", "?", "t13", Gbk("中国护照"), "t15", "t16"}},
      {"A", "t4", kAll, {"t0t1", "t2", "", "t4", "t3", "", "t8", "t7", "t10", "t14", "t15"}},
      {"S", "t4", kAll, {"t0t1", "t2", "", "t4", "t3", "", "t8", "t7", "t10", "t14", "t15"}},
      {"AS", "M", 0, {"", "", "", "", "", "", "AS", "", Gbk("中国护照"), "t15", "t16"}},
      {"A", "M", 0, {"", "", "", "", "", "", "t8", "", "t10", "t14", "t15"}},
  };
  for (const Case& c : cases) {
    testing::TravelSlots slots;
    // Replaces the "t12" and "t4" that the constructor wrote; the other slots keep their numbered
    // texts.
    slots.Set(12, c.slot12);
    slots.Set(4, c.slot4);
    char record[kResultRecordSize];
    std::memset(record, 'x', sizeof record);
    FormatPassportRecord(c.selection, record, slots.texts());
    EXPECT_EQ(testing::Fields(record), c.fields) << c.slot12 << " " << c.slot4;
  }
}

TEST(PermitFormattersTest, TaiwanAndHkMacao) {
  testing::TravelSlots slots;
  char record[kResultRecordSize];
  std::memset(record, 'x', sizeof record);
  FormatTaiwanPermitRecord(kAll, record, slots.texts());
  EXPECT_EQ(testing::Fields(record),
            (Fields{"t0", "t7", "", "t9", Gbk("中国台湾省") + "t1", "t4", "t10", "t11", "t8", "t14", "t15"}));
  // The record is deliberately not refilled: it still holds the full run, so the blanks prove that
  // unselected fields are wiped and not just skipped.
  FormatTaiwanPermitRecord(0, record, slots.texts());
  EXPECT_EQ(testing::Fields(record), (Fields{"", "", "", "", "", "", "t10", "", "t8", "t14", "t15"}));

  std::memset(record, 'x', sizeof record);
  FormatHkMacaoPermitRecord(kAll, record, slots.texts());
  // This permit has no extras, and the country text fills the address alone, with no slot text
  // behind it.
  EXPECT_EQ(testing::Fields(record), (Fields{"t1", "t3", "", "t4", Gbk("中国"), "t6", "t7", "t5", "t0", "", ""}));
  FormatHkMacaoPermitRecord(0, record, slots.texts());
  EXPECT_EQ(testing::Fields(record), (Fields{"", "", "", "", "", "", "t7", "", "t0", "", ""}));
}

TEST(FormatterBoundsTest, LongSlotsAreCutAtTheirFieldOnACharacterBoundary) {
  testing::TravelSlots travel;
  travel.Set(0, std::string(30, 'a'));
  travel.Set(2, Gbk("长") + std::string(30, 'b'));
  travel.Set(7, "MALEMALEMALEMALE");  // Taiwan sex, longer than its 10-byte field
  travel.Set(12, std::string(255, '9'));
  char record[kResultRecordSize];
  FormatPassportRecord(kAll, record, travel.texts());
  // Slots 0 and 2 are joined before the cut: 30 + 2 + 7 = 39 bytes, which leaves the last byte of
  // the 40-byte field for the terminator.
  EXPECT_EQ(ResultFieldText(record, kFieldName), std::string(30, 'a') + Gbk("长") + std::string(7, 'b'));
  EXPECT_EQ(ResultFieldText(record, kFieldExpiryDate).size(), 49u);
  // A zero just before the number field shows that the 255 nines of slot 12 did not run up to it.
  EXPECT_EQ(record[kFieldNumber.offset - 1], 0);
  FormatTaiwanPermitRecord(kAll, record, travel.texts());
  EXPECT_EQ(ResultFieldText(record, kFieldSex), "MALEMALEM");
  // Taiwan permits leave the nation empty, so a nonzero byte here could only be sex text that ran
  // over.
  EXPECT_EQ(record[kFieldNation.offset], 0);

  // A Chinese character that would straddle the end of the field is left out.
  idcard::IdCardSlots slots = testing::IdSlots();
  // The character needs bytes 39 and 40, but only 39 are available for text. Cutting by bytes
  // alone would leave half a GBK character at the end.
  std::string name = std::string(38, 'n') + Gbk("张");
  korvan::text::CopyGbkField(slots.Slot(1), 256, name);
  FormatIdCardRecord(kAll, record, slots);
  EXPECT_EQ(ResultFieldText(record, kFieldName), std::string(38, 'n'));
  // A slot without a terminator is read only to its end.
  std::memset(slots.Slot(8), '7', 256);
  FormatIdCardRecord(kAll, record, slots);
  EXPECT_EQ(ResultFieldText(record, kFieldNumber), std::string(39, '7'));
}

}  // namespace
}  // namespace mirrit
