// quorlan: opens the report file named by the first argument in the report
// designer and ends when the designer closes. A missing file (or no argument)
// opens an empty report; a file that is not a report ends the program before
// any window opens.

#include "reportdesigner/core/report_launch.h"
#include "reportdesigner/designer/launcher.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <optional>
#include <utility>

int main(int argc, char** argv) {
  // Only the first argument counts; later ones are ignored.
  const QString path = argc > 1 ? QFile::decodeName(argv[1]) : QString();
  QString error;
  std::optional<quorlan::ReportDocument> document = quorlan::OpenLaunchReport(path, &error);
  if (!document) {
    std::fprintf(stderr, "quorlan: 无法打开报表 %s：%s\n", QFile::encodeName(path).constData(),
                 error.toLocal8Bit().constData());
    return 1;
  }
  QApplication app(argc, argv);
  return quorlan::RunDesigner(std::move(*document));
}
