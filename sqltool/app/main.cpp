// The SQL query tool.
#include <QApplication>

#include <memory>

#include "sqltool/app/forms/form_variant.h"
#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/app/main/driver_manager.h"
#include "sqltool/app/main/main_window.h"
#include "sqltool/app/main/program_setup.h"

int main(int argc, char** argv) {
  const std::unique_ptr<QApplication> app = lunvar::MakeApplication(argc, argv);
  // Declared before the window, which keeps a reference to it. Destruction runs in reverse: the
  // window goes first, then the prompts, and the application last, since widgets need a living
  // QApplication.
  lunvar::MessageBoxPrompts prompts;
  lunvar::MainWindow window(lunvar::MainWindowParts{
      .forms = lunvar::ProgramForms(),
      .prompts = prompts,
      .open_session = lunvar::OdbcSessionOpener(),
      .open_browser = lunvar::OdbcBrowserOpener(),
      .driver_manager_version = lunvar::DriverManagerVersion(),
  });
  window.show();
  return QApplication::exec();
}
