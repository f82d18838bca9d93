// A server session that answers from a script, for tests of what the tool
// sends (the SQL Server texts) and of how it reacts to what a SQL Server
// answers, without a SQL Server.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sqltool/core/session/server_session.h"

namespace lunvar::testing {

using Cell = std::optional<std::string>;  // nullopt: NULL

struct ScriptedResult {
  std::vector<ServerRecord> records;    // records that come with this result
  std::vector<ResultColumn> columns;    // none: a result without rows
  std::vector<std::vector<Cell>> rows;  // binary cells as the driver's hex text
  long long rows_affected = -1;
  // Moving to this row (0-based) fails with `fetch_error`.
  std::optional<std::size_t> fail_at_row;
  std::optional<ServerRecord> fetch_error;
};

struct ScriptedAnswer {
  CallStatus status = CallStatus::kOk;  // of the execution
  std::vector<ServerRecord> records;    // of a failed execution
  std::vector<ScriptedResult> results;
  bool connection_lost = false;
  // The execution waits until the command is cancelled, then answers
  // cancelled (HY008).
  bool blocks_until_cancel = false;
};

// A SQL Server record: message number, severity, state, line, procedure.
ServerRecord SqlServerRecord(long native, int severity, int state, int line, std::string text,
                             std::string procedure = "");

class ScriptedSession : public ServerSession {
 public:
  explicit ScriptedSession(const ServerDialect& dialect = SqlServerDialect()) : dialect_(dialect) {}

  // The answer to a statement whose text, trimmed, is `sql`. Statements
  // without an answer succeed without results.
  void Answer(const std::string& sql, ScriptedAnswer answer) { answers_[sql] = std::move(answer); }
  // The answer to the next Reopen.
  void AnswerReopen(CallOutcome outcome, bool opens) {
    reopen_outcome_ = std::move(outcome);
    reopen_opens_ = opens;
  }

  // Every statement received, trimmed, in order; statements run without
  // records are marked "norecords: ".
  std::vector<std::string> Log() const;
  int reopen_count() const { return reopen_count_; }
  int cancel_count() const;
  void set_open(bool open) { open_ = open; }

  const ServerDialect& dialect() const override { return dialect_; }
  bool IsOpen() const override { return open_; }
  void Close() override { open_ = false; }
  CallOutcome Reopen() override;
  CallOutcome ExecuteNoRecords(const std::string& sql) override;
  std::unique_ptr<ServerCommand> NewCommand() override;
  std::string CurrentDatabase() override { return current_database_; }
  void set_current_database(std::string name) { current_database_ = std::move(name); }

  // Used by the scripted command.
  const ScriptedAnswer* Find(const std::string& sql) const;
  void Record(std::string text);
  void CountCancel();

 private:
  const ServerDialect& dialect_;
  std::map<std::string, ScriptedAnswer> answers_;
  mutable std::mutex lock_;
  std::vector<std::string> log_;
  int cancels_ = 0;
  bool open_ = true;
  int reopen_count_ = 0;
  CallOutcome reopen_outcome_;
  bool reopen_opens_ = true;
  std::string current_database_ = "master";
};

}  // namespace lunvar::testing
