/*
 * Connects C callers to the process-wide PendriSession. RunPendri hands the window factory to
 * Start, PendriMemo joins the stored UTF-8 lines into one GBK text, and PendriClose goes through
 * the window when there is one and straight to the session otherwise.
 */
#include "heartbeat/include/pendri.h"

#include <QApplication>
#include <QWidget>

#include "common/text/gbk.h"
#include "heartbeat/core/pendri_session.h"
#include "heartbeat/window/heartbeat_window.h"

using pendri::PendriSession;

KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RunPendri(int32_t) {
  try {
    return PendriSession::Instance().Start(pendri::CreateHeartbeatWindow) ? 1 : 0;
  } catch (...) {
    // An exception must not travel into a caller written in C.
    return 0;
  }
}

KORVAN_EXTERN_C KORVAN_EXPORT int32_t KORVAN_STDCALL PendriMemo(char* buffer, int32_t size) {
  std::string text;
  for (const std::string& line : PendriSession::Instance().memo()->Lines()) {
    text += korvan::text::Utf8ToGbkLossy(line) + "\r\n";
  }
  // The copy may be cut, but the result counts the full text. A single line of 30 bytes gives 32
  // with CR LF and needs a buffer of 33 for the closing zero.
  if (buffer != nullptr && size > 0) korvan::text::CopyGbkField(buffer, static_cast<std::size_t>(size), text);
  return static_cast<int32_t>(text.size());
}

KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL PendriClose(void) {
  // With a window, closing it is the one way to close: it also quits the
  // application, exactly as the close box does.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    for (QWidget* widget : app->topLevelWidgets()) {
      if (widget->objectName() == "FrmSyncPendri") {
        widget->close();
        return;
      }
    }
  }
  PendriSession::Instance().Close();
}
