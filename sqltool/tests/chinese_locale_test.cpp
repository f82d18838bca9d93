// The query tool on a machine whose locale is C (the test runs with
// LC_ALL=C): its standard dialogs speak Chinese all the same.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "common/qt/testing/file_dialog_texts.h"
#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/tests/app_test_support.h"

namespace lunvar::testing {
namespace {

// LC_ALL as the test program was started, read before any test runs.
const QByteArray kStartedWith = qgetenv("LC_ALL");

TEST(ChineseLocaleTest, TheProgramRunsInChineseWithoutChangingItsEnvironment) {
  App();
  EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
  EXPECT_EQ(QLocale::system().name(), QStringLiteral("zh_CN"));
  EXPECT_EQ(qgetenv("LC_ALL"), kStartedWith);
}

TEST(ChineseLocaleTest, TheSaveAsDialogListsAFolderInChinese) {
  App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("脚本")));
  QFile file(dir.filePath(QStringLiteral("a.sql")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(73, 'x'));
  file.close();
  const auto texts = korvan::qt::testing::ReadFileDialog(
      [] {
        MessageBoxPrompts prompts;
        prompts.ChooseSaveFile(nullptr);
      },
      dir.path(), QStringLiteral("a.sql"), QStringLiteral("脚本"));
  ASSERT_TRUE(texts.has_value());
  korvan::qt::testing::ExpectChinese(*texts);
  EXPECT_EQ(texts->file_size, QStringLiteral("73 字节"));
  EXPECT_EQ(texts->folder_type, QStringLiteral("文件夹"));
}

}  // namespace
}  // namespace lunvar::testing
