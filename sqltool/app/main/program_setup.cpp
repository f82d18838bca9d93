/*
 * Builds the Qt application object in a fixed order; argc stays a reference because QApplication
 * refers to it for its whole life.
 */
#include "sqltool/app/main/program_setup.h"

#include "common/qt/chinese_locale.h"
#include "common/qt/chinese_translations.h"

namespace lunvar {

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
  korvan::qt::UseChineseLocale();
  auto app = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tamblor"));
  korvan::qt::InstallChineseTranslations();
  return app;
}

}  // namespace lunvar
