#include "common/qt/chinese_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "common/qt/missing_qt_texts.h"

namespace korvan::qt {

bool InstallChineseTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // The translator belongs to the application, which marks that it has one.
  if (app->findChild<QTranslator*>(QStringLiteral("korvan-qt-zh_CN")) != nullptr) return true;
  // Installed first, so asked last: only for what the catalogue lacks.
  if (app->findChild<QTranslator*>(QStringLiteral("korvan-qt-zh_CN-missing")) == nullptr) {
    auto* missing = new MissingQtTexts(app);
    missing->setObjectName(QStringLiteral("korvan-qt-zh_CN-missing"));
    QCoreApplication::installTranslator(missing);
  }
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
