/*
 * Runs one statement on a session and copies its first row set into an answer that outlives the
 * command. OpenQuery skips leading counts, lets ReadAll load the rows while noting which cells are
 * NULL, and turns driver exceptions into a failed outcome. The cell accessors then work on the
 * copy alone, so callers check ok() first and afterwards need no connection.
 */
#include "sqltool/core/session/server_query.h"

#include <strings.h>
#include <atomic>
#include <charconv>
#include <exception>

#include "common/db/diagnostics.h"

namespace lunvar {
namespace {

// Makes a failure that did not come from the server look like one that did: a single record with
// only the text set.
CallOutcome FailedWith(std::string text) {
  CallOutcome outcome;
  outcome.status = CallStatus::kFailed;
  ServerRecord record;
  record.text = std::move(text);
  outcome.records.push_back(std::move(record));
  return outcome;
}

// Reads every row of `rows` whole, remembering which cells are NULL.
void ReadAll(ResultRows& rows, QueryAnswer& answer) {
  answer.columns = rows.Columns();
  // The width of each nullness row, so nulls has the same shape as the loaded rows.
  const std::size_t count = answer.columns.size();
  // RowDataList keeps the texts; nullness is read alongside.
  struct NullTracking : ResultRows {
    ResultRows& inner;
    std::vector<std::vector<bool>>& nulls;
    std::size_t columns;
    NullTracking(ResultRows& r, std::vector<std::vector<bool>>& n, std::size_t c) : inner(r), nulls(n), columns(c) {}
    const std::vector<ResultColumn>& Columns() const override { return inner.Columns(); }
    void BindText(const std::vector<std::size_t>& chars) override { inner.BindText(chars); }
    // Adds a row of false flags before the cells of that row are read; Read relies on it when it
    // marks nulls.back().
    FetchStep Next() override {
      FetchStep step = inner.Next();
      if (step == FetchStep::kRow) nulls.emplace_back(columns, false);
      return step;
    }
    BoundField Bound(std::size_t column) const override { return inner.Bound(column); }
    // The only place nullness is recorded. A cell taken through Bound would stay marked as not
    // NULL.
    FieldValue Read(std::size_t column) override {
      FieldValue value = inner.Read(column);
      if (value.null) nulls.back()[column] = true;
      return value;
    }
  } tracking(rows, answer.nulls, count);
  const std::atomic<bool> never{false};
  answer.rows.Load(tracking, never, FetchPath::kByValue);
}

}  // namespace

std::string QueryAnswer::Text(std::size_t row, std::size_t column) const {
  return IsNull(row, column) ? std::string() : std::string(rows.cell(row, column));
}

// Parses the leading digits: "12" and "12.5" both give 12, while "abc" or a value too large for
// long long gives 0.
long long QueryAnswer::Number(std::size_t row, std::size_t column) const {
  if (IsNull(row, column)) return 0;
  const std::string text(rows.cell(row, column));
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() ? value : 0;
}

int QueryAnswer::ColumnIndex(const std::string& name) const {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (strcasecmp(columns[c].name.c_str(), name.c_str()) == 0) return static_cast<int>(c);
  }
  return -1;
}

// For a batch giving count, count, rows, NextResult runs twice and the third result is read. With
// counts only, the answer is kOk and has_rows stays false.
QueryAnswer OpenQuery(ServerSession& session, const std::string& sql) {
  QueryAnswer answer;
  if (!session.IsOpen()) {
    answer.outcome = FailedWith("连接已关闭");
    return answer;
  }
  try {
    std::unique_ptr<ServerCommand> command = session.NewCommand();
    answer.outcome = command->Execute(sql);
    if (answer.outcome.status != CallStatus::kOk) return answer;
    // The first row set of the statement, past any counts before it.
    while (command->HasResult() && !command->IsRowSet()) {
      CallOutcome next = command->NextResult();
      // Records of skipped results are added to those of Execute, so a later failure still shows
      // what came before it.
      for (ServerRecord& r : next.records) answer.outcome.records.push_back(std::move(r));
      if (next.status != CallStatus::kOk) {
        answer.outcome.status = next.status;
        answer.outcome.connection_lost = next.connection_lost;
        return answer;
      }
    }
    if (command->HasResult()) {
      answer.has_rows = true;
      ReadAll(command->Rows(), answer);
    }
    // Drops whatever follows the first row set.
    command->CloseResult();
  } catch (const RowFetchError& e) {
    answer.outcome = e.outcome();
    // A failed fetch counts as kFailed whatever status the exception carried, and gets a record
    // from e.what() if it brought none.
    answer.outcome.status = CallStatus::kFailed;
    if (answer.outcome.records.empty()) answer.outcome = FailedWith(e.what());
    answer.has_rows = false;
  } catch (const korvan::db::DbError& e) {
    answer.outcome = FailedWith(e.what());
  }
  return answer;
}

}  // namespace lunvar
