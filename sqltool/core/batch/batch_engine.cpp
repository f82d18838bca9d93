#include "sqltool/core/batch/batch_engine.h"

#include <chrono>
#include <exception>
#include <memory>

#include "sqltool/core/batch/batch_splitter.h"
#include "sqltool/core/batch/server_messages.h"

namespace lunvar {
namespace {

// Everything one run shares between its steps.
struct RunContext {
  ServerSession& session;
  const RunRequest& request;
  RunControl& control;
  RunReport report;
  // The last collection held an information record: a result that came
  // with one shows no rows-affected line.
  bool info_only = false;

  void AddMessage(std::string text) { report.messages.push_back(std::move(text)); }

  void ReportErrors(const CallOutcome& outcome) {
    Collection collection = CollectRecords(outcome, session.dialect());
    if (!collection.text.empty()) AddMessage(std::move(collection.text));
    info_only = collection.kind == CollectionKind::kInformation;
    report.fatal = collection.kind == CollectionKind::kConnectionBroken;
  }

  // A call that failed; a cancel is no error and its acknowledgement is not
  // shown.
  void ReportFailure(const CallOutcome& outcome) {
    if (outcome.status == CallStatus::kCancelled) return;
    report.has_errors = true;
    ReportErrors(outcome);
  }

  bool Stopped() const { return control.cancelled() || report.fatal; }
};

long long ElapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

void FetchResult(RunContext& run, ServerCommand& command) {
  RowDataList list;
  try {
    bool completed = list.Load(command.Rows(), run.control.flag(), run.request.fetch_path);
    if (!completed && list.row_count() == 0) return;  // cancelled before the first row
    std::size_t fetched = list.row_count();
    run.report.results.push_back(std::move(list));
    if (completed) run.AddMessage(RowsAffectedText(static_cast<long long>(fetched)));
  } catch (const RowFetchError& e) {
    // The cancel reached the result before its first row; that is no error.
    if (e.outcome().status == CallStatus::kCancelled) return;
    run.report.has_errors = true;
    if (e.outcome().records.empty() && !e.outcome().connection_lost) {
      run.AddMessage(e.what());
    } else {
      run.ReportErrors(e.outcome());
    }
  } catch (const std::exception& e) {
    run.report.has_errors = true;
    run.AddMessage(e.what());
  }
}

// Walks the results of a batch that executed.
void WalkResults(RunContext& run, ServerCommand& command, CallOutcome current) {
  while (command.HasResult() && !run.Stopped()) {
    run.ReportErrors(current);
    long long affected = command.RowsAffected();
    if (command.IsRowSet()) {
      FetchResult(run, command);
    } else if (!run.info_only && affected >= 0) {
      run.AddMessage(RowsAffectedText(affected));
    }
    if (run.control.cancelled()) break;
    current = command.NextResult();
    if (current.status != CallStatus::kOk) {
      run.ReportFailure(current);
      current.records.clear();
      current.connection_lost = false;
    }
  }
}

void RunBatch(RunContext& run, ServerCommand& command, const std::string& batch) {
  auto start = std::chrono::steady_clock::now();
  CallOutcome outcome;
  try {
    outcome = command.Execute(batch);
  } catch (const std::exception& e) {
    run.report.timings_ms.push_back(ElapsedMs(start));
    run.AddMessage(e.what());
    run.report.has_errors = true;
    return;
  }
  run.report.timings_ms.push_back(ElapsedMs(start));
  if (outcome.status != CallStatus::kOk) {
    run.ReportFailure(outcome);
    return;
  }
  WalkResults(run, command, std::move(outcome));
}

// Switches parse-only mode; false (with the reason reported) when it failed.
bool SwitchParseOnly(RunContext& run, const std::optional<std::string_view>& sql) {
  if (!sql) {
    run.report.has_errors = true;
    run.AddMessage("此服务器不支持仅分析模式。");
    return false;
  }
  CallOutcome outcome = run.session.ExecuteNoRecords(std::string(*sql));
  if (outcome.status == CallStatus::kOk) return true;
  run.report.has_errors = outcome.status != CallStatus::kCancelled;
  run.ReportErrors(outcome);
  return false;
}

void Run(RunContext& run) {
  std::vector<std::string> batches = SplitBatches(run.request.script);
  if (!run.session.IsOpen()) {
    run.ReportErrors(run.session.Reopen());
    if (!run.session.IsOpen()) return;
  }
  std::unique_ptr<ServerCommand> command = run.session.NewCommand();
  run.control.Attach(command.get());
  // The command must be detached before it goes, whatever the path.
  struct DetachOnExit {
    RunControl& control;
    ~DetachOnExit() { control.Detach(); }
  } detach{run.control};

  const ServerDialect& dialect = run.session.dialect();
  if (run.request.parse_only && !SwitchParseOnly(run, dialect.parse_only_on)) return;
  for (const std::string& batch : batches) {
    if (run.Stopped()) break;
    RunBatch(run, *command, batch);
  }
  command->CloseResult();
  run.control.Detach();
  command.reset();
  if (run.request.parse_only && !SwitchParseOnly(run, dialect.parse_only_off)) return;
  if (run.control.cancelled()) run.AddMessage(kCancelledText);
}

}  // namespace

std::string RowsAffectedText(long long rows) { return "\r\n（所影响的行数为 " + std::to_string(rows) + " 行）\r\n"; }

RunReport RunBatches(ServerSession& session, const RunRequest& request, RunControl& control) {
  RunContext run{session, request, control, RunReport{}};
  if (request.script.empty()) return std::move(run.report);
  try {
    Run(run);
  } catch (const std::exception& e) {
    // Something the server side could not even report ends the run; what was
    // collected so far is still shown.
    run.report.has_errors = true;
    run.AddMessage(e.what());
  }
  if (run.control.cancelled()) run.report.cancelled = true;
  return std::move(run.report);
}

}  // namespace lunvar
