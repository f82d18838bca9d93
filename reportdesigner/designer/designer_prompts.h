// The questions and messages the designer window puts to its user. The
// window asks through this table so that tests can answer in place of a
// person; Standard() uses modal Qt dialogs.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorlan {

enum class SaveChoice { kSave, kDiscard, kCancel };

struct DesignerPrompts {
  // The report has unsaved edits and its window is closing.
  std::function<SaveChoice(QWidget* parent)> ask_save_changes;
  // The file to save to; `suggested` is the report's file name (maybe empty).
  // An empty answer cancels the save.
  std::function<QString(QWidget* parent, const QString& suggested)> ask_save_path;
  // Something the user asked for failed.
  std::function<void(QWidget* parent, const QString& message)> show_error;

  static DesignerPrompts Standard();
};

}  // namespace quorlan
