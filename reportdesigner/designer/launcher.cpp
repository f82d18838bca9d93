#include "reportdesigner/designer/launcher.h"

#include "reportdesigner/designer/designer_window.h"

#include <QApplication>

#include <utility>

namespace quorlan {

int RunDesigner(ReportDocument document, DesignerPrompts prompts) {
  DesignerWindow window(std::move(document), std::move(prompts));
  window.show();
  // The window is the program's only one: closing it ends the loop.
  QApplication::setQuitOnLastWindowClosed(true);
  return QApplication::exec();
}

}  // namespace quorlan
