// tavik / tavik2: the guest-register bridge program. The two builds differ
// only in the police database password they default to.
//
// TAVIK_TICKS=N (N > 0) runs N ticks, then exits, with status 1 when any tick
// failed; log lines are also written to standard output. For unattended runs
// such as the sample.
#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/host/computer_name.h"
#include "common/host/host_folder.h"
#include "common/qt/chinese_translations.h"
#include "guestbridge/app/main_window.h"
#include "guestbridge/app/single_instance.h"
#include "guestbridge/core/bridge.h"
#include "guestbridge/core/settings.h"

#ifndef TAVIK_DEFAULT_POLICE_PASSWORD
#error "TAVIK_DEFAULT_POLICE_PASSWORD must name the build's police database password"
#endif
#ifndef TAVIK_PROGRAM_NAME
#error "TAVIK_PROGRAM_NAME must name the program"
#endif

namespace {

// The tick limit of an unattended run; 0 when TAVIK_TICKS is unset or not a
// positive number.
int TickLimit() {
  const char* text = std::getenv("TAVIK_TICKS");
  if (text == nullptr) return 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 1000000) return 0;
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavik;
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral(TAVIK_PROGRAM_NAME));
  app.setQuitOnLastWindowClosed(true);
  // Standard buttons of the bridge's message boxes in Chinese, like its own texts.
  korvan::qt::InstallChineseTranslations();

  SingleInstance instance(QStringLiteral(TAVIK_PROGRAM_NAME));
  if (!instance.IsFirst()) {
    std::fprintf(stderr, "%s 已在运行\n", TAVIK_PROGRAM_NAME);
    return 0;
  }

  const int max_ticks = TickLimit();
  TavikSettings settings = LoadSettings(korvan::host::HostFolder(), TAVIK_DEFAULT_POLICE_PASSWORD);

  // The bridge's ticks run on the window's worker thread and hand their log
  // lines back through PostLog; the window, destroyed first, waits for a
  // running tick before the bridge goes.
  MainWindow* window_ptr = nullptr;
  Bridge bridge(std::move(settings), korvan::host::ComputerName(), [&window_ptr](const std::string& line) {
    if (window_ptr != nullptr) window_ptr->PostLog(line);
  });
  MainWindow window([&bridge](std::stop_token stop) { return bridge.RunTick(std::move(stop)); }, max_ticks);
  window_ptr = &window;
  // exit(), not quit(): quit() would first try to close the window, which
  // asks for confirmation.
  QObject::connect(&window, &MainWindow::finished, &app,
                   [&window] { QCoreApplication::exit(window.failedTicks() > 0 ? 1 : 0); });
  QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  window.show();
  window.StartTimer();
  return app.exec();
}
