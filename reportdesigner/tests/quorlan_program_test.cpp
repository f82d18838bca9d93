// Runs the quorlan program itself, as the front-desk host starts it.
#include "reportdesigner/tests/report_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorlan {
namespace {

constexpr int kStartMs = 10000;
constexpr int kRunningMs = 1500;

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

TEST_F(QuorlanProgramTest, AFileThatIsNotAReportEndsTheProgramWithAnError) {
  const QString garbage = testing::WriteFile(dir_, QStringLiteral("garbage.fr3"),
                                             QByteArray("\x7F"
                                                        "ELF garbage"));
  const QString wrong_root = testing::WriteFile(dir_, QStringLiteral("other.xml"), QByteArray("<Invoice/>"));
  for (const QString& path : {garbage, wrong_root, dir_.path()}) {
    SCOPED_TRACE(path.toStdString());
    QProcess process;
    Start(&process, {path});
    ASSERT_TRUE(process.waitForFinished(kStartMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    const QString message = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(message.contains(QStringLiteral("quorlan: 无法打开报表"))) << message.toStdString();
    EXPECT_TRUE(message.contains(path));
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
