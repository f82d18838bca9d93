// The tool's own texts are kept as UTF-8 and shown through a GBK system:
// each must convert to GBK exactly as the system writes it.
#include <gtest/gtest.h>

#include "common/text/gbk.h"
#include "sqltool/core/batch/batch_engine.h"
#include "sqltool/core/batch/query_runner.h"
#include "sqltool/core/batch/server_messages.h"
#include "sqltool/core/browser/object_texts.h"
#include "sqltool/core/browser/object_tree.h"
#include "sqltool/core/connect/connection_string.h"
#include "sqltool/core/window/close_questions.h"
#include "sqltool/core/window/window_titles.h"

namespace lunvar::testing {
namespace {

// Conversion gives an empty optional for a text that GBK cannot hold, so has_value() is the whole
// check. The functions are called with sample arguments to bring their fixed wording into the
// list.
TEST(FixedTextsTest, EveryTextConvertsToGbk) {
  const std::vector<std::string> texts = {
      kStatusReady,
      kStatusExecuting,
      kStatusCancelling,
      kStatusDoneWithErrors,
      kStatusCancelled,
      kStatusDone,
      kNoMessageText,
      kCancelledText,
      RowsAffectedText(3),
      FormatServerRecord(ServerRecord{"42000", 208, 16, 1, 2, "p", "t"}, RecordKind::kError),
      "耗时: "};
  // The text itself goes into the message, as the loop would not otherwise tell which one failed.
  for (const std::string& text : texts) EXPECT_TRUE(korvan::text::Utf8ToGbk(text).has_value()) << text;
}

TEST(FixedTextsTest, WindowAndBrowserTextsConvertToGbk) {
  std::vector<std::string> texts = {kCancelRunQuestion, kOpenTransactionQuestion, SaveChangesQuestion("无标题1"),
                                    WindowCaption("s", "d", "l", "无标题1"), kBrowserApplicationName};
  // Runs through the direction codes 0 to 5, so the wording chosen for each is converted too.
  for (int direction = 0; direction <= 5; ++direction) texts.push_back(FormatParameter("@p", "int", direction));
  // Group captions depend on the owner, hence one pass for each of the four kinds listed.
  for (GroupOwner owner : {GroupOwner::kDatabase, GroupOwner::kTable, GroupOwner::kView, GroupOwner::kProcedure}) {
    for (const BrowserNode& group : GroupsOf(owner, "d", 1, "o", "n")) texts.push_back(group.text);
  }
  for (const std::string& text : texts) EXPECT_TRUE(korvan::text::Utf8ToGbk(text).has_value()) << text;
  // "有未提交的事务。" ends in the ideographic full stop, "？" is full width.
  auto question = korvan::text::Utf8ToGbk(kOpenTransactionQuestion);
  ASSERT_TRUE(question.has_value());
  // The seven hanzi before the full stop take two bytes each, which puts it at offset 14.
  EXPECT_EQ(question->substr(14, 2), "\xA1\xA3");
  EXPECT_EQ(question->substr(question->size() - 2), "\xA3\xBF");
}

// Four bytes at either end cover a CRLF and one two-byte parenthesis; ASCII parentheses would take
// one byte and fail here.
TEST(FixedTextsTest, RowsAffectedLineUsesFullWidthParentheses) {
  auto gbk = korvan::text::Utf8ToGbk(RowsAffectedText(3));
  ASSERT_TRUE(gbk.has_value());
  EXPECT_EQ(gbk->substr(0, 4), "\r\n\xA3\xA8");
  EXPECT_EQ(gbk->substr(gbk->size() - 4), "\xA3\xA9\r\n");
}

// Six hanzi make twelve bytes and the closing dot is the one-byte ASCII one. Comparing the
// optional with a string also fails if the conversion gave nothing.
TEST(FixedTextsTest, StatusTextsAsGbkBytes) {
  // "批查询已完成." in GBK.
  EXPECT_EQ(korvan::text::Utf8ToGbk(kStatusDone), std::string("\xC5\xFA\xB2\xE9\xD1\xAF\xD2\xD1\xCD\xEA\xB3\xC9."));
}

}  // namespace
}  // namespace lunvar::testing
