// Questions, messages and file choices of the windows, behind one interface
// so that tests can answer them.
#pragma once

#include <QString>
#include <QWidget>

#include "sqltool/core/window/close_questions.h"

namespace lunvar {

class UserPrompts : public Prompt {
 public:
  // A path to open or save; empty when the user cancelled.
  virtual QString ChooseOpenFile(QWidget* parent) = 0;
  virtual QString ChooseSaveFile(QWidget* parent) = 0;
  // The application's error box.
  virtual void ShowError(const std::string& message) = 0;
};

// The message boxes and file dialogs of the desktop.
class MessageBoxPrompts : public UserPrompts {
 public:
  Answer Ask(const std::string& question) override;
  void Tell(const std::string& message) override;
  QString ChooseOpenFile(QWidget* parent) override;
  QString ChooseSaveFile(QWidget* parent) override;
  void ShowError(const std::string& message) override;
};

// The file dialogs' filter.
QString ScriptFileFilter();

}  // namespace lunvar
