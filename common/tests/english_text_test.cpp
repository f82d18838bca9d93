// The finder of English sentences in program sources.
#include "common/testing/english_text.h"

#include <gtest/gtest.h>

namespace korvan::testing {
namespace {

TEST(EnglishTextTest, LiteralsOfASource) {
  // The delimiter "code" lets the sample hold a raw string of its own without ending this one.
  const std::string code = R"code(#include "common/x.h"
#error "this build needs a name"
// "a comment is no text"
/* "nor is this" */
char c = '"';
int n = 1'000;
char16_t q = u'\'';
auto a = "one" /* between */ "two";
auto b = QStringLiteral("三 \"quoted\" end");
auto r = R"x(raw "text")x";
)code";
  // Adjacent literals are joined even across a comment, and escapes stay as written. The include
  // path, the #error text, comments and character literals give nothing; neither the quote in '"'
  // nor the separator in 1'000 may open a literal.
  EXPECT_EQ(StringLiterals(code),
            (std::vector<std::string>{"onetwo", "三 \\\"quoted\\\" end", "raw \"text\""}));
}

TEST(EnglishTextTest, SentencesAndWhatIsNotOne) {
  // Being in Latin letters is not enough: SQL, file filters, connection strings and product titles
  // must be refused, as must Chinese text with English words in it.
  const struct {
    const char* text;
    bool english;
  } cases[] = {
      {"the connection failed", true},
      {"The server's and login's names could not be read.", true},
      {"cannot switch this connection to database ", true},
      {"PWD: the driver cannot take a value containing \";\"", true},
      {"无法连接到数据库服务器。", false},
      {"SQL Server身份验证", false},
      {"SQL Files (*.sql)", false},
      {"Tamblor  ADO实现", false},
      {"select id, owner = user_name(uid), name from {db}.dbo.sysobjects where type = N'U' order by name", false},
      {"  exec sp_MShasdbaccess", false},
      {"%1[*] - Quorlan", false},
      {"Driver=PostgreSQL Unicode;Server=127.0.0.1", false},
      {"找不到ODBC驱动程序：请检查LUNVAR_ODBC_DRIVER设置", false},
      {"cannot describe a result column", true},
      {"Tavik 2014.04.16", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasEnglishSentence(c.text), c.english) << c.text;
}

}  // namespace
}  // namespace korvan::testing
