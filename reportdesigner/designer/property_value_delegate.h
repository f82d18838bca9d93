// Edits property values in the designer's property table. A value that holds
// line breaks (memo text, scripts) gets a multi-line editor, and its own kind
// of line break (CR LF, CR or LF) is kept when it comes back.
#pragma once

#include <QStyledItemDelegate>

namespace quorlan {

class PropertyValueDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace quorlan
