/*
 * Joins an editor, a result pane and a status bar to one server session. ExecuteQuery and
 * ParseQuery clear the pane and hand the text to runner_; when the run ends, RunEnded queues
 * FinishRun, which collects the report and fills messages, grids and caption. The window's own
 * statements go through statements_ on the same session_. InitConnection comes first, as it fills
 * the names and the title that the caption shows. file_path_ changes only once a file was opened
 * or written.
 */
#include "sqltool/app/window/query_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QSaveFile>
#include <QScrollArea>
#include <QThread>

#include "sqltool/app/forms/form_variant.h"
#include "sqltool/core/window/script_text.h"

namespace lunvar {
namespace {

// Turns a CR LF pair into one LF, so "a\r\nb" becomes "a\nb"; a lone CR or LF passes unchanged.
QString FromCrLf(const std::string& text) {
  QString q = QString::fromStdString(text);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return q;
}

}  // namespace

// statements_ and runner_ are built from *session_, so session_ must stay declared before them:
// members are initialised in declaration order. The message callback writes to messages_, which
// exists only once the body below has created it, so no statement may run earlier.
QueryWindow::QueryWindow(std::unique_ptr<ServerSession> session, std::string connection_string,
                         UntitledNumbers& numbers, UserPrompts& prompts, FetchPath fetch_path, QWidget* parent)
    : QWidget(parent),
      session_(std::move(session)),
      connection_string_(std::move(connection_string)),
      numbers_(numbers),
      prompts_(prompts),
      statements_(*session_, [this](const std::string& text) { AddMessageLine(text); }),
      runner_(*session_, *this, fetch_path) {
  // The next run opens a connection that one of the window's own statements
  // found broken.
  statements_.OnConnectionBroken([this] { runner_.MarkConnectionBroken(); });
  setWindowTitle(QStringLiteral("查询"));
  resize(kQueryWindowSize);
  setFont(SongFont(12));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  splitter_ = new QSplitter(Qt::Vertical, this);
  editor_ = new QPlainTextEdit(splitter_);
  QFont mono(QStringLiteral("Courier New"));
  mono.setPixelSize(16);
  mono.setStyleHint(QFont::Monospace);
  editor_->setFont(mono);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setTabChangesFocus(false);
  pages_ = new QTabWidget(splitter_);
  pages_->setTabPosition(QTabWidget::South);
  result_scroll_ = new QScrollArea;
  result_scroll_->setFrameShape(QFrame::NoFrame);
  result_scroll_->setWidgetResizable(true);
  result_panel_ = new QWidget;
  result_layout_ = new QVBoxLayout(result_panel_);
  result_layout_->setContentsMargins(0, 0, 0, 0);
  result_layout_->setSpacing(2);
  result_scroll_->setWidget(result_panel_);
  pages_->addTab(result_scroll_, QStringLiteral("网格"));
  messages_ = new QPlainTextEdit;
  messages_->setReadOnly(true);
  messages_->setLineWrapMode(QPlainTextEdit::NoWrap);
  pages_->addTab(messages_, QStringLiteral("消息"));
  splitter_->setHandleWidth(3);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 1);
  layout->addWidget(splitter_);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  status_->showMessage(QString::fromUtf8(kStatusReady));
  layout->addWidget(status_);
  setFocusProxy(editor_);
}

QueryWindow::~QueryWindow() = default;

// Take() comes after both reads, so a window that fails here uses up no untitled number. The names
// go through locals and are stored together.
bool QueryWindow::InitConnection() {
  database_ = session_->CurrentDatabase();
  std::optional<std::string> server = statements_.ServerName();
  if (!server) return false;
  std::optional<std::string> login = statements_.LoginName();
  if (!login) return false;
  server_name_ = *server;
  login_name_ = *login;
  title_ = numbers_.Take();
  UpdateCaption();
  // At a height of 407 each half asks for 203 pixels; the splitter scales both to its real room,
  // so only their ratio counts.
  splitter_->setSizes({height() / 2, height() / 2});
  return true;
}

// The stored name and the caption change only after the statement succeeded. Unlike the end of a
// run, this emits no databaseChanged.
bool QueryWindow::UseDatabase(const std::string& name) {
  if (!statements_.UseDatabase(name)) return false;
  database_ = name;
  UpdateCaption();
  return true;
}

std::optional<std::vector<std::string>> QueryWindow::GetDatabaseList() { return statements_.DatabaseList(); }

void QueryWindow::UpdateCaption() {
  setWindowTitle(QString::fromStdString(WindowCaption(server_name_, database_, login_name_, title_)));
}

void QueryWindow::AddMessageLine(const std::string& text) { messages_->appendPlainText(FromCrLf(text)); }

// Runs.

std::string QueryWindow::Selection() const {
  QString selected = editor_->textCursor().selectedText();
  // Qt marks the line breaks of a selection with U+2029. SplitLines breaks only at CR and LF, so
  // left in place they would hide a GO line.
  selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return selected.toStdString();
}

void QueryWindow::ExecuteQuery() {
  // Must come before ClearResults, so that a second request during a run leaves the pane as it is.
  if (runner_.executing()) return;
  ClearResults();
  runner_.Execute(editor_->toPlainText().toStdString(), Selection());
}

void QueryWindow::ParseQuery() {
  if (runner_.executing()) return;
  ClearResults();
  runner_.Parse(editor_->toPlainText().toStdString(), Selection());
}

void QueryWindow::CancelExecution() { runner_.Cancel(); }

void QueryWindow::StatusChanged(const std::string& text) { status_->showMessage(QString::fromStdString(text)); }

// The queued call returns at once and FinishRun runs later from the window's event loop, so the
// widgets are touched on their own thread. Qt finds FinishRun by its name at run time, so it must
// stay a slot.
void QueryWindow::RunEnded() { QMetaObject::invokeMethod(this, "FinishRun", Qt::QueuedConnection); }

void QueryWindow::FinishRun() {
  // The run counts as executing until it is collected just below; a call that finds none has
  // nothing to show.
  if (!runner_.executing()) return;
  FinishedRun finished = runner_.FinishRun();
  std::string text;
  for (std::size_t i = 0; i < finished.message_lines.size(); ++i) {
    if (i > 0) text += "\n";
    text += finished.message_lines[i];
  }
  // Replaces whatever the box holds, so the report must carry all lines to be shown. The lines "a"
  // and "b" arrive as "a\nb", with no break at the end.
  messages_->setPlainText(QString::fromStdString(text));
  AddResultGrids(std::move(finished.results));
  // Page 0 is the grid tab and page 1 the messages tab, in the order the constructor adds them.
  pages_->setCurrentIndex(finished.page == ResultPage::kGrid ? 0 : 1);
  // The run may have switched databases. With the connection gone, the last known name stays in
  // the caption and databaseChanged is not emitted; runFinished follows either way.
  if (session_->IsOpen()) {
    database_ = finished.database;
    UpdateCaption();
    emit databaseChanged();
  }
  emit runFinished();
}

// Results.

void QueryWindow::ClearResults() {
  pages_->setCurrentIndex(0);
  // grids() answers a separate vector, so the loop is not disturbed when the layout drops a
  // deleted grid. The next loop takes out what remains, such as the trailing stretch.
  for (DataGrid* grid : grids()) delete grid;
  while (QLayoutItem* item = result_layout_->takeAt(0)) delete item;
  messages_->clear();
}

std::vector<DataGrid*> QueryWindow::grids() const {
  std::vector<DataGrid*> found;
  for (int i = 0; i < result_layout_->count(); ++i) {
    // A stretch item has no widget; the cast then gives null and the item is skipped.
    if (auto* grid = qobject_cast<DataGrid*>(result_layout_->itemAt(i)->widget())) found.push_back(grid);
  }
  return found;
}

void QueryWindow::AddResultGrids(std::vector<RowDataList> results) {
  const bool single = results.size() == 1;
  for (RowDataList& rows : results) {
    auto* grid = new DataGrid(std::move(rows), result_panel_);
    connect(grid, &DataGrid::copyRequested, this, [this, grid] { CopyGridText(grid); });
    if (single) {
      result_layout_->addWidget(grid, 1);  // one grid fills the page
    } else {
      grid->setFixedHeight(kStackedGridHeight);
      result_layout_->addWidget(grid);
    }
  }
  // Takes up the spare height below stacked grids: three results give three grids of 120 pixels at
  // the top, not spread over the page.
  if (!single) result_layout_->addStretch(1);
}

void QueryWindow::CopyGridText(DataGrid* grid) {
  if (grid != nullptr) QApplication::clipboard()->setText(grid->SelectionAsText());
}

void QueryWindow::ToggleResultPane() { pages_->setVisible(!pages_->isVisible()); }

// isHidden() asks about the pane itself, so the answer is also true while the window around it has
// not been shown yet.
bool QueryWindow::ResultPaneVisible() const { return !pages_->isHidden(); }

// Script files.

void QueryWindow::OpenFile() {
  const QString path = prompts_.ChooseOpenFile(this);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    prompts_.ShowError("无法打开文件 " + path.toStdString() + "：" + file.errorString().toStdString());
    return;
  }
  const QByteArray bytes = file.readAll();
  editor_->setPlainText(QString::fromStdString(ScriptFileToText(std::string_view(bytes.constData(), bytes.size()))));
  editor_->document()->setModified(false);
  file_path_ = path.toStdString();
  title_ = file_path_;
  UpdateCaption();
}

bool QueryWindow::WriteScript(const QString& path) {
  // Converted before the file is opened, so text that cannot be saved never touches the disk.
  std::optional<std::string> bytes = TextToScriptFile(editor_->toPlainText().toStdString());
  if (!bytes) {
    prompts_.ShowError("脚本中有GBK无法保存的字符，未保存。");
    return false;
  }
  // A failed write leaves the old file whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes->data(), static_cast<qint64>(bytes->size())) < 0 ||
      !file.commit()) {
    prompts_.ShowError("无法保存文件 " + path.toStdString() + "：" + file.errorString().toStdString());
    return false;
  }
  editor_->document()->setModified(false);
  return true;
}

bool QueryWindow::SaveFile() {
  // An untitled window always asks for a name.
  if (file_path_.empty()) return SaveFileAs();
  // An unchanged script counts as saved, without writing the file again.
  if (!editor_->document()->isModified()) return true;
  return WriteScript(QString::fromStdString(file_path_));
}

// False means a cancelled dialog or a failed write; the window then keeps its old path and title.
bool QueryWindow::SaveFileAs() {
  const QString path = prompts_.ChooseSaveFile(this);
  if (path.isEmpty()) return false;
  if (!WriteScript(path)) return false;
  file_path_ = path.toStdString();
  title_ = file_path_;
  UpdateCaption();
  return true;
}

// Closing.

bool QueryWindow::modified() const { return editor_->document()->isModified(); }

// Events must keep running during the wait, because the run is collected by the queued FinishRun,
// which a blocking wait would hold back. Other slots of the window can therefore run in here. The
// sleep keeps an idle round from spinning.
void QueryWindow::CancelRunAndWait() {
  runner_.Cancel();
  while (runner_.executing() && !QCoreApplication::closingDown()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (runner_.executing()) QThread::msleep(50);
  }
}

long long QueryWindow::OpenTransactions() {
  // A count that could not be read is answered as 0.
  std::optional<long long> count = statements_.OpenTransactions();
  return count.value_or(0);
}

void QueryWindow::EndTransactions(bool commit) { statements_.EndTransactions(commit); }

// Ignoring the event keeps the window open. ClosingWindow is a private base, so only code inside
// the class can pass *this as one.
void QueryWindow::closeEvent(QCloseEvent* event) {
  if (MayClose(*this, prompts_)) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool QueryWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) emit activated();
  return QWidget::event(event);
}

}  // namespace lunvar
