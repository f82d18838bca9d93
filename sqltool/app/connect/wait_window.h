// The small borderless window shown while a connection is being opened.
// Its Cancel button and Escape reject it, which gives the attempt up.
#pragma once

#include <QDialog>

class QPushButton;

namespace lunvar {

class WaitWindow : public QDialog {
  Q_OBJECT

 public:
  explicit WaitWindow(QWidget* parent = nullptr);

  QPushButton* cancel_button() const { return cancel_; }

 private:
  QPushButton* cancel_;
};

}  // namespace lunvar
