/*
 * Runs the window's small statements, taking their texts from the session's dialect. Commands go
 * through Exec and queries through OpenQuery; failures mostly end in ShowErrors, which fills the
 * message pane and tracks a broken connection. The transaction check and EndTransactions bypass
 * it, so they neither show messages nor change connection_broken().
 */
#include "sqltool/core/window/window_statements.h"

#include "sqltool/core/batch/server_messages.h"
#include "sqltool/core/session/server_query.h"
#include "sqltool/core/session/sql_quoting.h"

namespace lunvar {

WindowStatements::WindowStatements(ServerSession& session, MessageSink messages)
    : session_(session), messages_(std::move(messages)) {}

void WindowStatements::ShowErrors(const CallOutcome& outcome) {
  Collection collection = CollectRecords(outcome, session_.dialect());
  if (!collection.text.empty() && messages_) messages_(collection.text);
  // Set before the callback runs, so the callback already sees the new state. Successful
  // statements leave the flag alone; the next reported failure sets it anew.
  connection_broken_ = collection.kind == CollectionKind::kConnectionBroken;
  if (connection_broken_ && broken_) broken_();
}

// Records of a successful statement are dropped, not shown.
bool WindowStatements::Exec(const std::string& sql) {
  CallOutcome outcome = session_.ExecuteNoRecords(sql);
  if (outcome.status == CallStatus::kOk) return true;
  ShowErrors(outcome);
  return false;
}

std::optional<std::string> WindowStatements::ScalarText(const std::string& sql) {
  QueryAnswer answer = OpenQuery(session_, sql);
  if (!answer.ok()) {
    ShowErrors(answer.outcome);
    return std::nullopt;
  }
  // A success without a row is "" rather than nullopt, which is kept for failures.
  if (answer.rows.row_count() == 0 || answer.columns.empty()) return std::string();
  return answer.Text(0, 0);
}

std::optional<std::string> WindowStatements::ServerName() {
  const auto& text = session_.dialect().server_name;
  return text ? ScalarText(std::string(*text)) : std::string();
}

std::optional<std::string> WindowStatements::LoginName() {
  const auto& text = session_.dialect().login_name;
  return text ? ScalarText(std::string(*text)) : std::string();
}

// Stops at the first failure, leaving the later options as they were.
bool WindowStatements::ResetOptions() {
  for (std::string_view sql : session_.dialect().reset_options) {
    if (!Exec(std::string(sql))) return false;
  }
  return true;
}

// The reset comes first because a script may have left parse-only mode on, in which the server
// checks statements without running them, the switch included.
bool WindowStatements::UseDatabase(const std::string& database) {
  if (!ResetOptions()) return false;
  const auto& use = session_.dialect().use_database;
  if (!use) {
    // The comparison is exact, case included.
    if (database == session_.CurrentDatabase()) return true;
    if (messages_) messages_("此连接不能切换到数据库 " + database + "。");
    return false;
  }
  return Exec(FillTemplate(*use, TemplateValues{.db = database, .owner = {}, .name = {}, .id = 0}));
}

std::optional<std::vector<std::string>> WindowStatements::DatabaseList() {
  if (!ResetOptions()) return std::nullopt;
  const auto& list = session_.dialect().database_list;
  if (!list) return std::nullopt;
  QueryAnswer answer = OpenQuery(session_, std::string(*list));
  if (!answer.ok()) {
    ShowErrors(answer.outcome);
    return std::nullopt;
  }
  if (!answer.has_rows) return std::nullopt;
  int column = answer.ColumnIndex("dbname");
  // A row set without a dbname column counts as no list, and no message is shown.
  if (column < 0) return std::nullopt;
  std::vector<std::string> names;
  for (std::size_t r = 0; r < answer.rows.row_count(); ++r) names.push_back(answer.Text(r, column));
  return names;
}

// A dialect without a check gives 0, while a failed check gives nullopt, so callers can tell
// "none" from "unknown".
std::optional<long long> WindowStatements::OpenTransactions() {
  const auto& check = session_.dialect().transaction_count;
  if (!check) return 0;
  QueryAnswer answer = OpenQuery(session_, std::string(*check));
  if (!answer.ok() || answer.rows.row_count() == 0 || answer.columns.empty()) return std::nullopt;
  return answer.Number(0, 0);
}

void WindowStatements::EndTransactions(bool commit) {
  const ServerDialect& dialect = session_.dialect();
  session_.ExecuteNoRecords(std::string(commit ? dialect.commit : dialect.rollback));
}

}  // namespace lunvar
