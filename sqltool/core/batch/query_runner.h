// A query window's side of running its script: starting a run, cancelling
// it, and turning what the run collected into what the window shows.
//
// Without widgets: the window calls these from its own thread and shows the
// texts it is given.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sqltool/core/batch/batch_run.h"
#include "sqltool/core/rows/row_data_list.h"
#include "sqltool/core/session/server_session.h"

namespace lunvar {

// Status bar texts of a window.
inline constexpr const char* kStatusReady = "就绪";
inline constexpr const char* kStatusExecuting = "正在执行批查询...";
inline constexpr const char* kStatusCancelling = "正在取消批查询, 请等待...";
inline constexpr const char* kStatusDoneWithErrors = "批查询已完成, 但有错误.";
inline constexpr const char* kStatusCancelled = "批查询已取消.";
inline constexpr const char* kStatusDone = "批查询已完成.";
// The message pane's line when a run left no message.
inline constexpr const char* kNoMessageText = "命令执行成功.";

// The result pages of a window.
enum class ResultPage { kGrid, kMessages };

// What the window shows after a run.
struct FinishedRun {
  std::vector<std::string> message_lines;
  // One grid per entry, in order; the window owns them from now on.
  std::vector<RowDataList> results;
  std::string status;
  ResultPage page = ResultPage::kMessages;
  // The window's current database, read again (a USE may have changed it);
  // empty when the connection is closed.
  std::string database;
};

// The message pane lines of a run: its messages, "命令执行成功." when they
// hold no text, then the timings block.
std::vector<std::string> MessagePaneLines(const RunReport& report);
// The status bar text at the end of a run.
std::string FinishedStatus(const RunReport& report);
// The page to show at the end of a run with `report`.
ResultPage PageAfterRun(const RunReport& report);

// Implemented by the window.
class QueryRunnerEvents {
 public:
  virtual ~QueryRunnerEvents() = default;
  // The window's thread, from Execute/Parse/Cancel.
  virtual void StatusChanged(const std::string& text) = 0;
  // The run's thread, once per run when it has ended: the window asks its
  // own thread to call FinishRun.
  virtual void RunEnded() = 0;
};

// Owned by the window; `session` and `events` must outlive it. All calls
// come from the window's thread. Destroying it cancels a run still going and
// waits for it.
class QueryRunner : private RunListener {
 public:
  QueryRunner(ServerSession& session, QueryRunnerEvents& events, FetchPath fetch_path = FetchPath::kBound);
  ~QueryRunner() override;
  QueryRunner(const QueryRunner&) = delete;
  QueryRunner& operator=(const QueryRunner&) = delete;

  // Runs the selection when it is not empty, else the whole editor text.
  // False (nothing started) while a run is under way or with an empty editor.
  bool Execute(std::string_view editor_text, std::string_view selection);
  // The same in parse-only mode.
  bool Parse(std::string_view editor_text, std::string_view selection);
  // Cancels the run under way, if any.
  void Cancel();
  // After RunEnded: ends the run and answers what to show.
  FinishedRun FinishRun();

  bool executing() const { return executing_; }
  bool cancel_requested() const { return cancel_requested_; }
  // The last run broke the connection; the next run opens it again.
  bool connection_broken() const { return connection_broken_; }
  // One of the window's own statements found the connection broken.
  void MarkConnectionBroken() { connection_broken_ = true; }
  const std::string& status() const { return status_; }

 private:
  bool Start(std::string_view editor_text, std::string_view selection, bool parse_only);
  void SetStatus(std::string text);
  void RunEnded(RunReport report) override;

  ServerSession& session_;
  QueryRunnerEvents& events_;
  const FetchPath fetch_path_;
  bool executing_ = false;
  bool cancel_requested_ = false;
  bool connection_broken_ = false;
  std::string status_ = kStatusReady;
  std::unique_ptr<BatchRun> run_;
  std::mutex report_lock_;
  std::optional<RunReport> report_;
};

}  // namespace lunvar
