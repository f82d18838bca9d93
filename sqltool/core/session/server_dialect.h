// Statement texts that only some servers understand, and how a server
// numbers its messages.
//
// SQL Server is the tool's peer; the PostgreSQL and SQLite variants exist so
// that tests can run against those databases, and have no text where the
// database has no equivalent.
//
// Texts that name an object are templates: "{db}", "{owner}" and "{name}"
// stand for a quoted identifier, "{id}" for an object id, and "{db_literal}",
// "{owner_literal}" and "{name_literal}" for a quoted string literal (see
// sql_quoting.h). Every value is quoted when it is filled in.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lunvar {

// The object browser's queries (SQL Server only).
struct BrowserTexts {
  std::string_view databases;
  std::string_view user_tables;
  std::string_view system_tables;
  std::string_view views;
  std::string_view procedures;
  std::string_view functions;
  std::string_view user_types;
  std::string_view table_columns;
  std::string_view table_indexes;
  std::string_view constraints;
  std::string_view triggers;
  std::string_view view_columns;
  std::string_view view_indexes;
  std::string_view parameters;
  std::string_view depending_objects;  // objects that depend on this one
  std::string_view dependencies;       // objects this one depends on
};

struct ServerDialect {
  std::string_view name;
  // The native numbers of the server's records are its message numbers, so
  // 0 marks printed text, 5701 a changed database context and 11 a broken
  // network link.
  bool server_message_numbers = false;
  // Switching parse-only mode on and off for the batches of a run.
  std::optional<std::string_view> parse_only_on;
  std::optional<std::string_view> parse_only_off;

  // A query window's own statements. Queries answer one row, one column.
  std::optional<std::string_view> server_name;
  std::optional<std::string_view> login_name;
  // Run before switching the database and before listing databases.
  std::vector<std::string_view> reset_options;
  // Switches the current database ("{db}"); none where a connection stays
  // in its database.
  std::optional<std::string_view> use_database;
  // Lists the databases the login may use, in a column "dbname".
  std::optional<std::string_view> database_list;
  // Answers the number of open transactions of this connection.
  std::optional<std::string_view> transaction_count;
  std::string_view commit;
  std::string_view rollback;

  std::optional<BrowserTexts> browser;
};

const ServerDialect& SqlServerDialect();
const ServerDialect& PostgresDialect();
const ServerDialect& SqliteDialect();

}  // namespace lunvar
