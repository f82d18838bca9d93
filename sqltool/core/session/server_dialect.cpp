/*
 * Holds the statement texts for three database servers as constant tables. Each accessor builds
 * its table on the first call and afterwards hands out a reference to the same object, so callers
 * can keep the reference, and the views inside point at string literals that live as long as the
 * program. An empty optional tells the caller that the server has no such statement, and
 * WindowStatements then answers without a query. Texts with braces have to pass through
 * FillTemplate before they are sent; the others go out as they stand.
 */
#include "sqltool/core/session/server_dialect.h"

namespace lunvar {
namespace {

// The object-browser queries read SQL Server's system tables and procedures.
constexpr BrowserTexts kSqlServerBrowser{
    .databases = "exec sp_MShasdbaccess",
    .user_tables =
        "select id, owner = user_name(uid), name, status from {db}.dbo.sysobjects where type = N'U' order by name",
    .system_tables =
        "select id, owner = user_name(uid), name, status from {db}.dbo.sysobjects where type = N'S' order by name",
    .views =
        "select id, owner = user_name(uid), name, status, OBJECTPROPERTY(id, N'isschemabound') from "
        "{db}.dbo.sysobjects where type = N'V' order by name",
    .procedures =
        "select id, owner = user_name(uid), name, status from {db}.dbo.sysobjects where type = N'P' order by name",
    .functions =
        "select id, owner = user_name(uid), name, type from {db}.dbo.sysobjects where type = N'TF' or "
        "type = N'IF' or type = N'FN' order by name",
    .user_types = "select xtype, xusertype, type, name from {db}.dbo.systypes where xusertype > 256 order by xtype",
    .table_columns =
        "select C.name, C.type, C.xtype, C.xusertype,     C.length, C.prec, C.scale, C.isnullable,     "
        "typename = T.name from {db}.dbo.syscolumns C, {db}.dbo.systypes T where C.xusertype = "
        "T.xusertype     and id = {id} order by C.colorder ",
    .table_indexes =
        "select I.name, I.status from {db}.dbo.sysindexes I where I.id = {id} and I.indid > 0 and "
        "I.indid < 255   and INDEXPROPERTY(I.id, I.name, N'IsStatistics') = 0   and "
        "INDEXPROPERTY(I.id, I.name, N'IsHypothetical') = 0   and I.name not in     (     select "
        "O.name from sysobjects O     where O.parent_obj = I.id and OBJECTPROPERTY(O.id, "
        "N'isConstraint') = 1     )",
    .constraints =
        "select id, owner = user_name(uid), name, type, info, xtype from {db}.dbo.sysobjects where "
        "parent_obj = {id}   and (type = N'C' or type = N'D' or type = N'F' or type = N'K')",
    .triggers =
        "select name, owner = user_name(uid) from {db}.dbo.sysobjects where type = N'TR' and parent_obj = "
        "{id}",
    // The same column list as the whole view, without running it.
    .view_columns = "select top 0 * from {db}.{owner}.{name}",
    .view_indexes =
        "select I.name, I.status from {db}.dbo.sysindexes I where I.id = {id} and I.indid > 0 and "
        "I.indid < 255",
    .parameters = "exec sp_sproc_columns N{name_literal}, N{owner_literal}, N{db_literal}, NULL, @ODBCVer = 3",
    .depending_objects =
        "select distinct owner = user_name(o.uid), o.name, o.type, d.id from {db}.dbo.sysdepends "
        "d, {db}.dbo.sysobjects o where d.depid = {id} and d.id = o.id ",
    .dependencies =
        "select distinct owner = user_name(o.uid), o.name, o.type, o.id from {db}.dbo.sysobjects o, "
        "{db}.dbo.sysdepends d where d.id = {id} and o.id = d.depid",
};

}  // namespace

// The only table with a browser, a database switch and parse-only texts. In the browser texts a
// quoted value brings its own delimiters: for a database named sales, "{db}.dbo.sysobjects"
// becomes "[sales].dbo.sysobjects", and "N{name_literal}" for p becomes "N'p'", so a template must
// not add quotes around a placeholder.
const ServerDialect& SqlServerDialect() {
  // ResetOptions sends each entry of reset_options as a batch of its own, in this order. The two
  // showplan switches stay separate entries because SQL Server wants such a SET alone in its
  // batch; the other options can share one.
  static const ServerDialect dialect{
      .name = "SQL Server",
      .server_message_numbers = true,
      .parse_only_on = "set parseonly on",
      .parse_only_off = "set parseonly off",
      .server_name = "select convert(sysname, serverproperty(N'servername'))",
      .login_name = "SELECT ISNULL(SUSER_SNAME(), SUSER_NAME())",
      .reset_options = {"set showplan_text off", "set showplan_all off",
                        "SET NOEXEC OFF SET PARSEONLY OFF SET ROWCOUNT 0"},
      .use_database = "use {db}",
      .database_list = "exec master.dbo.sp_MShasdbaccess",
      .transaction_count = "select @@trancount",
      .commit = "commit tran",
      .rollback = "rollback tran",
      .browser = kSqlServerBrowser,
  };
  return dialect;
}

// With no use_database text, WindowStatements::UseDatabase accepts only the database the
// connection is already in, and the empty reset_options makes ResetOptions succeed without sending
// a statement.
const ServerDialect& PostgresDialect() {
  // inet_server_addr() is NULL on a Unix-socket connection, hence the 'localhost' fallback. The
  // transaction count is 0 or 1: outside a transaction the asking statement starts its own, so
  // both times are equal and no row counts. The alias dbname is needed because DatabaseList looks
  // the column up by that name.
  static const ServerDialect dialect{
      .name = "PostgreSQL",
      .server_message_numbers = false,
      .parse_only_on = std::nullopt,
      .parse_only_off = std::nullopt,
      .server_name = "select coalesce(host(inet_server_addr()), 'localhost')",
      .login_name = "select session_user",
      .reset_options = {},
      .use_database = std::nullopt,
      .database_list = "select datname as dbname from pg_database where datallowconn order by datname",
      // A transaction left open by an earlier statement started before the
      // statement that asks.
      .transaction_count =
          "select count(*) from pg_stat_activity where pid = pg_backend_pid() and "
          "xact_start <> query_start",
      .commit = "commit",
      .rollback = "rollback",
      .browser = std::nullopt,
  };
  return dialect;
}

// Without a transaction_count text, WindowStatements::OpenTransactions reports 0 and sends
// nothing; without name texts, the server and login names come back as "". commit and rollback are
// plain fields that EndTransactions reads unchecked, so they need a text here too.
const ServerDialect& SqliteDialect() {
  static const ServerDialect dialect{
      .name = "SQLite",
      .server_message_numbers = false,
      .parse_only_on = std::nullopt,
      .parse_only_off = std::nullopt,
      .server_name = std::nullopt,
      .login_name = std::nullopt,
      .reset_options = {},
      .use_database = std::nullopt,
      .database_list = "select name as dbname from pragma_database_list order by seq",
      .transaction_count = std::nullopt,
      .commit = "commit",
      .rollback = "rollback",
      .browser = std::nullopt,
  };
  return dialect;
}

}  // namespace lunvar
