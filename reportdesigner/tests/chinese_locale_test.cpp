// quorlan on a machine whose locale is C (the test runs with LC_ALL=C): its
// save dialog speaks Chinese all the same.
#include "reportdesigner/designer/designer_prompts.h"
#include "reportdesigner/tests/qt_test_application.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "common/qt/testing/file_dialog_texts.h"

#include <gtest/gtest.h>

namespace quorlan {
namespace {

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

// LC_ALL as the test program was started, read before any test runs.
const QByteArray kStartedWith = qgetenv("LC_ALL");

TEST(QuorlanChineseLocaleTest, TheProgramRunsInChineseWithoutChangingItsEnvironment) {
  EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
  EXPECT_EQ(QLocale::system().name(), QStringLiteral("zh_CN"));
  EXPECT_EQ(qgetenv("LC_ALL"), kStartedWith);
}

TEST(QuorlanChineseLocaleTest, TheSaveAsDialogListsAFolderInChinese) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("报表")));
  QFile file(dir.filePath(QStringLiteral("a.fr3")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(73, 'x'));
  file.close();
  const auto texts = korvan::qt::testing::ReadFileDialog(
      [&dir] { DesignerPrompts::Standard().ask_save_path(nullptr, dir.filePath(QStringLiteral("night.fr3"))); },
      dir.path(), QStringLiteral("a.fr3"), QStringLiteral("报表"));
  ASSERT_TRUE(texts.has_value());
  korvan::qt::testing::ExpectChinese(*texts);
  EXPECT_EQ(texts->file_size, QStringLiteral("73 字节"));
  EXPECT_EQ(texts->folder_type, QStringLiteral("文件夹"));
}

}  // namespace
}  // namespace quorlan
