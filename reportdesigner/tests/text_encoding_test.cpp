/*
 * Checks how the encoding of a report file is found and applied. Detect looks at the first bytes,
 * where a byte order mark outranks the XML declaration and UTF-8 is the default, and the
 * TextEncoding it returns then decodes the whole file and encodes it back. Bytes or characters the
 * encoding lacks must give no result instead of a substitute.
 */
#include "reportdesigner/core/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorlan {
namespace {

// The size comes from the view, so zero bytes inside UTF-16 data are kept.
QByteArray Bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

struct DetectCase {
  std::string_view bytes;
  const char* name;  // nullptr: rejected
};

TEST(ReportTextEncodingTest, DetectsTheFormOfAFile) {
  // A declared GBK is reported in lower case, and gb2312 keeps its own name. The last case is
  // refused because a declaration that reads as single bytes cannot be in UTF-16.
  const DetectCase cases[] = {
      {"<TfrxReport/>", "UTF-8"},
      {"<?xml version=\"1.0\"?><TfrxReport/>", "UTF-8"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><TfrxReport/>", "UTF-8"},
      {"<?xml version='1.0' encoding='GBK'?><TfrxReport/>", "gbk"},
      {"<?xml version=\"1.0\" encoding = \"gb2312\" standalone=\"no\"?>", "gb2312"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"gbk\"?>", "UTF-8"},  // the mark wins
      {std::string_view("\xFF\xFE<\0/\0>\0", 8), "UTF-16LE"},
      {std::string_view("\xFE\xFF\0<\0/\0>", 8), "UTF-16BE"},
      {"<?xml version=\"1.0\" encoding=\"no-such-code\"?>", nullptr},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", nullptr},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    QString error;
    std::optional<TextEncoding> encoding = TextEncoding::Detect(Bytes(c.bytes), &error);
    if (c.name == nullptr) {
      EXPECT_FALSE(encoding.has_value());
      EXPECT_FALSE(error.isEmpty());
    } else {
      ASSERT_TRUE(encoding.has_value()) << error.toStdString();
      EXPECT_EQ(encoding->Name().toStdString(), c.name);
    }
  }
}

struct RoundTripCase {
  std::string_view bytes;
  const char16_t* text;
};

TEST(ReportTextEncodingTest, DecodesAndEncodesBackTheSameBytes) {
  // The expected text leaves out the mark, yet Encode must write it again, so the encoding has to
  // remember it. Some literals are split because a following a or b would be read as part of the
  // hex escape.
  const RoundTripCase cases[] = {
      {"a\xE4\xB8\xAD"
       "b",
       u"a中b"},
      {"\xEF\xBB\xBF"
       "a\xE4\xB8\xAD",
       u"a中"},
      {std::string_view("\xFF\xFE"
                        "a\0-N",
                        6),
       u"a中"},
      {std::string_view("\xFE\xFF\0aN-", 6), u"a中"},
      {"<?xml version=\"1.0\" encoding=\"gbk\"?>\xD6\xD0\xCE\xC4", u"<?xml version=\"1.0\" encoding=\"gbk\"?>中文"},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    QString error;
    std::optional<TextEncoding> encoding = TextEncoding::Detect(Bytes(c.bytes), &error);
    ASSERT_TRUE(encoding.has_value()) << error.toStdString();
    std::optional<QString> text = encoding->Decode(Bytes(c.bytes));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString::fromUtf16(c.text));
    std::optional<QByteArray> bytes = encoding->Encode(*text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, Bytes(c.bytes));
  }
}

TEST(ReportTextEncodingTest, RejectsBytesAndCharactersTheEncodingLacks) {
  QString error;
  const TextEncoding utf8 = TextEncoding::Utf8();
  // C3 opens a two-byte character, and the bracket after it is not a valid second byte.
  EXPECT_FALSE(utf8.Decode(Bytes("ab\xC3(")).has_value());
  EXPECT_FALSE(utf8.Decode(Bytes("\xC0\xAF")).has_value());  // overlong '/'
  EXPECT_TRUE(utf8.CanEncode(0x1F600));

  const QByteArray head = Bytes("<?xml version=\"1.0\" encoding=\"gbk\"?>");
  std::optional<TextEncoding> gbk = TextEncoding::Detect(head, &error);
  ASSERT_TRUE(gbk.has_value());
  EXPECT_FALSE(gbk->Decode(head + Bytes("\xD6")).has_value());  // cut in a character
  EXPECT_TRUE(gbk->CanEncode(U'中'));
  // A caller can ask this first and write a reference instead, since Encode refuses the whole text
  // for one character it lacks.
  EXPECT_FALSE(gbk->CanEncode(0x1F600));
  EXPECT_FALSE(gbk->Encode(QStringLiteral("x\U0001F600")).has_value());
}

}  // namespace
}  // namespace quorlan
