// What a standard file dialog shows a user, read while it is open, for the
// tests of the programs with windows.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvan::qt::testing {

struct FileDialogTexts {
  // Its labels, its buttons' texts and tool tips, and its list's column
  // titles.
  QStringList chrome;
  // The size, type and date columns of the listed file and folder.
  QString file_size;
  QString file_type;
  QString file_date;
  QString folder_type;
  QString folder_date;
};

// Calls `open`, which shows a modal standard file dialog and returns when it
// closes. While it is up, the dialog is pointed at `folder` in its detail
// view; once it lists `file` and `subfolder` (names in `folder`), their
// columns and the dialog's texts are read and the dialog is cancelled.
// Nullopt when no dialog came up or it listed nothing within 20 s.
std::optional<FileDialogTexts> ReadFileDialog(const std::function<void()>& open, const QString& folder,
                                              const QString& file, const QString& subfolder);

// Fails the running test for every English text among `texts`: a word of
// two or more Latin letters in the chrome,
// a size without 字节, a file or folder type without a hanzi, a date with a
// Latin letter.
void ExpectChinese(const FileDialogTexts& texts);

}  // namespace korvan::qt::testing
