/*
 * Runs a window's script and turns what the run collected into display texts. Execute and Parse
 * both go through Start, which creates a BatchRun that reports back through the private
 * RunListener base. RunEnded, on the run's thread, stores the report under report_lock_ and
 * signals the window; the window's own thread then calls FinishRun, which joins the run, takes the
 * report and builds the FinishedRun.
 */
#include "sqltool/core/batch/query_runner.h"

#include "sqltool/core/batch/batch_splitter.h"

namespace lunvar {

std::vector<std::string> MessagePaneLines(const RunReport& report) {
  std::string text;
  for (std::size_t i = 0; i < report.messages.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += report.messages[i];
  }
  // The joined text is tested, not the message count: one empty message also gets the default
  // line, while two empty ones join to CR LF and do not.
  if (text.empty()) text = kNoMessageText;
  if (!report.timings_ms.empty()) {
    text += "\r\n\r\n耗时: ";
    for (long long ms : report.timings_ms) text += "\r\n " + std::to_string(ms);
  }
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

std::string FinishedStatus(const RunReport& report) {
  // Errors outrank a cancel, so a run cancelled after an error reports the errors.
  if (report.has_errors) return kStatusDoneWithErrors;
  if (report.cancelled) return kStatusCancelled;
  return kStatusDone;
}

ResultPage PageAfterRun(const RunReport& report) {
  if (report.results.empty() || report.has_errors) return ResultPage::kMessages;
  return ResultPage::kGrid;
}

QueryRunner::QueryRunner(ServerSession& session, QueryRunnerEvents& events, FetchPath fetch_path)
    : session_(session), events_(events), fetch_path_(fetch_path) {}

// The run must end before the members go: report_ and report_lock_ are declared after run_ and
// would be destroyed first, while RunEnded could still use them.
QueryRunner::~QueryRunner() { run_.reset(); }

bool QueryRunner::Execute(std::string_view editor_text, std::string_view selection) {
  return Start(editor_text, selection, false);
}

bool QueryRunner::Parse(std::string_view editor_text, std::string_view selection) {
  return Start(editor_text, selection, true);
}

bool QueryRunner::Start(std::string_view editor_text, std::string_view selection, bool parse_only) {
  if (executing_ || editor_text.empty()) return false;
  RunRequest request;
  request.script = std::string(selection.empty() ? editor_text : selection);
  request.parse_only = parse_only;
  request.fetch_path = fetch_path_;
  cancel_requested_ = false;
  if (connection_broken_ && session_.IsOpen()) {
    session_.Close();  // the run opens it again
    connection_broken_ = false;
  }
  SetStatus(kStatusExecuting);
  {
    std::lock_guard<std::mutex> hold(report_lock_);
    report_.reset();
  }
  executing_ = true;
  // The base is private, so the conversion has to happen inside the class; make_unique could not
  // do it.
  RunListener& listener = *this;
  run_ = std::make_unique<BatchRun>(session_, std::move(request), listener);
  return true;
}

void QueryRunner::Cancel() {
  cancel_requested_ = true;
  if (run_ == nullptr) return;
  run_->Cancel();
  SetStatus(kStatusCancelling);
}

FinishedRun QueryRunner::FinishRun() {
  if (run_ != nullptr) run_->Join();
  run_.reset();
  RunReport report;
  {
    std::lock_guard<std::mutex> hold(report_lock_);
    // Without a stored report the defaults stand: no errors, no results, the message page.
    if (report_) report = std::move(*report_);
    report_.reset();
  }
  executing_ = false;
  connection_broken_ = report.fatal;
  FinishedRun finished;
  if (session_.IsOpen()) finished.database = session_.CurrentDatabase();
  finished.message_lines = MessagePaneLines(report);
  finished.status = FinishedStatus(report);
  finished.page = PageAfterRun(report);
  finished.results = std::move(report.results);
  SetStatus(finished.status);
  return finished;
}

void QueryRunner::SetStatus(std::string text) {
  status_ = std::move(text);
  events_.StatusChanged(status_);
}

void QueryRunner::RunEnded(RunReport report) {
  {
    std::lock_guard<std::mutex> hold(report_lock_);
    report_ = std::move(report);
  }
  // Called with the lock released and the report stored, so the FinishRun it leads to finds the
  // report.
  events_.RunEnded();
}

}  // namespace lunvar
