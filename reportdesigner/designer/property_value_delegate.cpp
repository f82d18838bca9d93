/*
 * Picks the editor for a property value and converts line breaks on the way in and out. The
 * editor's type, chosen in createEditor, decides in the other two methods between the multi-line
 * path and the base class.
 */
#include "reportdesigner/designer/property_value_delegate.h"

#include <QPlainTextEdit>

namespace quorlan {
namespace {

bool IsMultiLine(const QString& value) { return value.contains(u'\n') || value.contains(u'\r'); }

// The line break `value` uses; LF when it has none.
QString LineBreakOf(const QString& value) {
  // Tested first, because a CR LF value would also match the lone CR test below.
  if (value.contains(QStringLiteral("\r\n"))) return QStringLiteral("\r\n");
  if (value.contains(u'\r')) return QStringLiteral("\r");
  return QStringLiteral("\n");
}

}  // namespace

QWidget* PropertyValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  if (!IsMultiLine(index.data(Qt::EditRole).toString())) {
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
  auto* editor = new QPlainTextEdit(parent);
  editor->setMinimumHeight(option.rect.height() * 4);
  return editor;
}

void PropertyValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* text_edit = qobject_cast<QPlainTextEdit*>(editor);
  if (text_edit == nullptr) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  QString value = index.data(Qt::EditRole).toString();
  // CR LF is replaced before CR; the other way round, each pair would become two line breaks.
  value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  text_edit->setPlainText(value);
}

void PropertyValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* text_edit = qobject_cast<QPlainTextEdit*>(editor);
  if (text_edit == nullptr) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  QString value = text_edit->toPlainText();
  // The model still holds the old value here, so its line break style can be read before setData
  // overwrites it.
  value.replace(u'\n', LineBreakOf(index.data(Qt::EditRole).toString()));
  model->setData(index, value, Qt::EditRole);
}

}  // namespace quorlan
