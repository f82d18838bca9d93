/*
 * Fills a tree with one server's objects over the panel's own session. Choosing a server opens the
 * session, loads its databases and rebuilds the tree; a group's children are fetched through that
 * session when the group is expanded. Items hold only an index into groups_, so the tree and
 * groups_ are cleared together, and groups_ otherwise only grows. Refreshing drops a group's
 * children, and the next expansion fetches them again.
 */
#include "sqltool/app/browser/object_browser.h"

#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <exception>

#include "sqltool/app/browser/tree_icons.h"
#include "sqltool/core/connect/connect_failure.h"
#include "sqltool/core/connect/connection_string.h"
#include "sqltool/core/session/odbc_session.h"

namespace lunvar {
namespace {

// Marked nodes (databases, tables, procedures, functions) can be refreshed.
constexpr int kUnmarked = -1;

// Shows the wait cursor for one scope. Qt stacks override cursors, so each set needs one restore;
// the destructor gives it on early returns and exceptions too, and a copy would restore twice.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

BrowserSessionOpener OdbcBrowserOpener() {
  return [](const ServerInfo& info) -> std::unique_ptr<ServerSession> {
    return OdbcSession::OpenAny(BuildConnectionString(info.login, kBrowserApplicationName, OdbcDriverName()));
  };
}

ObjectBrowser::ObjectBrowser(UserPrompts& prompts, BrowserSessionOpener opener, QWidget* parent)
    : QWidget(parent), prompts_(prompts), opener_(std::move(opener)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  servers_ = new QComboBox(this);
  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(servers_);
  layout->addWidget(tree_, 1);
  refresh_ = new QAction(QStringLiteral("刷新(&R)"), this);
  refresh_->setShortcut(QKeySequence(Qt::Key_F5));
  // The activated signal comes from a user's choice, not from code, so the first AddServer makes
  // its entry current without connecting.
  connect(servers_, &QComboBox::activated, this, [this] { ConnectSelectedServer(); });
  connect(tree_, &QTreeWidget::itemExpanded, this, &ObjectBrowser::Expanding);
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, &ObjectBrowser::PopupAt);
  connect(refresh_, &QAction::triggered, this, &ObjectBrowser::RefreshSelected);
}

void ObjectBrowser::AddServer(const ServerLogin& login, const std::string& server_name, const std::string& login_name) {
  std::optional<std::string> text = registry_.Add(login, server_name, login_name);
  // The entry carries its registry index: with three servers registered, the new one carries 2.
  // ConnectSelectedServer looks the server up by this number, not by its position in the box.
  if (text) servers_->addItem(QString::fromStdString(*text), static_cast<int>(registry_.size() - 1));
}

void ObjectBrowser::ConnectSelectedServer() {
  const int index = servers_->currentIndex();
  if (index < 0) return;
  BusyCursor busy;
  const ServerInfo& info = registry_.at(static_cast<std::size_t>(servers_->itemData(index).toInt()));
  // The old session goes before the new one opens. If opening or loading fails, the old tree
  // remains with a null session_, and Expanding does nothing until a later connect succeeds.
  session_.reset();
  std::vector<BrowserNode> databases;
  try {
    session_ = opener_(info);
  } catch (const std::exception& e) {
    prompts_.ShowError(ConnectFailureText(e));
    return;  // the previous tree stays
  }
  try {
    databases = LoadDatabases(*session_);
  } catch (const std::exception& e) {
    // A session that cannot browse is of no use: it goes at once rather
    // than sit idle on the server.
    session_.reset();
    prompts_.ShowError(e.what());
    return;  // the previous tree stays
  }
  tree_->clear();
  groups_.clear();
  auto* root = new QTreeWidgetItem(tree_);
  root->setText(0, QString::fromStdString(info.server_name));
  root->setIcon(0, TreeIcon(kImageServer));
  // Without this value the role would read as 0, which is not kUnmarked, and CanRefresh would
  // accept the server node.
  root->setData(0, kObjectKindRole, kUnmarked);
  for (const BrowserNode& node : databases) AddNode(root, node);
  // This raises itemExpanded as well; the root has no group index, so Expanding returns at once.
  root->setExpanded(true);
}

QTreeWidgetItem* ObjectBrowser::AddNode(QTreeWidgetItem* parent, const BrowserNode& node) {
  auto* item = new QTreeWidgetItem(parent);
  item->setText(0, QString::fromStdString(node.text));
  QIcon icon = TreeIcon(node.image);
  if (node.selected_image != node.image) icon.addPixmap(TreeIcon(node.selected_image).pixmap(16), QIcon::Selected);
  item->setIcon(0, icon);
  const bool marked = node.kind == ObjectKind::kDatabase || node.kind == ObjectKind::kTable ||
                      node.kind == ObjectKind::kProcedure || node.kind == ObjectKind::kFunction;
  item->setData(0, kObjectKindRole, marked ? static_cast<int>(node.kind) : kUnmarked);
  if (node.group) {
    groups_.push_back(*node.group);
    item->setData(0, kGroupIndexRole, static_cast<int>(groups_.size() - 1));
    // An item without children shows no expander by default, and the user could not open the group
    // to load it.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  for (const BrowserNode& child : node.children) AddNode(item, child);
  return item;
}

void ObjectBrowser::Expanding(QTreeWidgetItem* item) {
  QVariant index = item->data(0, kGroupIndexRole);
  // Children already present mean the group is loaded, so opening it again costs no query.
  if (!index.isValid() || item->childCount() > 0 || session_ == nullptr) return;
  BusyCursor busy;
  std::vector<BrowserNode> children;
  try {
    children = LoadGroup(*session_, groups_.at(static_cast<std::size_t>(index.toInt())));
  } catch (const std::exception& e) {
    // Collapsed again, the group can raise itemExpanded once more; left open, it would just stay
    // empty.
    item->setExpanded(false);
    prompts_.ShowError(e.what());
    return;  // loaded again on the next expansion
  }
  for (const BrowserNode& child : children) AddNode(item, child);
  // An empty group loses its expander until ResetGroup gives it back.
  if (children.empty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// Puts a group back to its state before loading. takeChildren hands over ownership, so the items
// are deleted here. Entries the deleted items had in groups_ stay, which keeps the indexes of the
// other items valid.
void ObjectBrowser::ResetGroup(QTreeWidgetItem* group) {
  group->setExpanded(false);
  qDeleteAll(group->takeChildren());
  group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

bool ObjectBrowser::CanRefresh(const QTreeWidgetItem* item) const {
  if (item == nullptr) return false;
  return item->data(0, kGroupIndexRole).isValid() || item->data(0, kObjectKindRole).toInt() != kUnmarked;
}

void ObjectBrowser::RefreshSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (item == nullptr) return;
  if (item->data(0, kGroupIndexRole).isValid()) {
    ResetGroup(item);
  } else if (item->data(0, kObjectKindRole).toInt() != kUnmarked) {
    // A marked object has no group index of its own, so the groups directly below it are reset
    // instead.
    for (int i = 0; i < item->childCount(); ++i) {
      if (item->child(i)->data(0, kGroupIndexRole).isValid()) ResetGroup(item->child(i));
    }
  }
}

void ObjectBrowser::PopupAt(const QPoint& position) {
  // RefreshSelected works on the current item, so the item under the pointer is made current
  // first. Over empty space the earlier current item is kept.
  if (QTreeWidgetItem* under = tree_->itemAt(position)) tree_->setCurrentItem(under);
  refresh_->setEnabled(CanRefresh(tree_->currentItem()));
  QMenu menu(this);
  menu.addAction(refresh_);
  menu.exec(tree_->viewport()->mapToGlobal(position));
}

}  // namespace lunvar
