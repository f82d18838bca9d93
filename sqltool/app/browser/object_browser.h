// The object browser panel: the registered servers in a list at the top and
// the objects of the chosen one in a tree, each group loaded on its first
// expansion over the panel's own connection.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/core/browser/object_tree.h"
#include "sqltool/core/browser/server_registry.h"

namespace lunvar {

// Opens the panel's connection for a registered server; throws
// std::exception with the server's text when that fails.
using BrowserSessionOpener = std::function<std::unique_ptr<ServerSession>(const ServerInfo&)>;
// The ODBC opener (application name "Tamblor-对象浏览器").
BrowserSessionOpener OdbcBrowserOpener();

class ObjectBrowser : public QWidget {
  Q_OBJECT

 public:
  ObjectBrowser(UserPrompts& prompts, BrowserSessionOpener opener, QWidget* parent = nullptr);

  void AddServer(const ServerLogin& login, const std::string& server_name, const std::string& login_name);
  // Connects to the selected server and shows its databases.
  void ConnectSelectedServer();
  // Reloads the groups of the selected node on their next expansion.
  void RefreshSelected();
  // Whether refresh applies to `item` (it has data).
  bool CanRefresh(const QTreeWidgetItem* item) const;

  QComboBox* server_box() const { return servers_; }
  QTreeWidget* tree() const { return tree_; }
  QAction* refresh_action() const { return refresh_; }

 private:
  enum Role { kGroupIndexRole = Qt::UserRole, kObjectKindRole };

  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const BrowserNode& node);
  void Expanding(QTreeWidgetItem* item);
  void ResetGroup(QTreeWidgetItem* group);
  void PopupAt(const QPoint& position);

  UserPrompts& prompts_;
  BrowserSessionOpener opener_;
  ServerRegistry registry_;
  std::unique_ptr<ServerSession> session_;
  // Group data by index; an item holds its index.
  std::vector<GroupInfo> groups_;
  QComboBox* servers_;
  QTreeWidget* tree_;
  QAction* refresh_;
};

}  // namespace lunvar
