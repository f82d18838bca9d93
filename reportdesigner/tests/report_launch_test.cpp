/*
 * Runs OpenLaunchReport on a table of paths and checks that a report is loaded, that no path or a
 * missing file gives an empty report, and that garbage or a directory is refused with a reason.
 */
#include "reportdesigner/core/report_launch.h"

#include "reportdesigner/tests/report_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorlan {
namespace {

TEST(OpenLaunchReportTest, OpensWhatThePathNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString report = testing::WriteFile(dir, QStringLiteral("r.fr3"), testing::SampleReportText().toUtf8());
  const QString garbage = testing::WriteFile(dir, QStringLiteral("g.fr3"), QByteArray("\x01\x02garbage"));
  // An empty report has 1 element, its root, and no file name, even when a missing path was given.
  // Where opens is false, elements and file_name are not checked.
  const struct {
    QString path;
    bool opens;
    int elements;
    QString file_name;
  } cases[] = {
      {report, true, 8, report},         {dir.filePath(QStringLiteral("missing.fr3")), true, 1, QString()},
      {QString(), true, 1, QString()},   {garbage, false, 0, QString()},
      {dir.path(), false, 0, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QString error;
    std::optional<ReportDocument> document = OpenLaunchReport(c.path, &error);
    // This must be ASSERT, because the checks below dereference the document.
    ASSERT_EQ(document.has_value(), c.opens);
    if (c.opens) {
      EXPECT_TRUE(error.isEmpty());  // a missing file is no error
      EXPECT_EQ(document->ElementCount(), c.elements);
      EXPECT_EQ(document->FileName(), c.file_name);
      EXPECT_FALSE(document->IsModified());
    } else {
      EXPECT_FALSE(error.isEmpty());
    }
  }
}

}  // namespace
}  // namespace quorlan
