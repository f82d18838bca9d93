#include "reportdesigner/designer/launcher.h"

#include "reportdesigner/core/report_launch.h"
#include "reportdesigner/designer/designer_window.h"
#include "reportdesigner/tests/qt_test_application.h"
#include "reportdesigner/tests/report_fixture.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorlan {
namespace {

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

// What was on screen while the designer ran.
struct Seen {
  int designers = 0;
  int dialogs = 0;
  QString title;
  int elements = 0;
};

// Runs the launcher as the program does for `path`; once the designer is up,
// records what is shown and closes the designer window like a user.
int LaunchAndClose(const QString& path, Seen* seen) {
  QString error;
  std::optional<ReportDocument> document = OpenLaunchReport(path, &error);
  EXPECT_TRUE(document.has_value()) << error.toStdString();
  if (!document) return -1;
  QTimer::singleShot(0, [seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (qobject_cast<QDialog*>(widget) != nullptr) ++seen->dialogs;
      if (auto* designer = qobject_cast<DesignerWindow*>(widget)) {
        ++seen->designers;
        seen->title = designer->windowTitle();
        seen->elements = designer->Document().ElementCount();
        designer->close();
      }
    }
  });
  return RunDesigner(std::move(*document));
}

TEST(QuorlanLauncherTest, ShowsTheDesignerUntilItIsClosedThenEndsWithZero) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString report = testing::WriteFile(dir, QStringLiteral("night.fr3"), testing::SampleReportText().toUtf8());
  const struct {
    QString path;
    const char16_t* title_part;
    int elements;
  } cases[] = {
      {report, u"night.fr3", 8},
      {dir.filePath(QStringLiteral("absent.fr3")), u"未命名", 1},
      {QString(), u"未命名", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    Seen seen;
    EXPECT_EQ(LaunchAndClose(c.path, &seen), 0);
    EXPECT_EQ(seen.designers, 1);
    EXPECT_EQ(seen.dialogs, 0);  // no message for a missing file
    EXPECT_TRUE(seen.title.contains(QString::fromUtf16(c.title_part))) << seen.title.toStdString();
    EXPECT_EQ(seen.elements, c.elements);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      EXPECT_EQ(qobject_cast<DesignerWindow*>(widget), nullptr);  // gone once the run ends
    }
  }
}

// The designer's questions use Qt's standard buttons: they must read
// Chinese like the rest of the window.
TEST(QuorlanLauncherTest, StandardButtonsSpeakChinese) {
  QString error;
  std::optional<ReportDocument> document = OpenLaunchReport(QString(), &error);
  ASSERT_TRUE(document.has_value());
  QStringList texts;
  QTimer::singleShot(0, [&texts] {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quorlan"), QStringLiteral("报表已修改，是否保存？"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel | QMessageBox::Yes |
                        QMessageBox::No | QMessageBox::Ok);
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* designer = qobject_cast<DesignerWindow*>(widget)) designer->close();
    }
  });
  EXPECT_EQ(RunDesigner(std::move(*document)), 0);
  ASSERT_EQ(texts.size(), 6);
  static const QRegularExpression kLatinWord(QStringLiteral("[A-Za-z]{2,}"));
  static const QRegularExpression kHan(QStringLiteral("\\p{Han}"));
  for (const QString& text : texts) {
    EXPECT_FALSE(text.contains(kLatinWord)) << text.toStdString();
    EXPECT_TRUE(text.contains(kHan)) << text.toStdString();
  }
}

}  // namespace
}  // namespace quorlan
