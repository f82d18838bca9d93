// Runs the quorlan program itself, as the front-desk host starts it.
#include "reportdesigner/tests/report_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorlan {
namespace {

constexpr int kStartMs = 10000;
constexpr int kRunningMs = 1500;
constexpr int kBoxMs = 500;

QProcessEnvironment OffscreenEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return environment;
}

class QuorlanProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  void Start(QProcess* process, const QStringList& arguments) {
    process->setProcessEnvironment(OffscreenEnvironment());
    process->setWorkingDirectory(dir_.path());
    process->start(QStringLiteral(QUORLAN_PROGRAM), arguments);
    ASSERT_TRUE(process->waitForStarted(kStartMs));
  }

  QTemporaryDir dir_;
};

// A file that is not a report: the reason goes to standard error, and the
// program waits on its error box (which the launcher's own test closes; a
// box of another process cannot be reached offscreen) instead of opening
// the designer or ending silently.
TEST_F(QuorlanProgramTest, AFileThatIsNotAReportIsToldOnStandardErrorAndInABox) {
  const QString garbage = testing::WriteFile(dir_, QStringLiteral("garbage.fr3"),
                                             QByteArray("\x7F"
                                                        "ELF garbage"));
  const QString wrong_root = testing::WriteFile(dir_, QStringLiteral("other.xml"), QByteArray("<Invoice/>"));
  const QString not_xml = testing::WriteFile(dir_, QStringLiteral("notes.fr3"), QByteArray("plain notes"));
  for (const QString& path : {garbage, wrong_root, not_xml, dir_.path()}) {
    SCOPED_TRACE(path.toStdString());
    QProcess process;
    Start(&process, {path});
    process.setReadChannel(QProcess::StandardError);
    QString message;
    // Qt may note platform details first.
    static const QRegularExpression kLine(QStringLiteral("quorlan: [^\n]*\n"));
    while (!message.contains(kLine) && process.waitForReadyRead(kStartMs))
      message += QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(message.contains(QStringLiteral("quorlan: 无法打开报表 ") + path)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("expected"))) << message.toStdString();
    // The box follows the line at once; an ending would too.
    EXPECT_FALSE(process.waitForFinished(kBoxMs));
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished(kStartMs);
  }
}

// A report, a missing file and no argument all open the designer, which
// keeps the program running, with no message of its own, until it is closed.
// (Qt itself may note platform details on stderr.)
TEST_F(QuorlanProgramTest, AReportOrNoReportOpensTheDesignerSilently) {
  const QString report = testing::WriteFile(dir_, QStringLiteral("r.fr3"), testing::SampleReportText().toUtf8());
  const QStringList cases[] = {
      {report},
      {report, QStringLiteral("ignored"), QStringLiteral("also ignored")},
      {dir_.filePath(QStringLiteral("absent.fr3"))},
      {},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(u' ').toStdString());
    QProcess process;
    Start(&process, arguments);
    EXPECT_FALSE(process.waitForFinished(kRunningMs));
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished(kStartMs);
    EXPECT_FALSE(process.readAllStandardError().contains("quorlan:"));
  }
}

}  // namespace
}  // namespace quorlan
