// The object browser's tree over a scripted SQL Server: the texts it sends,
// with every name quoted, and the nodes it makes of the answers.
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "sqltool/core/browser/object_texts.h"
#include "sqltool/core/browser/object_tree.h"
#include "sqltool/core/browser/server_registry.h"
#include "sqltool/core/session/sql_quoting.h"
#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

// Each inner vector is one row, with its cells in the order of the names. A cell of std::nullopt
// stands for NULL.
ScriptedAnswer Rows(std::vector<std::string> names, std::vector<std::vector<Cell>> cells) {
  ScriptedResult result;
  // Only the names are set; the other column properties keep their defaults, which is enough where
  // a loader reads its facts from the rows.
  for (std::string& name : names) result.columns.push_back(ResultColumn{.name = std::move(name)});
  result.rows = std::move(cells);
  ScriptedAnswer answer;
  answer.results = {result};
  return answer;
}

// The scripted session keys its answers by the trimmed statement.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Lists one level only; children need a call of their own.
std::vector<std::string> Texts(const std::vector<BrowserNode>& nodes) {
  std::vector<std::string> texts;
  for (const BrowserNode& node : nodes) texts.push_back(node.text);
  return texts;
}

// The id and the two names describe the object a group hangs under. A group directly under a
// database has none, hence the defaults.
GroupInfo Group(GroupOwner owner, int kind, std::string db, long long id = 0, std::string owner_name = "",
                std::string name = "") {
  return GroupInfo{.owner = owner,
                   .kind = kind,
                   .database = std::move(db),
                   .object_id = id,
                   .object_owner = std::move(owner_name),
                   .object_name = std::move(name)};
}

TEST(ObjectBrowserTest, TheSqlServerTextsWithQuotedNames) {
  const BrowserTexts& t = *SqlServerDialect().browser;
  // The closing bracket in the name is the hard case: inside brackets it has to be doubled, so a]b
  // becomes [a]]b]. The id goes in as a bare number.
  const TemplateValues view{.db = "a]b", .owner = "o", .name = "v x", .id = 7};
  EXPECT_EQ(FillTemplate(t.user_tables, view),
            "select id, owner = user_name(uid), name, status from [a]]b].dbo.sysobjects where type = N'U' order by "
            "name");
  EXPECT_EQ(FillTemplate(t.table_columns, view),
            "select C.name, C.type, C.xtype, C.xusertype,     C.length, C.prec, C.scale, C.isnullable,     typename = "
            "T.name from [a]]b].dbo.syscolumns C, [a]]b].dbo.systypes T where C.xusertype = T.xusertype     and id = "
            "7 order by C.colorder ");
  // Selecting no rows still returns the column descriptions, which is what the loader needs from a
  // view.
  EXPECT_EQ(FillTemplate(t.view_columns, view), "select top 0 * from [a]]b].[o].[v x]");
  EXPECT_EQ(FillTemplate(t.triggers, view),
            "select name, owner = user_name(uid) from [a]]b].dbo.sysobjects where type = N'TR' and parent_obj = 7");
  // Here the names are string arguments, so the other rule holds: the apostrophe is doubled, o'x
  // becoming N'o''x', while the bracket in N'a]b' stays as it is.
  const TemplateValues quote{.db = "a]b", .owner = "o'x", .name = "p", .id = 0};
  EXPECT_EQ(FillTemplate(t.parameters, quote), "exec sp_sproc_columns N'p', N'o''x', N'a]b', NULL, @ODBCVer = 3");
  EXPECT_EQ(FillTemplate(t.depending_objects, view),
            "select distinct owner = user_name(o.uid), o.name, o.type, d.id from [a]]b].dbo.sysdepends d, "
            "[a]]b].dbo.sysobjects o where d.depid = 7 and d.id = o.id ");
}

TEST(ObjectBrowserTest, DatabasesGetTheirSixGroups) {
  ScriptedSession session;
  // The rows carry an owner as well, but only dbname ends up in the nodes.
  session.Answer("exec sp_MShasdbaccess", Rows({"dbname", "owner"}, {{"a]b", "sa"}, {"pubs", "sa"}}));
  std::vector<BrowserNode> databases = LoadDatabases(session);
  EXPECT_EQ(Texts(databases), (std::vector<std::string>{"a]b", "pubs"}));
  // The groups come with each database, before anything inside it is asked for; no further
  // statement is scripted.
  EXPECT_EQ(Texts(databases[0].children),
            (std::vector<std::string>{"用户表", "系统表", "视图", "存储过程", "函数", "用户定义的数据类型"}));
  // Kinds count from 1 while the children count from 0, so the views at index 2 have kind 3, and
  // kind 1 in the tests below means the user tables.
  EXPECT_EQ(databases[0].children[2].group->kind, 3);
  EXPECT_EQ(databases[0].children[2].image, kImageGroup);
  EXPECT_EQ(databases[0].children[2].selected_image, kImageGroupSelected);
}

TEST(ObjectBrowserTest, UserTablesAsOwnerDotNameInTheServersOrder) {
  ScriptedSession session;
  session.Answer(
      "select id, owner = user_name(uid), name, status from [a]]b].dbo.sysobjects where type = N'U' "
      "order by name",
      Rows({"id", "owner", "name", "status"}, {{"5", "dbo", "alpha", "0"}, {"9", "x", "beta", "0"}}));
  std::vector<BrowserNode> tables = LoadGroup(session, Group(GroupOwner::kDatabase, 1, "a]b"));
  // The database is switched before the list is read, with its name quoted; the log marks the
  // statement as one run without records.
  EXPECT_EQ(session.Log().front(), "norecords: use [a]]b]");
  EXPECT_EQ(Texts(tables), (std::vector<std::string>{"dbo.alpha", "x.beta"}));
  EXPECT_EQ(tables[1].kind, ObjectKind::kTable);
  EXPECT_EQ(Texts(tables[1].children), (std::vector<std::string>{"列", "索引", "约束", "相关性", "触发器"}));
  // The id from the row, "9" for beta, is handed on as a number to the table's groups, which need
  // it for their own statements later.
  EXPECT_EQ(tables[1].children[0].group->object_id, 9);
  // No answer: a database without user tables gives a group without children.
  EXPECT_TRUE(LoadGroup(session, Group(GroupOwner::kDatabase, 1, "empty")).empty());
}

TEST(ObjectBrowserTest, ColumnTexts) {
  ScriptedSession session;
  // The filled text ends in a blank after "C.colorder", so without trimming, this answer would not
  // be found.
  session.Answer(
      Trimmed(FillTemplate(SqlServerDialect().browser->table_columns, {.db = "d", .owner = "", .name = "", .id = 3})),
      Rows({"name", "type", "xtype", "xusertype", "length", "prec", "scale", "isnullable", "typename"},
           {{"price", "63", "106", "106", "9", "18", "2", "1", "decimal"},
            {"title", "39", "231", "231", "20", "10", std::nullopt, "0", "nvarchar"},
            {"code", "47", "175", "175", "4", "4", std::nullopt, "0", "char"},
            {"at", "61", "61", "61", "8", "23", "3", "1", "datetime"}}));
  // The id 3 has to equal the one filled into the scripted key above.
  std::vector<BrowserNode> columns = LoadGroup(session, Group(GroupOwner::kTable, 1, "d", 3));
  ASSERT_EQ(columns.size(), 4u);
  // The type decides which numbers appear: decimal takes precision and scale, 18 and 2; nvarchar
  // shows its precision 10 and not its length 20; datetime shows neither, although the row gives
  // 23 and 3.
  EXPECT_EQ(Texts(columns), (std::vector<std::string>{"price(decimal(18, 2), Null)", "title(nvarchar(10), Not Null)",
                                                      "code(char(4), Not Null)", "at(datetime, Null)"}));
  EXPECT_EQ(columns[0].image, kImageColumn);
}

TEST(ObjectBrowserTest, ViewColumnsFromTheEmptySelect) {
  ScriptedSession session;
  // Has columns but no rows, so everything in the expected texts must come from the column
  // descriptions.
  ScriptedResult result;
  result.columns = {
      ResultColumn{.name = "amount",
                   .kind = ColumnClass::kOther,
                   .sql_type = SQL_DECIMAL,
                   .size = 18,
                   .decimal_digits = 2,
                   .nullable = true},
      ResultColumn{.name = "n",
                   .kind = ColumnClass::kText,
                   .sql_type = SQL_WVARCHAR,
                   .size = 10,
                   .decimal_digits = 0,
                   .nullable = false},
      ResultColumn{.name = "k",
                   .kind = ColumnClass::kOther,
                   .sql_type = SQL_INTEGER,
                   .size = 10,
                   .decimal_digits = 0,
                   .nullable = false},
  };
  ScriptedAnswer answer;
  answer.results = {result};
  session.Answer("select top 0 * from [a]]b].[o].[v x]", answer);
  // The statement finds the view by owner and name; the id 11 does not appear in it.
  std::vector<BrowserNode> columns = LoadGroup(session, Group(GroupOwner::kView, 1, "a]b", 11, "o", "v x"));
  // SQL_DECIMAL reads "numeric" here, whereas a table's column shows the server's own type name.
  // The int drops its size of 10, and the nvarchar keeps it.
  EXPECT_EQ(Texts(columns), (std::vector<std::string>{"amount(numeric(18, 2), Null)", "n(nvarchar(10), Not Null)",
                                                      "k(int, Not Null)"}));
}

TEST(ObjectBrowserTest, ParametersWithTheirDirections) {
  ScriptedSession session;
  session.Answer(
      "exec sp_sproc_columns N'p', N'dbo', N'd', NULL, @ODBCVer = 3",
      Rows({"PROCEDURE_NAME", "COLUMN_NAME", "COLUMN_TYPE", "TYPE_NAME"}, {{"p;1", "@RETURN_VALUE", "5", "int"},
                                                                           {"p;1", "@in", "1", "varchar"},
                                                                           {"p;1", "@out", "4", "int"},
                                                                           {"p;1", "@both", "2", "int"},
                                                                           {"p;1", "@x", "9", "int"}}));
  // The procedure is named by database, owner and name, so the id 4 plays no part in the
  // statement.
  std::vector<BrowserNode> params = LoadGroup(session, Group(GroupOwner::kProcedure, 1, "d", 4, "dbo", "p"));
  // COLUMN_TYPE gives the direction: 1 is input, 2 both ways, 4 output and 5 the return value. Any
  // code without a meaning, such as 9, falls back to the text for unknown instead of failing.
  EXPECT_EQ(Texts(params), (std::vector<std::string>{"@RETURN_VALUE(int, 返回值)", "@in(varchar, 输入)",
                                                     "@out(int, 输出)", "@both(int, 输入/输出)", "@x(int, 未知)"}));
}

TEST(ObjectBrowserTest, DependenciesBothWaysAndFailures) {
  ScriptedSession session;
  const TemplateValues v{.db = "d", .owner = "", .name = "", .id = 4};
  const BrowserTexts& t = *SqlServerDialect().browser;
  // This text ends in a blank and is trimmed to match the session's key.
  session.Answer(Trimmed(FillTemplate(t.depending_objects, v)),
                 Rows({"owner", "name", "type", "id"}, {{"dbo", "caller", "P", "8"}}));
  session.Answer(FillTemplate(t.dependencies, v), Rows({"owner", "name", "type", "id"}, {{"dbo", "base", "U", "2"}}));
  // One group runs both statements and joins their rows: first the objects that depend on this
  // one, then those it depends on. The images keep the two directions apart.
  std::vector<BrowserNode> nodes = LoadGroup(session, Group(GroupOwner::kFunction, 2, "d", 4));
  EXPECT_EQ(Texts(nodes), (std::vector<std::string>{"dbo.caller", "dbo.base"}));
  EXPECT_EQ(nodes[0].image, kImageDependent);
  EXPECT_EQ(nodes[1].image, kImageDependency);

  ScriptedAnswer failure;
  failure.status = CallStatus::kFailed;
  failure.records = {SqlServerRecord(229, 14, 5, 1, "SELECT permission denied.")};
  // The failing statement is the switch to the database, so the load has to stop before any list
  // is read.
  session.Answer("use [locked]", failure);
  // Caught by hand because the text matters: the message of the server's record must arrive
  // unchanged, without its numbers.
  try {
    LoadGroup(session, Group(GroupOwner::kDatabase, 1, "locked"));
    FAIL() << "no error";
  } catch (const BrowserError& e) {
    EXPECT_STREQ(e.what(), "SELECT permission denied.");
  }
}

TEST(ObjectTextsTest, TypeNames) {
  struct Case {
    int sql_type;
    const char* name;
  };
  const Case cases[] = {{SQL_INTEGER, "int"},
                        {SQL_SMALLINT, "smallint"},
                        {SQL_WVARCHAR, "nvarchar"},
                        {SQL_VARCHAR, "varchar"},
                        {SQL_CHAR, "char"},
                        {SQL_TYPE_TIMESTAMP, "datetime"},
                        {SQL_VARBINARY, "binary"},
                        {SQL_BIT, "bit"},
                        {SQL_GUID, "uniqueidentifier"},
                        {SQL_WLONGVARCHAR, "ntext"},
                        {SQL_LONGVARBINARY, "image"},
                        {12345, "unknown"}};
  // The name is found in two steps, from the ODBC type to the ADO type and then to the text. Types
  // can merge on the way: SQL_VARBINARY reads "binary". A type outside the mapping gives
  // "unknown".
  for (const Case& c : cases) EXPECT_EQ(AdoTypeName(AdoTypeOfSqlType(c.sql_type)), c.name) << c.sql_type;
  // The type name is printed in the case it came in, yet it is still recognised as one that shows
  // its length, 16.
  EXPECT_EQ(FormatColumn("v", "VARBINARY", 0, 0, 16, false), "v(VARBINARY(16), Not Null)");
}

TEST(ServerRegistryTest, OneEntryPerServerLoginPasswordAndAuthentication) {
  // Add() returns the text for a new entry and nullopt for a login that is already there, so a
  // caller knows whether to show another item.
  ServerRegistry registry;
  ServerLogin sa{.server = "db1", .user = "sa", .password = "pw", .sql_auth = true};
  EXPECT_EQ(registry.Add(sa, "DB1", "sa"), "DB1(sa)");
  // Server, user and password differ from the first login in case only, which counts as the same
  // entry.
  ServerLogin same{.server = "DB1", .user = "SA", .password = "PW", .sql_auth = true};
  EXPECT_EQ(registry.Add(same, "DB1", "sa"), std::nullopt);
  ServerLogin other_login{.server = "db1", .user = "joe", .password = "pw", .sql_auth = true};
  EXPECT_EQ(registry.Add(other_login, "DB1", "joe"), "DB1(joe)");
  // Equal to the first login except for the authentication, and that alone makes it a separate
  // entry. Its text is built from the names passed along, so it shows HOTEL\joe and not the stored
  // user sa.
  ServerLogin windows{.server = "db1", .user = "sa", .password = "pw", .sql_auth = false};
  EXPECT_EQ(registry.Add(windows, "DB1", "HOTEL\\joe"), "DB1(HOTEL\\joe)");
  // Four calls with one duplicate among them leave three entries.
  EXPECT_EQ(registry.size(), 3u);
}

}  // namespace
}  // namespace lunvar::testing
