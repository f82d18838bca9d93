/*
 * Fills the prompt table with modal Qt dialogs that open over the given parent and return once the
 * user has answered.
 */
#include "reportdesigner/designer/designer_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quorlan {
namespace {

const char kCaption[] = "Quorlan";

SaveChoice AskSaveChanges(QWidget* parent) {
  const QMessageBox::StandardButton answer =
      QMessageBox::question(parent, QString::fromUtf8(kCaption), QStringLiteral("报表已修改，是否保存？"),
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChoice::kSave;
  if (answer == QMessageBox::Discard) return SaveChoice::kDiscard;
  // Cancel, Escape and closing the box all end here, so dismissing the question neither saves nor
  // drops the edits.
  return SaveChoice::kCancel;
}

QString AskSavePath(QWidget* parent, const QString& suggested) {
  // Cancelling the dialog gives a null QString, which is empty and so counts as the table's cancel
  // answer.
  return QFileDialog::getSaveFileName(parent, QStringLiteral("另存为"), suggested,
                                      QStringLiteral("报表文件 (*.fr3);;所有文件 (*)"));
}

void ShowError(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, QString::fromUtf8(kCaption), message);
}

}  // namespace

DesignerPrompts DesignerPrompts::Standard() {
  return DesignerPrompts{
      .ask_save_changes = AskSaveChanges,
      .ask_save_path = AskSavePath,
      .show_error = ShowError,
  };
}

}  // namespace quorlan
