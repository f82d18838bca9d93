// The program's main window: query windows in an MDI area, the object
// browser on the left, the actions that work on the active query window,
// and the database list that follows it.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>

#include <functional>
#include <memory>
#include <string>

#include "sqltool/app/browser/object_browser.h"
#include "sqltool/app/connect/connect_dialog.h"
#include "sqltool/app/forms/form_variant.h"
#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/app/window/query_window.h"

namespace lunvar {

// A combo box that asks to be filled before it drops down.
class DatabaseBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
  std::function<void()> before_popup;
  void showPopup() override {
    if (before_popup) before_popup();
    QComboBox::showPopup();
  }
};

struct MainWindowParts {
  const FormVariant& forms;
  UserPrompts& prompts;
  SessionOpener open_session;         // query windows
  BrowserSessionOpener open_browser;  // the object browser
  std::string driver_manager_version;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(MainWindowParts parts, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Makes a query window over an open session and shows it; null (the
  // session dropped) when the window could not read its names.
  QueryWindow* AddQueryWindow(std::unique_ptr<ServerSession> session, std::string connection_string);
  QueryWindow* ActiveQuery() const;
  bool ActiveQueryIdle() const;
  // Enables and checks the actions for the active window.
  void UpdateActions();

  void ActConnect();
  void ActNew();
  void ShowAbout();

  QMdiArea* mdi() const { return mdi_; }
  DatabaseBox* database_box() const { return databases_; }
  ObjectBrowser* object_browser() const { return browser_; }
  QWidget* object_browser_panel() const { return browser_panel_; }
  QAction* action(const QString& name) const;
  FetchPath fetch_path() const { return fetch_path_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* MakeAction(const QString& name, const QString& text, const QKeySequence& shortcut,
                      std::function<void()> run);
  void BuildActions();
  void BuildMenusAndToolbar();
  void FillDatabaseList();
  void SelectDatabase(const std::string& name);
  void QueryActivated();
  void QueryDestroyed();
  void DatabaseChanged();
  void EditAction(const char* slot);

  MainWindowParts parts_;
  FetchPath fetch_path_;
  UntitledNumbers numbers_;
  QMdiArea* mdi_;
  DatabaseBox* databases_;
  QWidget* browser_panel_;
  ObjectBrowser* browser_;
  const QueryWindow* last_active_ = nullptr;
  std::map<QString, QAction*> actions_;
};

}  // namespace lunvar
