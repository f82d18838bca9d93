#include "reportdesigner/designer/launcher.h"

#include "reportdesigner/core/report_launch.h"
#include "reportdesigner/designer/designer_window.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include "common/qt/chinese_locale.h"
#include "common/qt/chinese_translations.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace quorlan {

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
  korvan::qt::UseChineseLocale();
  auto app = std::make_unique<QApplication>(argc, argv);
  korvan::qt::InstallChineseTranslations();
  return app;
}

int Launch(const QString& path, DesignerPrompts prompts) {
  // Before the file is read: the XML reader's reasons come from Qt's own
  // catalogue as well.
  korvan::qt::InstallChineseTranslations();
  QString error;
  std::optional<ReportDocument> document = OpenLaunchReport(path, &error);
  if (document) return RunDesigner(std::move(*document), std::move(prompts));
  std::fprintf(stderr, "quorlan: 无法打开报表 %s：%s\n", QFile::encodeName(path).constData(),
               error.toLocal8Bit().constData());
  // The program ends here, as it would on an error report of the system's.
  QMessageBox::critical(nullptr, QStringLiteral("Quorlan"),
                        QStringLiteral("无法打开报表 %1：\n%2").arg(QDir::toNativeSeparators(path), error));
  return kNotAReportExitCode;
}

int RunDesigner(ReportDocument document, DesignerPrompts prompts) {
  // The standard buttons of its questions speak Chinese like the window.
  korvan::qt::InstallChineseTranslations();
  DesignerWindow window(std::move(document), std::move(prompts));
  window.show();
  // The window is the program's only one: closing it ends the loop.
  QApplication::setQuitOnLastWindowClosed(true);
  return QApplication::exec();
}

}  // namespace quorlan
