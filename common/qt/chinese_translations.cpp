#include "common/qt/chinese_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace korvan::qt {

bool InstallChineseTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // The translator belongs to the application, which marks that it has one.
  if (app->findChild<QTranslator*>(QStringLiteral("korvan-qt-zh_CN")) != nullptr) return true;
  auto* translator = new QTranslator(app);
  translator->setObjectName(QStringLiteral("korvan-qt-zh_CN"));
  // "qt" is the catalogue that brings in every installed Qt module's texts.
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace korvan::qt
