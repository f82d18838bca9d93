/*
 * Ties the query windows, the object browser and the database list together. Actions are built
 * once into a map, and the menus, the toolbar and UpdateActions look them up there by name. Most
 * commands find the active query window at the moment they run, so none is bound to a particular
 * window. Connecting and opening a new window both end in AddQueryWindow, which gives the session
 * to a QueryWindow and connects the signals that later refresh the list and the action states.
 */
#include "sqltool/app/main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "sqltool/app/main/about_box.h"
#include "sqltool/app/main/driver_manager.h"
#include "sqltool/core/connect/connect_failure.h"

namespace lunvar {
namespace {

// Marks the database list's item that stands for "no database reported".
constexpr int kNoDatabaseRole = Qt::UserRole + 1;

}  // namespace

// fetch_path_ is worked out from parts_, not from the moved-from parameter; this relies on parts_
// being declared before it in the class.
MainWindow::MainWindow(MainWindowParts parts, QWidget* parent)
    : QMainWindow(parent),
      parts_(std::move(parts)),
      fetch_path_(FetchPathForVersion(MajorMinor(parts_.driver_manager_version))) {
  setWindowTitle(QStringLiteral("Tamblor"));
  setFont(SongFont(parts_.forms.main_font_pixels));
  resize(parts_.forms.main_window_size);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  browser_panel_ = new QWidget(splitter);
  auto* panel_layout = new QVBoxLayout(browser_panel_);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel(QStringLiteral("对象浏览器"), browser_panel_), 1);
  auto* hide = new QToolButton(browser_panel_);
  hide->setAutoRaise(true);
  hide->setText(QStringLiteral("×"));
  header->addWidget(hide);
  panel_layout->addLayout(header);
  browser_ = new ObjectBrowser(parts_.prompts, parts_.open_browser, browser_panel_);
  panel_layout->addWidget(browser_, 1);
  mdi_ = new QMdiArea(splitter);
  // Only the MDI area stretches, so the browser panel keeps its width when the window grows.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({209, 600});
  setCentralWidget(splitter);
  databases_ = new DatabaseBox(this);
  databases_->setFixedWidth(125);
  databases_->before_popup = [this] { FillDatabaseList(); };
  statusBar();
  // The toolbar takes in databases_, so the list must exist by now; the connection below and
  // UpdateActions need the actions, so they cannot come earlier.
  BuildActions();
  BuildMenusAndToolbar();
  // The button triggers the action instead of hiding the panel itself, so both ways run the same
  // command.
  connect(hide, &QToolButton::clicked, action("ActObjBrowser"), &QAction::trigger);
  // QComboBox emits activated only for a choice made by the user. SelectDatabase and
  // FillDatabaseList can therefore change the current item without starting a switch on the
  // server.
  connect(databases_, &QComboBox::activated, this, [this](int index) {
    QueryWindow* query = ActiveQuery();
    if (query == nullptr) return;
    if (databases_->itemData(index, kNoDatabaseRole).toBool()) return;
    // A refused switch leaves the window's database selected.
    if (!query->UseDatabase(databases_->itemText(index).toStdString())) SelectDatabase(query->database());
  });
  // Activation is handled once the window's own activation has finished.
  connect(
      mdi_, &QMdiArea::subWindowActivated, this, [this] { QueryActivated(); }, Qt::QueuedConnection);
  auto* updater = new QTimer(this);
  connect(updater, &QTimer::timeout, this, &MainWindow::UpdateActions);
  // Polling catches changes that no signal connected here reports, such as a run starting; the
  // states lag by about 200 ms at most while the event loop is free.
  updater->start(200);
  UpdateActions();
  // Replaces the size set at the top whenever there is a primary screen.
  if (QScreen* screen = QApplication::primaryScreen()) setGeometry(screen->availableGeometry());
}

MainWindow::~MainWindow() = default;

// Null for an unknown name. UpdateActions uses the result unchecked, so a renamed action has to be
// renamed there and in the menu lists too.
QAction* MainWindow::action(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* MainWindow::MakeAction(const QString& name, const QString& text, const QKeySequence& shortcut,
                                std::function<void()> run) {
  auto* act = new QAction(text, this);
  act->setObjectName(name);
  if (!shortcut.isEmpty()) act->setShortcut(shortcut);
  if (run) {
    connect(act, &QAction::triggered, this, [run] { run(); });
  } else {
    // An action without a command stays grey, as UpdateActions touches none of these.
    act->setEnabled(false);
  }
  actions_[name] = act;
  return act;
}

// Works on the widget with the focus. The slot is called by its name at run time, so it must be
// spelled exactly as a QPlainTextEdit slot; the compiler does not check it. A grid answers to
// "copy" alone.
void MainWindow::EditAction(const char* slot) {
  QWidget* focus = QApplication::focusWidget();
  if (auto* editor = qobject_cast<QPlainTextEdit*>(focus)) {
    QMetaObject::invokeMethod(editor, slot);
  } else if (auto* grid = qobject_cast<DataGrid*>(focus); grid != nullptr && qstrcmp(slot, "copy") == 0) {
    if (QueryWindow* query = ActiveQuery()) query->CopyGridText(grid);
  }
}

void MainWindow::BuildActions() {
  // Turns a QueryWindow method into a command that looks up the active window on each trigger and
  // does nothing without one. It fits only void methods without arguments.
  auto active = [this](void (QueryWindow::*call)()) {
    return [this, call] {
      if (QueryWindow* query = ActiveQuery()) (query->*call)();
    };
  };
  MakeAction("ActConnect", "连接(&T)...", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { ActConnect(); });
  MakeAction("ActDisConnect", "断开(&D)", QKeySequence(Qt::CTRL | Qt::Key_F4), nullptr);
  MakeAction("ActAllDisConnect", "全部断开(&I)", QKeySequence(), nullptr);
  MakeAction("ActNew", "新建(&N)...", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { ActNew(); });
  QAction* open = MakeAction("ActOpen", "打开(&O)", QKeySequence(), active(&QueryWindow::OpenFile));
  // The first entry is the primary shortcut, the one a menu shows; left empty, it keeps the second
  // working without being shown.
  open->setShortcuts({QKeySequence(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P)});
  MakeAction("ActSave", "保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
    if (QueryWindow* query = ActiveQuery()) query->SaveFile();
  });
  MakeAction("ActSaveAs", "另存为(&A)...", QKeySequence(), [this] {
    if (QueryWindow* query = ActiveQuery()) query->SaveFileAs();
  });
  MakeAction("ActPrint", "打印(&P)...", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr);
  // Goes through closeEvent, so a query window can still refuse.
  MakeAction("ActQuit", "退出", QKeySequence(), [this] { close(); });
  MakeAction("ActExecute", "执行(&E)", QKeySequence(Qt::Key_F5), active(&QueryWindow::ExecuteQuery))
      ->setToolTip(QStringLiteral("执行"));
  MakeAction("ActParse", "分析", QKeySequence(), active(&QueryWindow::ParseQuery));
  MakeAction("ActCancelExec", "取消执行(&N)", QKeySequence(), active(&QueryWindow::CancelExecution))
      ->setToolTip(QStringLiteral("取消执行"));
  QAction* browser = MakeAction("ActObjBrowser", "对象浏览器", QKeySequence(),
                                [this] { browser_panel_->setVisible(!browser_panel_->isVisible()); });
  browser->setCheckable(true);
  MakeAction("ActResultBox", "结果窗格", QKeySequence(), active(&QueryWindow::ToggleResultPane))->setCheckable(true);
  MakeAction("ActAbout", "关于(&A)...", QKeySequence(), [this] { ShowAbout(); });
  MakeAction("EditCut1", "剪切(&T)", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { EditAction("cut"); });
  MakeAction("EditCopy1", "复制(&C)", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { EditAction("copy"); });
  MakeAction("EditPaste1", "粘贴(&P)", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { EditAction("paste"); });
  MakeAction("EditSelectAll1", "全选(&S)", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { EditAction("selectAll"); });
  MakeAction("EditUndo1", "撤消(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { EditAction("undo"); });
  MakeAction("SearchFind1", "查找(&F)...", QKeySequence(Qt::CTRL | Qt::Key_F), nullptr);
  MakeAction("SearchFindNext1", "重复上次查找(&N)", QKeySequence(Qt::Key_F3), nullptr);
  MakeAction("SearchReplace1", "替换(&R)", QKeySequence(Qt::CTRL | Qt::Key_H), nullptr);
  MakeAction("WindowCascade1", "层叠(&C)", QKeySequence(), [this] { mdi_->cascadeSubWindows(); });
  MakeAction("WindowTileHorizontal1", "横向平铺(&H)", QKeySequence(), [this] { mdi_->tileSubWindows(); });
  MakeAction("WindowTileVertical1", "纵向平铺(&T)", QKeySequence(), [this] { mdi_->tileSubWindows(); });
}

void MainWindow::BuildMenusAndToolbar() {
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (*name == '\0') {
        menu->addSeparator();
      } else {
        menu->addAction(action(name));
      }
    }
  };
  add(menuBar()->addMenu(QStringLiteral("文件(&F)")),
      {"ActConnect", "ActDisConnect", "ActAllDisConnect", "", "ActNew", "ActOpen", "ActSave", "ActSaveAs", "",
       "ActPrint", "", "ActQuit"});
  add(menuBar()->addMenu(QStringLiteral("编辑(&E)")),
      {"EditUndo1", "", "EditCut1", "EditCopy1", "EditPaste1", "EditSelectAll1", "", "SearchFind1", "SearchFindNext1",
       "SearchReplace1"});
  add(menuBar()->addMenu(QStringLiteral("查询(&Q)")), {"ActExecute", "ActCancelExec"});
  QMenu* windows = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
  // Rebuilt at each opening, since the windows and their titles change. clear() deletes the window
  // entries, which the menu owns, but not the shared actions, which belong to the main window. add
  // is captured by value because it is gone once this function returns.
  connect(windows, &QMenu::aboutToShow, this, [this, windows, add] {
    windows->clear();
    add(windows,
        {"ActObjBrowser", "ActResultBox", "", "WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1", ""});
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
      QAction* item = windows->addAction(sub->windowTitle());
      item->setCheckable(true);
      item->setChecked(sub == mdi_->activeSubWindow());
      connect(item, &QAction::triggered, mdi_, [this, sub] { mdi_->setActiveSubWindow(sub); });
    }
  });
  add(menuBar()->addMenu(QStringLiteral("帮助(&H)")), {"ActAbout"});
  QToolBar* bar = addToolBar(QStringLiteral("ToolBar1"));
  bar->setMovable(false);
  for (const char* name : {"ActNew", "ActOpen", "ActSave", "", "EditCut1", "EditCopy1", "EditPaste1", "SearchFind1", "",
                           "EditUndo1", "", "ActParse", "ActExecute", "ActCancelExec", ""}) {
    if (*name == '\0') {
      bar->addSeparator();
    } else {
      bar->addAction(action(name));
    }
  }
  bar->addWidget(databases_);
  bar->addSeparator();
  bar->addAction(action("ActObjBrowser"));
  bar->addAction(action("ActResultBox"));
}

QueryWindow* MainWindow::ActiveQuery() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  return sub == nullptr ? nullptr : qobject_cast<QueryWindow*>(sub->widget());
}

bool MainWindow::ActiveQueryIdle() const {
  QueryWindow* query = ActiveQuery();
  return query != nullptr && !query->executing();
}

void MainWindow::UpdateActions() {
  QueryWindow* query = ActiveQuery();
  const bool idle = ActiveQueryIdle();
  action("ActExecute")->setEnabled(idle);
  databases_->setEnabled(idle);
  action("ActParse")->setEnabled(idle);
  action("ActCancelExec")->setEnabled(query != nullptr && query->executing());
  // ActNew is among these because it reuses the active window's connection string and database;
  // ActConnect needs no window and stays enabled.
  for (const char* name : {"ActNew", "ActOpen", "ActSave", "ActSaveAs"}) action(name)->setEnabled(query != nullptr);
  // setChecked emits toggled, not triggered, so showing the real state here does not run the
  // command again.
  action("ActObjBrowser")->setChecked(browser_panel_->isVisible());
  action("ActResultBox")->setEnabled(query != nullptr);
  action("ActResultBox")->setChecked(query != nullptr && query->ResultPaneVisible());
}

QueryWindow* MainWindow::AddQueryWindow(std::unique_ptr<ServerSession> session, std::string connection_string) {
  auto* query =
      new QueryWindow(std::move(session), std::move(connection_string), numbers_, parts_.prompts, fetch_path_);
  // Checked before the window joins the MDI area: until then it has no parent and can be deleted
  // directly, without ever having been shown.
  if (!query->InitConnection()) {
    // The window goes; what the server said must not go with it.
    const std::string messages = query->messages()->toPlainText().toStdString();
    delete query;
    parts_.prompts.ShowError(messages.empty() ? "无法读取服务器名称和登录名。" : messages);
    return nullptr;
  }
  QMdiSubWindow* sub = mdi_->addSubWindow(query);
  // Closing the frame deletes it together with the query inside, which leads to the destroyed
  // signal below.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The area would otherwise size the frame to the window's size hint.
  sub->resize(kQueryWindowSize);
  // destroyed comes while the query is being torn down. Queuing the call lets that finish before
  // QueryDestroyed asks the area for its active window.
  connect(
      query, &QObject::destroyed, this, [this] { QueryDestroyed(); }, Qt::QueuedConnection);
  connect(
      query, &QueryWindow::databaseChanged, this, [this] { DatabaseChanged(); }, Qt::QueuedConnection);
  connect(query, &QueryWindow::runFinished, this, &MainWindow::UpdateActions);
  sub->show();
  mdi_->setActiveSubWindow(sub);
  query->setFocus();
  UpdateActions();
  return query;
}

void MainWindow::ActConnect() {
  ConnectDialog dialog(parts_.forms, parts_.prompts, parts_.open_session, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QueryWindow* query = AddQueryWindow(dialog.TakeSession(), dialog.connection_string());
  // AddQueryWindow has already shown the error; the browser gets no server for a failed window.
  if (query == nullptr) return;
  browser_->AddServer(dialog.Login(), query->server_name(), query->login_name());
}

void MainWindow::ActNew() {
  QueryWindow* active = ActiveQuery();
  if (active == nullptr) return;
  std::unique_ptr<ServerSession> session;
  try {
    session = parts_.open_session(active->connection_string());
  } catch (const std::exception& e) {
    parts_.prompts.ShowError(ConnectFailureText(e));
    return;
  }
  // The connection string need not name the database the active window is using now, so that is
  // read separately and switched to afterwards.
  const std::string database = active->database();
  QueryWindow* query = AddQueryWindow(std::move(session), active->connection_string());
  if (query != nullptr && !query->UseDatabase(database)) {
    // The window stays; its messages say why the switch failed.
  }
}

void MainWindow::ShowAbout() {
  AboutBox box(parts_.forms, QString::fromStdString(parts_.driver_manager_version), this);
  box.exec();
}

// The database list.

void MainWindow::SelectDatabase(const std::string& name) {
  // A server that reports no database gets an item saying so, which names
  // no database to switch to.
  const QString text = QString::fromStdString(DatabaseShown(name));
  int index = databases_->findText(text);
  // A missing name is appended, so the list need not have been filled first. With an empty list,
  // findText gives -1, the name is added, count() is 1 and index 0 is selected.
  if (index < 0) {
    databases_->addItem(text);
    index = databases_->count() - 1;
    if (name.empty()) databases_->setItemData(index, true, kNoDatabaseRole);
  }
  databases_->setCurrentIndex(index);
}

void MainWindow::FillDatabaseList() {
  QueryWindow* query = ActiveQuery();
  if (query == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::optional<std::vector<std::string>> names = query->GetDatabaseList();
  QApplication::restoreOverrideCursor();
  // On failure the old entries stay and drop down as they were.
  if (!names) return;
  databases_->clear();
  for (const std::string& name : *names) databases_->addItem(QString::fromStdString(name));
  // clear() removed the marked item too; SelectDatabase adds it again with its mark.
  if (query->database().empty()) {
    SelectDatabase(query->database());
    return;
  }
  int index = databases_->findText(QString::fromStdString(query->database()));
  if (index >= 0) databases_->setCurrentIndex(index);
}

void MainWindow::QueryActivated() {
  QueryWindow* query = ActiveQuery();
  // An activation without a window, or of the same one again, leaves the list alone. last_active_
  // is only compared, never dereferenced, so it may outlive its window.
  if (query != nullptr && query != last_active_) {
    SelectDatabase(query->database());
    last_active_ = query;
  }
  UpdateActions();
}

void MainWindow::QueryDestroyed() {
  if (mdi_->activeSubWindow() == nullptr) {
    databases_->clear();
    // A later window could be allocated at the same address; without this reset QueryActivated
    // would take it for the old one and leave the cleared list empty.
    last_active_ = nullptr;
  }
  UpdateActions();
}

// Asks the active window, not the sender: a change in a background window just selects the active
// one's database again, and its own is selected once it is activated.
void MainWindow::DatabaseChanged() {
  if (QueryWindow* query = ActiveQuery()) SelectDatabase(query->database());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Each window is asked to close, and one that refuses stays in the list and keeps the program
  // open. Windows that agreed are gone even then.
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace lunvar
