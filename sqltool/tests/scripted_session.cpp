/*
 * Plays the server side of a session from prepared answers. A command trims the batch, records it
 * in the session's log, looks the text up in the answer table and then walks through the results
 * of that answer, handing out a row cursor for each one that has columns. Commands and cursors
 * point into the session's table without copying, so the session must outlive them. Log and cancel
 * counter are guarded by a lock because a run works on another thread than the test; the answers
 * are not, so they must be set before the run starts.
 */
#include "sqltool/tests/scripted_session.h"

#include <algorithm>

namespace lunvar::testing {
namespace {

// Cuts every byte up to and including the blank, so line breaks and tabs go too: " go \r\n"
// becomes "go". The cast matters where char is signed: the bytes of UTF-8 text above 127 would
// otherwise be negative and be cut as blanks.
std::string Trimmed(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

// Characters of a UTF-8 text, at most `chars` of them.
std::string FirstChars(const std::string& text, std::size_t chars, bool* cut) {
  std::size_t i = 0, n = 0;
  // i counts bytes and n characters: each round takes a lead byte and then its continuation bytes
  // (10xxxxxx), so a character is never split. A text of exactly `chars` characters leaves no
  // bytes over and is not reported as cut.
  while (i < text.size() && n < chars) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++n;
  }
  *cut = i < text.size();
  return text.substr(0, i);
}

// A forward cursor over one scripted result, held by reference. BindText must come before Bound,
// since the widths are looked up with at() and a missing one throws; Read needs no widths and
// returns the text whole.
class ScriptedRows : public ResultRows {
 public:
  explicit ScriptedRows(const ScriptedResult& result) : result_(result) {}
  const std::vector<ResultColumn>& Columns() const override { return result_.columns; }
  void BindText(const std::vector<std::size_t>& chars) override { chars_ = chars; }
  FetchStep Next() override {
    ++row_;
    // Checked before the end of the rows, so a fail_at_row equal to the number of rows fails after
    // the last row instead of reporting the end.
    if (result_.fail_at_row && row_ == *result_.fail_at_row) {
      CallOutcome outcome;
      outcome.status = CallStatus::kFailed;
      if (result_.fetch_error) outcome.records.push_back(*result_.fetch_error);
      throw RowFetchError("fetch failed", outcome);
    }
    return row_ < result_.rows.size() ? FetchStep::kRow : FetchStep::kEnd;
  }
  BoundField Bound(std::size_t column) const override {
    BoundField field;
    // at() throws when there is no current row, either before the first Next or after the end.
    const Cell& cell = result_.rows.at(row_).at(column);
    if (!cell) {
      field.state = FieldState::kNull;
      return field;
    }
    bool cut = false;
    field.text = FirstChars(*cell, chars_.at(column), &cut);
    field.state = cut ? FieldState::kTruncated : FieldState::kOk;
    return field;
  }
  FieldValue Read(std::size_t column) override {
    FieldValue value;
    const Cell& cell = result_.rows.at(row_).at(column);
    value.null = !cell;
    // A binary value is only flagged and its text stays empty, so a caller on this path has no hex
    // text to show.
    value.binary = cell && result_.columns.at(column).kind == ColumnClass::kBinary;
    if (cell && !value.binary) value.text = *cell;
    return value;
  }

 private:
  const ScriptedResult& result_;
  std::vector<std::size_t> chars_;
  // The largest value stands for "before the first row": the first Next adds one and wraps to 0,
  // which is well defined for an unsigned type.
  std::size_t row_ = static_cast<std::size_t>(-1);
};

class ScriptedCommand : public ServerCommand {
 public:
  explicit ScriptedCommand(ScriptedSession& session) : session_(session) {}

  CallOutcome Execute(const std::string& batch) override {
    // Drops the previous answer first, so that after a failed or cancelled execution HasResult is
    // false and no old result shows through.
    CloseResult();
    std::string sql = Trimmed(batch);
    session_.Record(sql);
    const ScriptedAnswer* answer = session_.Find(sql);
    // Static because answer_ keeps the pointer after this call returns. Its defaults mean success
    // without results.
    static const ScriptedAnswer kNone;
    if (answer == nullptr) answer = &kNone;
    if (answer->blocks_until_cancel) {
      std::unique_lock<std::mutex> hold(lock_);
      // The predicate covers a cancel that came before the wait began, so no wakeup is lost.
      // cancelled_ is not reset, so once cancelled, this command does not block again.
      cancelled_cv_.wait(hold, [&] { return cancelled_; });
      CallOutcome outcome;
      outcome.status = CallStatus::kCancelled;
      ServerRecord record;
      record.sqlstate = "HY008";
      record.text = "Operation canceled";
      outcome.records.push_back(record);
      return outcome;
    }
    CallOutcome outcome;
    outcome.status = answer->status;
    outcome.connection_lost = answer->connection_lost;
    if (answer->status != CallStatus::kOk) {
      outcome.records = answer->records;
      return outcome;
    }
    answer_ = answer;
    index_ = 0;
    // The records of the first result are returned here, those of later ones by NextResult, so
    // each set is delivered once.
    if (!answer_->results.empty()) outcome.records = answer_->results[0].records;
    return outcome;
  }
  CallOutcome NextResult() override {
    // The cursor refers to the result being left, so it has to go before index_ moves on. Past the
    // last result index_ stays put, and further calls return an empty success.
    rows_.reset();
    CallOutcome outcome;
    if (!HasResult()) return outcome;
    ++index_;
    if (HasResult()) outcome.records = answer_->results[index_].records;
    return outcome;
  }
  bool HasResult() const override { return answer_ != nullptr && index_ < answer_->results.size(); }
  bool IsRowSet() override { return HasResult() && !answer_->results[index_].columns.empty(); }
  ResultRows& Rows() override {
    // Created on first use and kept, so repeated calls continue at the same row instead of
    // starting over.
    if (!rows_) rows_ = std::make_unique<ScriptedRows>(answer_->results.at(index_));
    return *rows_;
  }
  long long RowsAffected() override { return HasResult() ? answer_->results[index_].rows_affected : -1; }
  void CloseResult() override {
    rows_.reset();
    answer_ = nullptr;
  }
  void Cancel() override {
    // Counts each call, even if nothing is waiting. It takes the session's lock, not the
    // command's, and is done before the latter is taken, so the two are never held together.
    session_.CountCancel();
    std::lock_guard<std::mutex> hold(lock_);
    cancelled_ = true;
    cancelled_cv_.notify_all();
  }

 private:
  ScriptedSession& session_;
  const ScriptedAnswer* answer_ = nullptr;
  std::size_t index_ = 0;
  std::unique_ptr<ScriptedRows> rows_;
  std::mutex lock_;
  std::condition_variable cancelled_cv_;
  bool cancelled_ = false;
};

}  // namespace

ServerRecord SqlServerRecord(long native, int severity, int state, int line, std::string text, std::string procedure) {
  ServerRecord record;
  // Derived from the severity: 10 and below give the warning state 01000, 16 gives 42000.
  record.sqlstate = severity <= 10 ? "01000" : "42000";
  record.native = native;
  record.severity = severity;
  record.state = state;
  record.line = line;
  record.text = std::move(text);
  record.procedure = std::move(procedure);
  return record;
}

std::vector<std::string> ScriptedSession::Log() const {
  std::lock_guard<std::mutex> hold(lock_);
  return log_;
}

int ScriptedSession::cancel_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return cancels_;
}

void ScriptedSession::Record(std::string text) {
  std::lock_guard<std::mutex> hold(lock_);
  log_.push_back(std::move(text));
}

void ScriptedSession::CountCancel() {
  std::lock_guard<std::mutex> hold(lock_);
  ++cancels_;
}

// The pointer stays valid while other answers are added, because map elements do not move.
// Replacing the answer to the same text would change it under a running command.
const ScriptedAnswer* ScriptedSession::Find(const std::string& sql) const {
  auto it = answers_.find(sql);
  return it == answers_.end() ? nullptr : &it->second;
}

// The prepared outcome is kept, so later calls repeat it. Whether the session opens is set apart
// from the outcome's status.
CallOutcome ScriptedSession::Reopen() {
  ++reopen_count_;
  open_ = reopen_opens_;
  return reopen_outcome_;
}

CallOutcome ScriptedSession::ExecuteNoRecords(const std::string& sql) {
  std::string text = Trimmed(sql);
  Record("norecords: " + text);
  CallOutcome outcome;
  // Only status, records and the lost flag of the answer count here; scripted results and
  // blocks_until_cancel have no effect on this path.
  if (const ScriptedAnswer* answer = Find(text)) {
    outcome.status = answer->status;
    outcome.records = answer->records;
    outcome.connection_lost = answer->connection_lost;
  }
  return outcome;
}

std::unique_ptr<ServerCommand> ScriptedSession::NewCommand() { return std::make_unique<ScriptedCommand>(*this); }

}  // namespace lunvar::testing
