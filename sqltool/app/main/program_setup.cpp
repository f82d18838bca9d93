#include "sqltool/app/main/program_setup.h"

#include <QApplication>

#include "common/qt/chinese_translations.h"

namespace lunvar {

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Tamblor"));
  korvan::qt::InstallChineseTranslations();
}

}  // namespace lunvar
