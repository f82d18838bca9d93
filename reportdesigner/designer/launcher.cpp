#include "reportdesigner/designer/launcher.h"

#include "reportdesigner/designer/designer_window.h"

#include <QApplication>

#include "common/qt/chinese_translations.h"

#include <utility>

namespace quorlan {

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
