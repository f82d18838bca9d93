/*
 * Shows a report's elements in a tree beside a table of the current element's attributes, and
 * passes edits and saves on to the document. A change of the current tree item leads to
 * ShowProperties, which refills the table. A changed value cell comes back through
 * OnPropertyChanged, which writes it to the document and refreshes the title. The element index
 * ties these together: tree items carry it, items_ is ordered by it and shown_element_ holds the
 * one on display. Closing the window goes through the same Save path as the menu.
 */
#include "reportdesigner/designer/designer_window.h"

#include "reportdesigner/designer/property_value_delegate.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>

#include <utility>

namespace quorlan {
namespace {

constexpr int kElementRole = Qt::UserRole;
const QString kNameAttribute = QStringLiteral("Name");

// An element is listed by its Name property when it has one.
QString ElementLabel(const ReportElement& element) {
  const int name = element.FindAttribute(kNameAttribute);
  // An empty Name falls through to the tag as well, so clearing a name doesn't leave a blank row
  // in the tree.
  if (name >= 0 && !element.attributes[static_cast<size_t>(name)].value.isEmpty()) {
    return element.attributes[static_cast<size_t>(name)].value;
  }
  return element.tag;
}

}  // namespace

DesignerWindow::DesignerWindow(ReportDocument document, DesignerPrompts prompts, QWidget* parent)
    : QMainWindow(parent), document_(std::move(document)), prompts_(std::move(prompts)) {
  tree_ = new QTreeWidget;
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("对象"), QStringLiteral("类型")});
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);

  properties_ = new QTableWidget(0, 2);
  properties_->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
  properties_->horizontalHeader()->setStretchLastSection(true);
  properties_->verticalHeader()->setVisible(false);
  properties_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A view doesn't take ownership of its delegate, so the table is made the parent and deletes it.
  properties_->setItemDelegateForColumn(1, new PropertyValueDelegate(properties_));

  auto* splitter = new QSplitter;
  splitter->addWidget(tree_);
  splitter->addWidget(properties_);
  splitter->setStretchFactor(1, 1);
  setCentralWidget(splitter);
  resize(900, 600);

  BuildMenus();
  // Filled before the signals are connected, so building the tree doesn't trigger ShowProperties.
  // SelectElement below also needs items_ to be filled.
  FillTree();
  // Having no current item arrives as null and becomes -1, which empties the table.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    ShowProperties(current != nullptr ? current->data(0, kElementRole).toInt() : -1);
  });
  connect(properties_, &QTableWidget::itemChanged, this, &DesignerWindow::OnPropertyChanged);
  SelectElement(0);
  UpdateTitle();
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  save_action_ = file->addAction(QStringLiteral("保存(&S)"), this, [this] { Save(); });
  save_action_->setShortcut(QKeySequence::Save);
  save_as_action_ = file->addAction(QStringLiteral("另存为(&A)..."), this, [this] { SaveAs(); });
  save_as_action_->setShortcut(QKeySequence::SaveAs);
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);
}

void DesignerWindow::FillTree() {
  tree_->clear();
  // clear() has deleted the old items, so the pointers to them are dropped here too. The loop then
  // replaces each null by index.
  items_.assign(static_cast<size_t>(document_.ElementCount()), nullptr);
  for (int i = 0; i < document_.ElementCount(); ++i) {
    const ReportElement& element = document_.Element(i);
    // Parents come before their children in document order.
    QTreeWidgetItem* item = element.parent < 0 ? new QTreeWidgetItem(tree_)
                                               : new QTreeWidgetItem(items_[static_cast<size_t>(element.parent)]);
    item->setText(0, ElementLabel(element));
    item->setText(1, element.tag);
    item->setData(0, kElementRole, i);
    items_[static_cast<size_t>(i)] = item;
  }
  tree_->expandAll();
  tree_->resizeColumnToContents(0);
}

// Ignores an index outside items_. The tree signals only when its current item changes, so the
// direct ShowProperties call refills the table for an element that was already current.
void DesignerWindow::SelectElement(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  tree_->setCurrentItem(items_[static_cast<size_t>(index)]);
  ShowProperties(index);
}

int DesignerWindow::SelectedElement() const { return shown_element_; }

void DesignerWindow::ShowProperties(int element) {
  // Setting cells emits itemChanged, which OnPropertyChanged would take for edits and write to the
  // document.
  const QSignalBlocker blocker(properties_);
  // Set before the early return, so that -1 is remembered as nothing shown and OnPropertyChanged
  // stops on it.
  shown_element_ = element;
  properties_->setRowCount(0);
  if (element < 0 || element >= document_.ElementCount()) return;
  const std::vector<ReportAttribute>& attributes = document_.Element(element).attributes;
  properties_->setRowCount(static_cast<int>(attributes.size()));
  for (int row = 0; row < static_cast<int>(attributes.size()); ++row) {
    const ReportAttribute& attribute = attributes[static_cast<size_t>(row)];
    auto* name = new QTableWidgetItem(attribute.name);
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    properties_->setItem(row, 0, name);
    properties_->setItem(row, 1, new QTableWidgetItem(attribute.value));
  }
  properties_->resizeColumnToContents(0);
}

// Rows are added in attribute order, so the row is also the attribute's index: an edit in row 2
// while element 5 is shown calls SetAttributeValue(5, 2, ...).
void DesignerWindow::OnPropertyChanged(QTableWidgetItem* item) {
  if (item == nullptr || item->column() != 1 || shown_element_ < 0) return;
  const int row = item->row();
  QString error;
  if (!document_.SetAttributeValue(shown_element_, row, item->text(), &error)) {
    {
      // Without the blocker, putting the document's value back would run this method again. The
      // inner scope ends the blocking before the message is shown.
      const QSignalBlocker blocker(properties_);
      item->setText(document_.Element(shown_element_).attributes[static_cast<size_t>(row)].value);
    }
    prompts_.show_error(this, QStringLiteral("无法修改属性：%1").arg(error));
    return;
  }
  if (document_.Element(shown_element_).attributes[static_cast<size_t>(row)].name == kNameAttribute) {
    UpdateTreeLabel(shown_element_);
  }
  UpdateTitle();
}

void DesignerWindow::UpdateTreeLabel(int element) {
  items_[static_cast<size_t>(element)]->setText(0, ElementLabel(document_.Element(element)));
}

bool DesignerWindow::Save() {
  if (document_.FileName().isEmpty()) return SaveAs();
  return SaveTo(document_.FileName());
}

bool DesignerWindow::SaveAs() {
  const QString path = prompts_.ask_save_path(this, document_.FileName());
  // An empty path means that no file was chosen. Returning false lets closeEvent keep the window
  // open.
  if (path.isEmpty()) return false;
  return SaveTo(path);
}

bool DesignerWindow::SaveTo(const QString& path) {
  QString error;
  if (!document_.SaveAs(path, &error)) {
    prompts_.show_error(this, QStringLiteral("无法保存报表 %1：%2").arg(QDir::toNativeSeparators(path), error));
    return false;
  }
  UpdateTitle();
  return true;
}

void DesignerWindow::UpdateTitle() {
  const QString name =
      document_.FileName().isEmpty() ? QStringLiteral("未命名") : QDir::toNativeSeparators(document_.FileName());
  // Qt shows [*] as the modified mark or hides it, as setWindowModified tells it, so the
  // placeholder has to stay in the title.
  setWindowTitle(QStringLiteral("%1[*] - Quorlan").arg(name));
  setWindowModified(document_.IsModified());
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
  if (document_.IsModified()) {
    switch (prompts_.ask_save_changes(this)) {
      case SaveChoice::kSave:
        // For a report without a file name this asks for a path, so backing out of that question
        // keeps the window open too.
        if (!Save()) {
          event->ignore();
          return;
        }
        break;
      case SaveChoice::kDiscard: break;
      case SaveChoice::kCancel: event->ignore(); return;
    }
  }
  event->accept();
}

}  // namespace quorlan
