/*
 * Checks how a result record becomes a text file: WriteResultTextFile writes the filled fields as
 * lines, and ResultTextPath derives the file name from the image path. The fixture supplies a
 * zeroed record and a temporary folder; tests set fields, write, and compare the raw bytes. The
 * final test runs the formatters instead, to compare their built-in Chinese texts with the GBK
 * form of UTF-8 literals.
 */
#include "recognition/api/result_text_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/api/result_record.h"

namespace mirrit {
using shared::kFieldAddress;
using shared::kFieldBirthDate;
using shared::kFieldDocument;
using shared::kFieldExpiryDate;
using shared::kFieldExtra1;
using shared::kFieldExtra2;
using shared::kFieldIssueDate;
using shared::kFieldName;
using shared::kFieldNation;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::kResultRecordSize;
using shared::ResultField;

namespace {

using korvan::text::Gbk;

class ResultTextFileTest : public ::testing::Test {
 protected:
  // The array has no initialiser, and the tests rely on fields they never set being empty.
  void SetUp() override { std::memset(record_, 0, sizeof record_); }
  std::string Read(const std::string& path) {
    // Binary mode keeps the carriage returns as written on platforms that translate line ends. A
    // file that cannot be opened reads as "", so the tests assert the write's answer first.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  korvan::testing::TempDir folder_{"mirrit-text"};
  // Must stay declared after folder_, since members are initialised in declaration order and this
  // one reads folder_.path().
  const std::filesystem::path dir_ = folder_.path();
  char record_[kResultRecordSize];
};

TEST_F(ResultTextFileTest, FieldsInFileOrderEachEndingWithCrCrLf) {
  SetResultField(record_, kFieldName, Gbk("张三"));
  SetResultField(record_, kFieldSex, Gbk("男"));
  SetResultField(record_, kFieldNation, Gbk("汉"));
  SetResultField(record_, kFieldBirthDate, "1980-01-02");
  SetResultField(record_, kFieldAddress, Gbk("北京市"));
  SetResultField(record_, kFieldIssueDate, "2010-03-04");
  SetResultField(record_, kFieldExpiryDate, "2030-03-04");
  SetResultField(record_, kFieldNumber, "110101198001020011");
  SetResultField(record_, kFieldExtra1, "C");
  const std::string path = (dir_ / "card_result.txt").string();
  ASSERT_EQ(WriteResultTextFile(path, record_), 0);
  // The number comes before the expiry date in the file, the reverse of their order in the record.
  // The unset document and extra 2 give no line at all, not a blank one.
  const std::string expected = Gbk("张三") + "\r\r\n" + Gbk("男") + "\r\r\n" + Gbk("汉") + "\r\r\n" +
                               "1980-01-02\r\r\n" + Gbk("北京市") + "\r\r\n" + "2010-03-04\r\r\n" +
                               "110101198001020011\r\r\n" + "2030-03-04\r\r\n" + "C\r\r\n";
  EXPECT_EQ(Read(path), expected);
}

TEST_F(ResultTextFileTest, EmptyRecordGivesAnEmptyFileAndANameGivesSevenBytes) {
  const std::string path = (dir_ / "x_result.txt").string();
  // Old text in the file shows that a write replaces the content even when there is nothing to
  // write. The temporary stream closes at the end of this statement, before the writer opens the
  // path.
  std::ofstream(path) << "old content";
  ASSERT_EQ(WriteResultTextFile(path, record_), 0);
  EXPECT_EQ(Read(path), "");
  SetResultField(record_, kFieldName, Gbk("李四"));
  ASSERT_EQ(WriteResultTextFile(path, record_), 0);
  // Two characters of 2 bytes plus the 3-byte line end.
  EXPECT_EQ(Read(path).size(), 7u);
  EXPECT_EQ(Read(path), Gbk("李四") + "\r\r\n");
}

TEST_F(ResultTextFileTest, FailuresAnswerOne) {
  // The parent folder does not exist, and the writer is expected to fail and not create it.
  EXPECT_EQ(WriteResultTextFile((dir_ / "missing" / "a_result.txt").string(), record_), 1);
  EXPECT_EQ(WriteResultTextFile("", record_), 1);
  // Every field full: more than the 1024-byte text buffer holds.
  for (ResultField field : {kFieldName, kFieldSex, kFieldNation, kFieldBirthDate, kFieldAddress, kFieldIssueDate,
                            kFieldExpiryDate, kFieldNumber, kFieldDocument, kFieldExtra1, kFieldExtra2}) {
    // One byte less than the width, because the field also holds a terminator.
    SetResultField(record_, field, std::string(field.width - 1, 'z'));
  }
  const std::string path = (dir_ / "full_result.txt").string();
  EXPECT_EQ(WriteResultTextFile(path, record_), 1);
  // A record that is too long must leave no partly written file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ResultTextPathTest, LastFourCharactersReplaced) {
  EXPECT_EQ(ResultTextPath("/img/card.bmp"), "/img/card_result.txt");
  // Four characters are cut without looking for the dot, so ".jpeg" loses "jpeg" and keeps its
  // dot.
  EXPECT_EQ(ResultTextPath("/img/card.jpeg"), "/img/card._result.txt");
  EXPECT_EQ(ResultTextPath("abc"), "");
  EXPECT_EQ(ResultTextPath(nullptr), "");
  // 244 characters remain after the cut and "_result.txt" adds 11, giving 255, the longest path
  // answered. One more character gives the empty string.
  EXPECT_EQ(ResultTextPath((std::string(244, 'a') + ".bmp").c_str()).size(), 255u);
  EXPECT_EQ(ResultTextPath((std::string(245, 'a') + ".bmp").c_str()), "");
}

TEST(RecordTextsTest, FormatterTextsAreTheGbkOfTheirUtf8) {
  // The formatters' built-in texts, checked through a formatter run.
  std::array<uint8_t, kTravelSlotsSize> travel{};
  char record[kResultRecordSize];
  // Copies the letter together with its terminator. Slot 12 stays empty, so the passport layout
  // that reads the sex from slot 4 applies.
  std::memcpy(travel.data() + 4 * kTravelSlotStride, "M", 2);
  FormatPassportRecord(0x3F, record, TravelSlotTexts(travel.data()));
  EXPECT_EQ(ResultFieldText(record, kFieldSex), Gbk("男"));
  EXPECT_EQ(ResultFieldText(record, kFieldDocument), Gbk("中国护照"));
  std::memcpy(travel.data() + 4 * kTravelSlotStride, "F", 2);
  FormatPassportRecord(0x3F, record, TravelSlotTexts(travel.data()));
  EXPECT_EQ(ResultFieldText(record, kFieldSex), Gbk("女"));
  // Bit 0x08 selects the address. Slot 1, which normally follows the province text, is empty, so
  // the built-in text stands alone.
  FormatTaiwanPermitRecord(0x08, record, TravelSlotTexts(travel.data()));
  EXPECT_EQ(ResultFieldText(record, kFieldAddress), Gbk("中国台湾省"));
  FormatHkMacaoPermitRecord(0x08, record, TravelSlotTexts(travel.data()));
  EXPECT_EQ(ResultFieldText(record, kFieldAddress), Gbk("中国"));
}

}  // namespace
}  // namespace mirrit
