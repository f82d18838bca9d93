// Names and values from outside that go into SQL texts and connection strings.
#include <gtest/gtest.h>

#include <stdexcept>

#include "sqltool/core/connect/connection_string.h"
#include "sqltool/core/connect/server_name.h"
#include "sqltool/core/session/sql_quoting.h"

namespace lunvar::testing {
namespace {

// The closing bracket is doubled only in an identifier and the single quote only in a literal:
// "a]b" gives [a]]b] but 'a]b'. In the third row the doubled ] keeps the whole statement text
// inside one name. An empty input still gets its delimiters.
TEST(SqlQuotingTest, IdentifiersAndLiterals) {
  struct Case {
    const char* in;
    const char* identifier;
    const char* literal;
  };
  const Case cases[] = {
      {"pubs", "[pubs]", "'pubs'"},
      {"a]b", "[a]]b]", "'a]b'"},
      {"x]; drop table t --", "[x]]; drop table t --]", "'x]; drop table t --'"},
      {"o'brien", "[o'brien]", "'o''brien'"},
      {"", "[]", "''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteIdentifier(c.in), c.identifier) << c.in;
    EXPECT_EQ(QuoteStringLiteral(c.in), c.literal) << c.in;
  }
}

// A filled value is not scanned for placeholders: db holds "{owner}" and comes out as [{owner}],
// not as [o]. {name} and {name_literal} quote the same value in two ways, and the N prefix belongs
// to the template. An unknown placeholder throws instead of staying in the statement.
TEST(SqlQuotingTest, TemplateValuesAreNeverReadAgain) {
  TemplateValues values{.db = "{owner}", .owner = "o", .name = "v x", .id = 42};
  EXPECT_EQ(FillTemplate("select * from {db}.{owner}.{name} where id = {id}", values),
            "select * from [{owner}].[o].[v x] where id = 42");
  EXPECT_EQ(FillTemplate("exec p N{name_literal}", values), "exec p N'v x'");
  EXPECT_THROW(FillTemplate("{nope}", values), std::invalid_argument);
}

// Under kFreeTds a lone } passes unchanged, while "};" in a value is refused, as it would end the
// braced item early. Under kPostgres the password is braced with } doubled, so "}" becomes {}}};
// the other keys are written bare, so a value holding ; or starting with a brace is refused.
TEST(ConnectionStringTest, ValuesAreBracedAsTheDriverReadsThem) {
  struct Case {
    DriverGrammar grammar;
    const char* key;
    const char* value;
    const char* item;  // nullptr: refused
  };
  const Case cases[] = {
      {DriverGrammar::kFreeTds, "PWD", "secret", "PWD={secret};"},
      {DriverGrammar::kFreeTds, "PWD", "x;Database=other", "PWD={x;Database=other};"},
      {DriverGrammar::kFreeTds, "UID", "a}b", "UID={a}b};"},
      {DriverGrammar::kFreeTds, "PWD", "a};Database=other", nullptr},
      {DriverGrammar::kPostgres, "PWD", "x;Database=other", "PWD={x;Database=other};"},
      {DriverGrammar::kPostgres, "PWD", "a};b", "PWD={a}};b};"},
      {DriverGrammar::kPostgres, "PWD", "}", "PWD={}}};"},
      {DriverGrammar::kPostgres, "UID", "guest", "UID=guest;"},
      {DriverGrammar::kPostgres, "UID", "a;Database=other", nullptr},
      {DriverGrammar::kPostgres, "Server", "{db}", nullptr},
  };
  for (const Case& c : cases) {
    if (c.item == nullptr) {
      EXPECT_THROW(ConnectionItem(c.key, c.value, c.grammar), ConnectionStringError) << c.value;
    } else {
      EXPECT_EQ(ConnectionItem(c.key, c.value, c.grammar), c.item) << c.value;
    }
  }
  // The explicit length keeps the zero byte in the value; built from the literal alone, the string
  // would end at "a" and hold nothing to refuse.
  EXPECT_THROW(ConnectionItem("PWD", std::string("a\0b", 3), DriverGrammar::kPostgres), ConnectionStringError);
}

// The server "db1,1433" is split at the comma into Server and Port. With sql_auth false the user
// and password must not appear at all, and Trusted_Connection takes their place. The PostgreSQL
// string carries no APP item although a name is passed.
TEST(ConnectionStringTest, LoginsAndApplicationNames) {
  ServerLogin sql{.server = "db1,1433", .user = "sa", .password = "p;w", .sql_auth = true};
  EXPECT_EQ(BuildConnectionString(sql, kQueryApplicationName, "FreeTDS"),
            "Driver={FreeTDS};Server={db1};Port={1433};UID={sa};PWD={p;w};APP={Tamblor};");
  ServerLogin windows{.server = "db1", .user = "ignored", .password = "ignored", .sql_auth = false};
  EXPECT_EQ(BuildConnectionString(windows, kBrowserApplicationName, "FreeTDS"),
            "Driver={FreeTDS};Server={db1};Trusted_Connection=Yes;APP={Tamblor-对象浏览器};");
  EXPECT_EQ(BuildConnectionString(sql, kQueryApplicationName, "PostgreSQL Unicode"),
            "Driver={PostgreSQL Unicode};Server=db1;Port=1433;UID=sa;PWD={p;w};");
  EXPECT_EQ(GrammarOf("PostgreSQL ANSI"), DriverGrammar::kPostgres);
  EXPECT_EQ(GrammarOf("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"), DriverGrammar::kFreeTds);
}

TEST(ServerNameTest, LocalNamesBecomeTheFullHostName) {
  const std::string host = LocalComputerName();
  // With an empty host name the "" case below would pass without any mapping, so the test stops
  // here first.
  ASSERT_FALSE(host.empty());
  for (const char* local : {"", ".", "(local)", "(LOCAL)", "(Local)"}) EXPECT_EQ(ServerNameFor(local), host) << local;
  for (const char* other : {"db1", "..", "(local", "local"}) EXPECT_EQ(ServerNameFor(other), other);
}

}  // namespace
}  // namespace lunvar::testing
