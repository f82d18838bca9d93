// A query window: an editor over its own connection, the results of its
// last run below, and the questions it asks before it closes.
//
// The window owns its session. Runs go through the core's QueryRunner; the
// run's end comes back to the window's thread as a queued call. The main
// window learns of activation, destruction and a changed database through
// queued signals.
#pragma once

#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/app/grid/data_grid.h"
#include "sqltool/core/batch/query_runner.h"
#include "sqltool/core/window/close_questions.h"
#include "sqltool/core/window/window_statements.h"
#include "sqltool/core/window/window_titles.h"

class QScrollArea;

namespace lunvar {

inline constexpr int kStackedGridHeight = 120;
// A new query window's size, its frame included.
inline constexpr QSize kQueryWindowSize(579, 407);

class QueryWindow : public QWidget, private QueryRunnerEvents, private ClosingWindow {
  Q_OBJECT

 public:
  // `numbers` and `prompts` must outlive the window. `connection_string`
  // opens copies of this connection (never shown).
  QueryWindow(std::unique_ptr<ServerSession> session, std::string connection_string, UntitledNumbers& numbers,
              UserPrompts& prompts, FetchPath fetch_path, QWidget* parent = nullptr);
  ~QueryWindow() override;

  // Reads the server and login names and takes an untitled number; false
  // (the window is to be dropped) when a statement failed.
  bool InitConnection();
  bool UseDatabase(const std::string& name);
  std::optional<std::vector<std::string>> GetDatabaseList();
  const std::string& connection_string() const { return connection_string_; }

  void OpenFile();
  bool SaveFile();
  bool SaveFileAs();
  void ToggleResultPane();
  bool ResultPaneVisible() const;

  void ExecuteQuery();
  void ParseQuery();
  void CancelExecution();
  bool executing() const override { return runner_.executing(); }

  const std::string& database() const { return database_; }
  const std::string& server_name() const { return server_name_; }
  const std::string& login_name() const { return login_name_; }
  std::string title() const override { return title_; }

  QPlainTextEdit* editor() const { return editor_; }
  QPlainTextEdit* messages() const { return messages_; }
  QTabWidget* pages() const { return pages_; }
  QStatusBar* status_bar() const { return status_; }
  std::vector<DataGrid*> grids() const;
  // Puts the active grid's selection on the clipboard.
  void CopyGridText(DataGrid* grid);

 signals:
  void activated();
  void databaseChanged();
  // A run's results and messages are shown.
  void runFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private slots:
  void FinishRun();

 private:
  // QueryRunnerEvents
  void StatusChanged(const std::string& text) override;
  void RunEnded() override;
  // ClosingWindow
  void CancelRunAndWait() override;
  long long OpenTransactions() override;
  void EndTransactions(bool commit) override;
  bool modified() const override;
  bool Save() override { return SaveFile(); }

  void AddMessageLine(const std::string& text);
  void UpdateCaption();
  void ClearResults();
  void AddResultGrids(std::vector<RowDataList> results);
  bool WriteScript(const QString& path);
  std::string Selection() const;

  std::unique_ptr<ServerSession> session_;
  const std::string connection_string_;
  UntitledNumbers& numbers_;
  UserPrompts& prompts_;
  WindowStatements statements_;
  QueryRunner runner_;

  std::string database_;
  std::string title_;
  std::string file_path_;  // empty for an untitled window
  std::string server_name_;
  std::string login_name_;

  QStatusBar* status_;
  QSplitter* splitter_;
  QPlainTextEdit* editor_;
  QTabWidget* pages_;
  QScrollArea* result_scroll_;
  QWidget* result_panel_;
  QVBoxLayout* result_layout_;
  QPlainTextEdit* messages_;
};

}  // namespace lunvar
