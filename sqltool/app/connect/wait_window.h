// The small borderless window shown while a connection is being opened.
#pragma once

#include <QDialog>

namespace lunvar {

class WaitWindow : public QDialog {
  Q_OBJECT

 public:
  explicit WaitWindow(QWidget* parent = nullptr);
};

}  // namespace lunvar
