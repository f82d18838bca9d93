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

// What the error box said when the launcher refused a file.
struct Refusal {
  int boxes = 0;
  int designers = 0;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs the launcher as the program does for `path`, which is no report;
// closes the error box like a user once it shows.
int LaunchRefused(const QString& path, Refusal* seen) {
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&poll, seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (qobject_cast<DesignerWindow*>(widget) != nullptr) {
        ++seen->designers;
        widget->close();
      }
      if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        ++seen->boxes;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        poll.stop();
        box->button(QMessageBox::Ok)->click();
      }
    }
  });
  poll.start();
  const int code = Launch(path);
  poll.stop();
  return code;
}

// Given a file that is not a report, the program opens nothing and ends
// with an error box that tells why in Chinese, and a code that is not 0.
TEST(QuorlanLauncherTest, AFileThatIsNotAReportIsRefusedInAChineseErrorBox) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    QString path;
    const char16_t* reason;
  } cases[] = {
      {testing::WriteFile(dir, QStringLiteral("notes.fr3"), QByteArray("plain notes, no markup")), u"需要开始标记"},
      {testing::WriteFile(dir, QStringLiteral("cut.fr3"), QByteArray("<TfrxReport><TfrxReportPage>")), u"文档过早的结束"},
      {testing::WriteFile(dir, QStringLiteral("other.xml"), QByteArray("<Invoice/>")), u"根元素不是TfrxReport"},
      {testing::WriteFile(dir, QStringLiteral("garbage.fr3"), QByteArray("\x7F" "ELF\x01\x02garbage")), u""},
      {dir.path(), u"文件夹"},
  };
  static const QRegularExpression kLatinWord(QStringLiteral("[A-Za-z]{2,}"));
  static const QRegularExpression kHan(QStringLiteral("\\p{Han}"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    ASSERT_FALSE(c.path.isEmpty());
    Refusal seen;
    EXPECT_EQ(LaunchRefused(c.path, &seen), kNotAReportExitCode);
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(seen.designers, 0);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.title, QStringLiteral("Quorlan"));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("无法打开报表 ") + c.path)) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QString::fromUtf16(c.reason))) << seen.text.toStdString();
    // The reason itself: Chinese, with no English word but the names a
    // report file uses.
    QString reason = seen.text.mid(seen.text.indexOf(u'\n') + 1);
    reason.remove(QStringLiteral("XML")).remove(QStringLiteral("TfrxReport")).remove(QStringLiteral("UTF"));
    EXPECT_TRUE(reason.contains(kHan)) << reason.toStdString();
    EXPECT_FALSE(reason.contains(kLatinWord)) << reason.toStdString();
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<QMessageBox*>(widget), nullptr);  // each box is gone once closed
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
