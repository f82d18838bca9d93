/*
 * Drives a modal file dialog from a timer and reads its texts while the caller is still blocked
 * inside it. ReadFileDialog starts the poll and calls open(), whose event loop runs the ticks:
 * find the dialog, point it at the folder, then try to read it until its entries are complete or
 * the time is up. ExpectChinese checks the result afterwards.
 */
#include "common/qt/testing/file_dialog_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvan::qt::testing {
namespace {

constexpr int kPollMs = 20;
constexpr qint64 kGiveUpMs = 20000;

QFileDialog* OpenDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

QStringList ChromeOf(const QFileDialog& dialog, const QFileSystemModel& model) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->isVisible()) texts << label->text();
  }
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    texts << button->text() << button->toolTip();
  }
  for (int column = 0; column < model.columnCount(); ++column)
    texts << model.headerData(column, Qt::Horizontal).toString();
  // Buttons that show just an icon, or have no tool tip, leave empty strings, which say nothing
  // about language.
  texts.removeAll(QString());
  return texts;
}

QString Column(const QFileSystemModel& model, const QModelIndex& name, int column) {
  return model.data(model.index(name.row(), column, name.parent())).toString();
}

// Reads the dialog once both entries are listed with their sizes and dates;
// false while they are not.
bool TryRead(QFileDialog& dialog, const QString& file, const QString& subfolder, FileDialogTexts* texts) {
  // Reading goes through the model the dialog holds as a child; a dialog without one is polled
  // until the time limit.
  const auto* model = dialog.findChild<QFileSystemModel*>();
  if (model == nullptr) return false;
  const QModelIndex file_index = model->index(file);
  const QModelIndex folder_index = model->index(subfolder);
  if (!file_index.isValid() || !folder_index.isValid()) return false;
  texts->file_size = Column(*model, file_index, 1);
  texts->file_type = Column(*model, file_index, 2);
  texts->file_date = Column(*model, file_index, 3);
  texts->folder_type = Column(*model, folder_index, 2);
  texts->folder_date = Column(*model, folder_index, 3);
  // The model fills in file details in the background, so a valid index can still have blank
  // columns. The caller then tries again with a fresh struct on the next tick.
  if (texts->file_size.isEmpty() || texts->file_date.isEmpty() || texts->folder_date.isEmpty()) return false;
  texts->chrome = ChromeOf(dialog, *model);
  return true;
}

}  // namespace

std::optional<FileDialogTexts> ReadFileDialog(const std::function<void()>& open, const QString& folder,
                                              const QString& file, const QString& subfolder) {
  std::optional<FileDialogTexts> result;
  bool pointed = false;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(kPollMs);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QFileDialog* dialog = OpenDialog();
    if (dialog == nullptr) {
      // With no dialog there is nothing to reject, so the poll just stops and the result stays
      // nullopt.
      if (clock.elapsed() > kGiveUpMs) poll.stop();
      return;
    }
    // Done once; returning here gives the model at least one interval to list the folder before
    // the first read.
    if (!pointed) {
      dialog->setViewMode(QFileDialog::Detail);
      dialog->setDirectory(folder);
      pointed = true;
      return;
    }
    const QDir dir(folder);
    FileDialogTexts texts;
    if (TryRead(*dialog, dir.filePath(file), dir.filePath(subfolder), &texts)) {
      result = texts;
    } else if (clock.elapsed() <= kGiveUpMs) {
      return;
    }
    // Reached after a full read or past the time limit. Rejecting the dialog ends its modal loop,
    // which lets open() return.
    poll.stop();
    dialog->reject();
  });
  poll.start();
  open();
  poll.stop();
  return result;
}

void ExpectChinese(const FileDialogTexts& texts) {
  // Two letters in a row are needed here so that a shortcut letter passes: "打开(&O)" is accepted,
  // "Open" is not.
  static const QRegularExpression kLatinWord(QStringLiteral("[A-Za-z]{2,}"));
  static const QRegularExpression kLatin(QStringLiteral("[A-Za-z]"));
  static const QRegularExpression kHan(QStringLiteral("\\p{Han}"));
  for (const QString& text : texts.chrome) EXPECT_FALSE(text.contains(kLatinWord)) << text.toStdString();
  EXPECT_TRUE(texts.file_size.contains(QStringLiteral("字节"))) << texts.file_size.toStdString();
  EXPECT_TRUE(texts.file_type.contains(kHan)) << texts.file_type.toStdString();
  EXPECT_TRUE(texts.folder_type.contains(kHan)) << texts.folder_type.toStdString();
  // Stricter than for the file, whose type may carry its extension beside the hanzi, as in "txt
  // 文件".
  EXPECT_FALSE(texts.folder_type.contains(kLatin)) << texts.folder_type.toStdString();
  EXPECT_FALSE(texts.file_date.contains(kLatin)) << texts.file_date.toStdString();
  EXPECT_FALSE(texts.folder_date.contains(kLatin)) << texts.folder_date.toStdString();
}

}  // namespace korvan::qt::testing
