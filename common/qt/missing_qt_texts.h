// The few texts of Qt's standard dialogs that Debian's Chinese catalogue
// of Qt 6 lacks (the file dialog's "Folder" among them): they moved to a
// new context in Qt 6 and were not translated again there.
#pragma once

#include <QTranslator>

namespace korvan::qt {

class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source_text, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace korvan::qt
