/*
 * Table-driven tests for the two halves of attribute text handling: finding the values inside a
 * start tag, and escaping a new value so that it can be written between quotes. Each table row is
 * one case, and SCOPED_TRACE names the row that failed.
 */
#include "reportdesigner/core/attribute_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorlan {
namespace {

struct ScanCase {
  const char* tag;
  // When false, only the return value is checked; the name and the lists of that row are not
  // compared.
  bool ok;
  const char* name;
  std::vector<std::string> names;
  std::vector<std::string> values;
};

TEST(ScanStartTagTest, FindsEveryAttributeValue) {
  const ScanCase cases[] = {
      {"<A>", true, "A", {}, {}},
      {"<A/>", true, "A", {}, {}},
      {"<A  />", true, "A", {}, {}},
      {"<A b=\"1\" c='2'>", true, "A", {"b", "c"}, {"1", "2"}},
      {"<A\r\n b = \"x>y\"\tc='say \"hi\"'/>", true, "A", {"b", "c"}, {"x>y", "say \"hi\""}},
      {"<p:A xmlns:p=\"urn:x\" p:b=\"\"/>", true, "p:A", {"xmlns:p", "p:b"}, {"urn:x", ""}},
      {"<A b=\"1\"", false, "A", {}, {}},
      {"<A b>", false, "A", {}, {}},
      {"<A b=1>", false, "A", {}, {}},
      {"<A b=\"1>", false, "A", {}, {}},
      {"<>", false, "", {}, {}},
      {"<A / >", false, "A", {}, {}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.tag);
    const QString tag = QString::fromUtf8(c.tag);
    QString name;
    std::vector<AttributeSpan> spans;
    ASSERT_EQ(ScanStartTag(tag, &name, &spans), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(name.toStdString(), c.name);
    // Fatal on a mismatch, because the loop below indexes the expected lists by span.
    ASSERT_EQ(spans.size(), c.names.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].name.toStdString(), c.names[i]);
      // value_start is the first character of the value and value_end the one after its last. In
      // <A b="1" c='2'> the value of b spans 6 to 7, with its quotes at 5 and 7.
      EXPECT_EQ(tag.mid(spans[i].value_start, spans[i].value_end - spans[i].value_start).toStdString(), c.values[i]);
      EXPECT_EQ(tag[spans[i].value_start - 1], spans[i].quote);
      EXPECT_EQ(tag[spans[i].value_end], spans[i].quote);
    }
  }
}

struct EscapeCase {
  const char16_t* value;
  char16_t quote;
  const char16_t* expected;  // nullptr: rejected
};

TEST(EscapeAttributeValueTest, WritesTextThatReadsBackAsTheValue) {
  // Pretend the file's encoding lacks U+20AC only.
  auto can_encode = [](char32_t c) { return c != 0x20AC; };
  // Only the quote character in use is escaped. Tab, CR and LF become character references, since
  // an XML reader would turn them into spaces if they stood literally in an attribute. U+20AC
  // can't be encoded here and becomes its decimal reference, 8364.
  const EscapeCase cases[] = {
      {u"plain 宾客", u'"', u"plain 宾客"},
      {u"a&b<c>d", u'"', u"a&amp;b&lt;c&gt;d"},
      {u"say \"hi\" 'x'", u'"', u"say &quot;hi&quot; 'x'"},
      {u"say \"hi\" 'x'", u'\'', u"say \"hi\" &#39;x&#39;"},
      {u"l1\r\nl2\tend", u'"', u"l1&#13;&#10;l2&#9;end"},
      {u"price 5\u20AC", u'"', u"price 5&#8364;"},
      {u"smile \U0001F600", u'"', u"smile \U0001F600"},
      {u"", u'"', u""},
      {u"bell\u0007", u'"', nullptr},
  };
  for (const EscapeCase& c : cases) {
    const QString value = QString::fromUtf16(c.value);
    SCOPED_TRACE(value.toStdString());
    std::optional<QString> escaped = EscapeAttributeValue(value, QChar(c.quote), can_encode);
    if (c.expected == nullptr) {
      EXPECT_FALSE(escaped.has_value());
    } else {
      ASSERT_TRUE(escaped.has_value());
      EXPECT_EQ(escaped->toStdString(), QString::fromUtf16(c.expected).toStdString());
    }
  }
}

// Values a table of char16_t strings cannot hold.
TEST(EscapeAttributeValueTest, RejectsNulNoncharactersAndLoneSurrogates) {
  // Accepts every character, so a rejection has to come from the value itself and not from the
  // encoding.
  auto any = [](char32_t) { return true; };
  for (const QString& value : {QStringLiteral("nul") + QChar(0) + u'x', QString(QChar(0xFFFE)), QString(QChar(0xD800)),
                               QString(QChar(0xDC00)) + u'a', QStringLiteral("a") + QChar(0xD83D)}) {
    EXPECT_FALSE(EscapeAttributeValue(value, u'"', any).has_value());
  }
}

}  // namespace
}  // namespace quorlan
