/*
 * Checks that a report can be read, edited one property at a time and written back with the rest
 * of its text kept. Encode turns the sample text into one of four byte forms, Load parses it, and
 * the tests compare ToBytes with the input or with the same text changed by plain replacement.
 * AllValues adds a second view, the values read again from the written bytes. Elements and
 * attributes are addressed by index in file order, so the numbers used here depend on the sample
 * report. The ReportFileTest cases work through files in a temporary folder.
 */
#include "reportdesigner/core/report_document.h"

#include "common/text/gbk.h"
#include "reportdesigner/core/report_file_writer.h"
#include "reportdesigner/tests/report_fixture.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace quorlan {
namespace {

using testing::ReadFile;
using testing::SampleReportText;
using testing::WriteFile;

// The byte forms a report file comes in, each made by an encoder that is not
// the one under test.
enum class Form { kUtf8, kUtf8Bom, kGbk, kUtf16LeBom };

struct FormCase {
  Form form;
  const char* declared;
  const char* label;
};

// Both UTF-8 forms carry the same declaration, so a writer that dropped or added the mark would
// fail the byte comparison. The UTF-16 form declares plain utf-16 and leaves the byte order to its
// mark.
const FormCase kForms[] = {
    {Form::kUtf8, "utf-8", "utf-8"},
    {Form::kUtf8Bom, "utf-8", "utf-8 with mark"},
    {Form::kGbk, "gbk", "gbk"},
    {Form::kUtf16LeBom, "utf-16", "utf-16le with mark"},
};

// An empty result means the text could not be turned into GBK. The write-back test asserts against
// it, so that such a failure is not taken for one of the document.
QByteArray Encode(Form form, const QString& text) {
  switch (form) {
    case Form::kUtf8: return text.toUtf8();
    case Form::kUtf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Form::kGbk: {
      std::optional<std::string> gbk = korvan::text::Utf8ToGbk(text.toStdString());
      return gbk ? QByteArray::fromStdString(*gbk) : QByteArray();
    }
    case Form::kUtf16LeBom: {
      QStringEncoder encoder(QStringConverter::Utf16LE);
      // The encoder writes no mark by default, so FF FE is put in front by hand.
      return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
    }
  }
  return {};
}

// A function that returns a value cannot use ASSERT, so a failed parse is recorded with EXPECT and
// an empty report takes its place. The calling test goes on and may then report further failures,
// such as 1 element where 8 are expected.
ReportDocument Load(const QByteArray& bytes) {
  QString error;
  std::optional<ReportDocument> document = ReportDocument::FromBytes(bytes, &error);
  EXPECT_TRUE(document.has_value()) << error.toStdString();
  return document ? std::move(*document) : ReportDocument::Empty();
}

// Index of the first element whose Name property is `name`, or -1.
int FindNamed(const ReportDocument& document, const QString& name) {
  for (int i = 0; i < document.ElementCount(); ++i) {
    const ReportElement& element = document.Element(i);
    const int a = element.FindAttribute(QStringLiteral("Name"));
    if (a >= 0 && element.attributes[static_cast<size_t>(a)].value == name) return i;
  }
  return -1;
}

// Every element by position, every attribute by element and name.
std::map<std::pair<int, QString>, QString> AllValues(const ReportDocument& document) {
  // The position is part of the key because elements share property names: Memo1 has {4, Name} and
  // Memo2 has {7, Name}. Within one element a name cannot repeat, since such a file is rejected,
  // so no entry overwrites another.
  std::map<std::pair<int, QString>, QString> values;
  for (int i = 0; i < document.ElementCount(); ++i) {
    for (const ReportAttribute& a : document.Element(i).attributes) values[{i, a.name}] = a.value;
  }
  return values;
}

TEST(ReportDocumentTest, ReadsTheElementTreeWithItsProperties) {
  const ReportDocument document = Load(SampleReportText().toUtf8());
  // In file order: TfrxReport 0, TfrxDataPage 1, TfrxReportPage 2, TfrxReportTitle 3, Memo1 4,
  // Extension 5, TfrxMasterData 6, Memo2 7. Comments, CDATA, free text and processing instructions
  // are not counted.
  ASSERT_EQ(document.ElementCount(), 8);
  const ReportElement& root = document.Element(0);
  EXPECT_EQ(root.tag, QStringLiteral("TfrxReport"));
  EXPECT_EQ(root.parent, -1);
  EXPECT_EQ(root.children, (std::vector<int>{1, 2}));
  // The script is only text: references resolved, nothing run.
  EXPECT_EQ(root.attributes[static_cast<size_t>(root.FindAttribute(QStringLiteral("ScriptText.Text")))].value,
            QStringLiteral("begin\r\n  DeleteFile('x');\r\nend."));
  EXPECT_EQ(root.attributes.back().name, QStringLiteral("Unknown.Prop"));
  EXPECT_EQ(root.attributes.back().value, QStringLiteral("a & b"));

  const int memo = FindNamed(document, QStringLiteral("Memo1"));
  ASSERT_GE(memo, 0);
  EXPECT_EQ(document.Element(memo).tag, QStringLiteral("TfrxMemoView"));
  EXPECT_EQ(document.Element(document.Element(memo).parent).tag, QStringLiteral("TfrxReportTitle"));
  // Memo1 is written as Name, Left, Text, Font.Name, so index 2 is Text.
  EXPECT_EQ(document.Element(memo).attributes[2].value, QStringLiteral("宾客登记表"));
  EXPECT_EQ(document.Element(memo + 1).tag, QStringLiteral("Extension"));
  // Index 2 is Memo.Frame, which the file writes with &#9;. XML turns a raw tab in an attribute
  // into a space, but a character reference stays a tab.
  EXPECT_EQ(document.Element(FindNamed(document, QStringLiteral("Memo2"))).attributes[2].value,
            QStringLiteral("\ttab"));
  EXPECT_TRUE(document.FileName().isEmpty());
  EXPECT_FALSE(document.IsModified());
}

TEST(ReportDocumentTest, WritesBackEveryFormByteForByte) {
  for (const FormCase& form : kForms) {
    SCOPED_TRACE(form.label);
    const QByteArray bytes = Encode(form.form, SampleReportText(QString::fromLatin1(form.declared)));
    ASSERT_FALSE(bytes.isEmpty());
    const ReportDocument document = Load(bytes);
    EXPECT_EQ(document.ElementCount(), 8);
    // Nothing was edited, so even what the tree of values does not show must come back: the spaces
    // in PaperHeight = '297' >, the choice of quotes, the CDATA section and the CRLF line ends.
    EXPECT_EQ(document.ToBytes(), bytes);
  }
}

// One edited property changes that value's text and nothing else, in every
// form the file comes in.
TEST(ReportDocumentTest, AnEditChangesOnlyThatValue) {
  const QString old_text = QStringLiteral("Text=\"宾客登记表\"");
  const QString new_value = QStringLiteral("住客 \"A&B\" <1>\r\n第二行");
  // CR and LF are written as references because an XML reader turns raw line breaks in an
  // attribute into spaces, and the value would not read back the same.
  const QString new_text = QStringLiteral("Text=\"住客 &quot;A&amp;B&quot; &lt;1&gt;&#13;&#10;第二行\"");
  for (const FormCase& form : kForms) {
    SCOPED_TRACE(form.label);
    const QString original = SampleReportText(QString::fromLatin1(form.declared));
    ReportDocument document = Load(Encode(form.form, original));
    const std::map<std::pair<int, QString>, QString> before = AllValues(document);

    const int memo = FindNamed(document, QStringLiteral("Memo1"));
    QString error;
    ASSERT_TRUE(document.SetAttributeValue(memo, 2, new_value, &error)) << error.toStdString();
    EXPECT_TRUE(document.IsModified());

    QString expected = original;
    // The count of 1 makes sure the replacement below touches a single place, so the expected
    // bytes differ from the original in that value alone.
    ASSERT_EQ(expected.count(old_text), 1);
    expected.replace(old_text, new_text);
    EXPECT_EQ(document.ToBytes(), Encode(form.form, expected));

    std::map<std::pair<int, QString>, QString> after = AllValues(Load(document.ToBytes().value()));
    const std::pair<int, QString> edited{memo, QStringLiteral("Text")};
    EXPECT_EQ(after[edited], new_value);
    // With the edited value put back, the maps must match entry for entry: no other value changed,
    // and no element or attribute was added or lost.
    after[edited] = before.at(edited);
    EXPECT_EQ(after, before);
  }
}

TEST(ReportDocumentTest, EditsInAnyOrderKeepLaterValuesInPlace) {
  ReportDocument document = Load(SampleReportText().toUtf8());
  const int page = FindNamed(document, QStringLiteral("Page1"));
  const int memo2 = FindNamed(document, QStringLiteral("Memo2"));
  struct Edit {
    int element;
    int attribute;
    QString value;
  };
  // An edit that changes the length of the text moves everything behind it. Version grows from 3
  // to 24 characters, so later values move by 21, and the PaperHeight edit must still land between
  // its own quotes. The last edit moves them back.
  const Edit edits[] = {
      {memo2, 1, QStringLiteral("[房号] & [床位]")},       // late in the file
      {0, 0, QStringLiteral("2026.1 long version text")},  // early, grows
      {page, 2, QStringLiteral("2")},                      // single-quoted, shrinks
      {page, 1, QStringLiteral("it's")},                   // beside the one just edited
      {memo2, 1, QStringLiteral("")},
      {0, 0, QStringLiteral("4.9")},
  };
  std::map<std::pair<int, QString>, QString> expected = AllValues(document);
  for (const Edit& edit : edits) {
    QString error;
    ASSERT_TRUE(document.SetAttributeValue(edit.element, edit.attribute, edit.value, &error));
    expected[{edit.element, document.Element(edit.element).attributes[static_cast<size_t>(edit.attribute)].name}] =
        edit.value;
    EXPECT_EQ(AllValues(Load(document.ToBytes().value())), expected);
  }
  // The file's own quotes and spacing around the value stay. The apostrophe in the next value
  // needs no escape, because PaperWidth is in double quotes.
  EXPECT_TRUE(document.ToBytes()->contains("PaperHeight = '2' >"));
  EXPECT_TRUE(document.ToBytes()->contains("PaperWidth=\"it's\""));
}

TEST(ReportDocumentTest, CharactersTheFileCannotHoldBecomeReferences) {
  ReportDocument document = Load(Encode(Form::kGbk, SampleReportText(QStringLiteral("gbk"))));
  const int memo = FindNamed(document, QStringLiteral("Memo1"));
  QString error;
  ASSERT_TRUE(document.SetAttributeValue(memo, 2, QStringLiteral("房 \U0001F600"), &error));
  // GBK holds 房 as B7 BF but has no code for U+1F600, so that one is written as its decimal
  // number, 128512. Reading the file again must give back the same value.
  EXPECT_TRUE(document.ToBytes()->contains(QByteArray("Text=\"\xB7\xBF &#128512;\"")));
  EXPECT_EQ(Load(document.ToBytes().value()).Element(memo).attributes[2].value, QStringLiteral("房 \U0001F600"));
}

TEST(ReportDocumentTest, RefusedEditsLeaveTheDocumentAsItWas) {
  const QByteArray bytes = SampleReportText().toUtf8();
  ReportDocument document = Load(bytes);
  QString error;
  // U+0001 is refused because XML 1.0 cannot hold it, not even as a reference. The next three
  // calls are out of range: the sample has 8 elements, and element 1 has 3 attributes.
  EXPECT_FALSE(document.SetAttributeValue(1, 0, QStringLiteral("bad\x01"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(document.SetAttributeValue(99, 0, QStringLiteral("x"), &error));
  EXPECT_FALSE(document.SetAttributeValue(1, 9, QStringLiteral("x"), &error));
  EXPECT_FALSE(document.SetAttributeValue(-1, 0, QStringLiteral("x"), &error));
  // Setting the value that is already there succeeds but does not count as a change.
  EXPECT_TRUE(document.SetAttributeValue(1, 0, QStringLiteral("Data"), &error));  // same value
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.ToBytes(), bytes);
}

TEST(ReportDocumentTest, RejectsWhatIsNotAReport) {
  // The binary case gives its length, 16, because its zero bytes would otherwise end the array
  // early. In the expansion case each entity repeats the one before it ten times: a is 10
  // characters, b 100, c 1,000 and d 10,000, all from a file of a few hundred bytes.
  const struct {
    QByteArray bytes;
    const char* label;
  } cases[] = {
      {QByteArray(), "empty file"},
      {QByteArray("just some text"), "plain text"},
      {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary"},
      {QByteArray("<TfrxReport><TfrxReportPage>"), "cut short"},
      {QByteArray("<TfrxReport></TfrxReportPage>"), "mismatched end tag"},
      {QByteArray("<TfrxReport a=\"1\" a=\"2\"/>"), "repeated attribute"},
      {QByteArray("<Report/>"), "other root"},
      {QByteArray("<TfrxReport/><TfrxReport/>"), "two roots"},
      {QByteArray("<TfrxReport Name=\"\xC3(\"/>"), "bad utf-8"},
      {QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?><TfrxReport/>"), "unknown encoding"},
      {QByteArray("<TfrxReport>&ext;</TfrxReport>"), "undeclared entity"},
      {QByteArray("<!DOCTYPE TfrxReport [<!ENTITY a \"0123456789\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                  "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                  "<TfrxReport Name=\"&d;\"/>"),
       "entity expansion bomb"},
      {QByteArray("<!DOCTYPE TfrxReport [<!ENTITY e \"<TfrxMemoView Name='M'/>\">]><TfrxReport>&e;</TfrxReport>"),
       "markup from an entity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QString error;
    EXPECT_FALSE(ReportDocument::FromBytes(c.bytes, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
  }
}

// Offsets count UTF-16 units, so characters outside the BMP before an edited
// value must not move it.
TEST(ReportDocumentTest, CharactersBeyondTheBmpDoNotShiftEdits) {
  // Four such characters stand before Width, each 2 UTF-16 units, 1 code point and 4 UTF-8 bytes.
  // Counting code points would put the edit 4 places too early, counting bytes 8 too late.
  const QString text = QStringLiteral(
      "<TfrxReport Note=\"\U0001F600\U00020000\"><!-- \U0001F601 -->\n"
      "<TfrxReportPage Name=\"\U0001F602\" Width='1'/></TfrxReport>");
  ReportDocument document = Load(text.toUtf8());
  QString error;
  ASSERT_TRUE(document.SetAttributeValue(1, 1, QStringLiteral("2"), &error));
  // This shortens the text before the Width already edited from 4 units to 2, and the new Width
  // must survive the move.
  ASSERT_TRUE(document.SetAttributeValue(0, 0, QStringLiteral("\U0001F603"), &error));
  EXPECT_EQ(document.ToBytes(), QString(text)
                                    .replace(QStringLiteral("Width='1'"), QStringLiteral("Width='2'"))
                                    .replace(QStringLiteral("\U0001F600\U00020000"), QStringLiteral("\U0001F603"))
                                    .toUtf8());
}

TEST(ReportDocumentTest, KeepsAttributesADtdOnlyDefaults) {
  const QByteArray bytes(
      "<!DOCTYPE TfrxReport [<!ATTLIST TfrxReport Extra CDATA \"d\">]>\n"
      "<TfrxReport xmlns:x=\"urn:x\" x:Own=\"1\"/>\n");
  ReportDocument document = Load(bytes);
  // Extra, xmlns:x and x:Own could all be listed, but two are expected, with x:Own second. The
  // default for Extra stands in the DTD and has no text in the tag that an edit could replace.
  ASSERT_EQ(document.Element(0).attributes.size(), 2u);
  EXPECT_EQ(document.Element(0).attributes[1].name, QStringLiteral("x:Own"));
  QString error;
  ASSERT_TRUE(document.SetAttributeValue(0, 1, QStringLiteral("2"), &error));
  EXPECT_EQ(document.ToBytes(), QByteArray(bytes).replace("x:Own=\"1\"", "x:Own=\"2\""));
}

TEST(ReportDocumentTest, EmptyReportHasOnlyItsRootAndNoName) {
  const ReportDocument empty = ReportDocument::Empty();
  ASSERT_EQ(empty.ElementCount(), 1);
  EXPECT_EQ(empty.Element(0).tag, QStringLiteral("TfrxReport"));
  EXPECT_TRUE(empty.FileName().isEmpty());
  EXPECT_FALSE(empty.IsModified());
  EXPECT_EQ(Load(empty.ToBytes().value()).ElementCount(), 1);
}

// Each test gets a folder of its own, since gtest builds a new fixture for every test and
// QTemporaryDir removes the folder with it.
class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QTemporaryDir dir_;
};

TEST_F(ReportFileTest, ReadsAFileAndRemembersItsName) {
  const QString path = WriteFile(dir_, QStringLiteral("客房.fr3"), SampleReportText().toUtf8());
  QString error;
  std::optional<ReportDocument> document = ReportDocument::FromFile(path, &error);
  ASSERT_TRUE(document.has_value()) << error.toStdString();
  EXPECT_EQ(document->FileName(), path);
  EXPECT_EQ(document->ElementCount(), 8);
}

TEST_F(ReportFileTest, FilesThatCannotBeReadAreErrors) {
  const QString garbage = WriteFile(dir_, QStringLiteral("garbage.fr3"), QByteArray("not a report"));
  // A path under a file cannot be opened, not even by root.
  const QString unreadable = garbage + QStringLiteral("/report.fr3");
  // A missing file is an error at this level; OpenLaunchReport is what turns it into an empty
  // report.
  for (const QString& path : {garbage, dir_.path(), dir_.filePath(QStringLiteral("missing.fr3")), unreadable}) {
    SCOPED_TRACE(path.toStdString());
    QString error;
    EXPECT_FALSE(ReportDocument::FromFile(path, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST_F(ReportFileTest, SaveAsWritesTheReportAndTakesTheNewName) {
  const QString path = WriteFile(dir_, QStringLiteral("a.fr3"), SampleReportText().toUtf8());
  QString error;
  std::optional<ReportDocument> document = ReportDocument::FromFile(path, &error);
  ASSERT_TRUE(document.has_value());
  ASSERT_TRUE(document->SetAttributeValue(0, 0, QStringLiteral("5.0"), &error));

  const QString other = dir_.filePath(QStringLiteral("b.fr3"));
  ASSERT_TRUE(document->SaveAs(other, &error)) << error.toStdString();
  EXPECT_EQ(document->FileName(), other);
  // The edit above had marked the document as modified, so this shows that a successful save
  // clears the mark.
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(ReadFile(other), document->ToBytes());
  EXPECT_EQ(ReadFile(path), SampleReportText().toUtf8());  // the old file untouched
}

TEST_F(ReportFileTest, AFailedSaveChangesNothing) {
  const QString path = WriteFile(dir_, QStringLiteral("a.fr3"), SampleReportText().toUtf8());
  QString error;
  std::optional<ReportDocument> document = ReportDocument::FromFile(path, &error);
  ASSERT_TRUE(document.has_value());
  ASSERT_TRUE(document->SetAttributeValue(0, 0, QStringLiteral("5.0"), &error));
  // One target lies in a folder that does not exist, the other has no name. The document must keep
  // its old name and stay modified, so the edit still counts as unsaved.
  for (const QString& target : {dir_.filePath(QStringLiteral("no/such/folder/b.fr3")), QString()}) {
    // Cleared so that the message of the previous round cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(document->SaveAs(target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(document->FileName(), path);
    EXPECT_TRUE(document->IsModified());
  }
}

TEST_F(ReportFileTest, AReportThatCannotBeEncodedIsNeverWritten) {
  const QString path = WriteFile(dir_, QStringLiteral("a.fr3"), SampleReportText().toUtf8());
  QString error;
  // With no bytes to write, the call must fail before it touches the existing file. The later call
  // on the same path succeeds, which shows that the path itself was not the reason.
  EXPECT_FALSE(WriteReportFile(path, std::nullopt, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadFile(path), SampleReportText().toUtf8());  // no empty report in its place
  EXPECT_TRUE(WriteReportFile(path, QByteArray("<TfrxReport/>"), &error)) << error.toStdString();
  EXPECT_EQ(ReadFile(path), QByteArray("<TfrxReport/>"));
}

}  // namespace
}  // namespace quorlan
