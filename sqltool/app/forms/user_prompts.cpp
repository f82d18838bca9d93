/*
 * Answers the prompt interface with Qt's modal message boxes and file dialogs, so each call
 * returns only after the user has closed the box. Message boxes take the active window as parent,
 * while file dialogs use the one passed in.
 */
#include "sqltool/app/forms/user_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace lunvar {

// Two semicolons separate the filters, and the first one is preselected.
QString ScriptFileFilter() { return QStringLiteral("SQL文件 (*.sql);;文本文件 (*.txt);;所有文件 (*)"); }

Answer MessageBoxPrompts::Ask(const std::string& question) {
  auto button =
      QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(),
                           QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (button == QMessageBox::Yes) return Answer::kYes;
  if (button == QMessageBox::No) return Answer::kNo;
  // Escape or closing the box also ends here, since Qt treats Cancel as the escape button.
  return Answer::kCancel;
}

void MessageBoxPrompts::Tell(const std::string& message) {
  QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(),
                           QString::fromStdString(message));
}

QString MessageBoxPrompts::ChooseOpenFile(QWidget* parent) {
  // Cancelling gives a null string, which callers see as empty.
  return QFileDialog::getOpenFileName(parent, QString(), QString(), ScriptFileFilter());
}

QString MessageBoxPrompts::ChooseSaveFile(QWidget* parent) {
  // The dialog asks before it overwrites a file.
  return QFileDialog::getSaveFileName(parent, QString(), QString(), ScriptFileFilter());
}

void MessageBoxPrompts::ShowError(const std::string& message) {
  QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(), QString::fromStdString(message));
}

}  // namespace lunvar
