#include "common/qt/chinese_locale.h"

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

namespace korvan::qt {

void UseChineseLocale() {
  // Qt has no call that sets the system's locale: it takes it from the
  // environment the first time it is asked, and keeps it. LC_ALL outranks
  // every other variable, so it is set for that one reading and then put
  // back, which leaves child processes and the C library's own locale (set
  // when the application object is made) unchanged.
  const bool had_all = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray all = qgetenv("LC_ALL");
  qputenv("LC_ALL", "zh_CN.UTF-8");
  // Before any other QLocale: making one reads the system's locale too.
  (void)QLocale::system();
  if (had_all) {
    qputenv("LC_ALL", all);
  } else {
    qunsetenv("LC_ALL");
  }
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

}  // namespace korvan::qt
