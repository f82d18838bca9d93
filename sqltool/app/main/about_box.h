// The about box with the driver manager's version.
#pragma once

#include <QDialog>
#include <QLabel>

#include "sqltool/app/forms/form_variant.h"

namespace lunvar {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // Room between the panel's bevel and its texts on either side.
  static constexpr int kTextRoom = 16;
  // What a title bar takes beside the caption: the window's icon, its
  // three buttons and their spacing.
  static constexpr int kTitleBarRoom = 150;

  AboutBox(const FormVariant& forms, const QString& driver_manager_version, QWidget* parent = nullptr);
  QLabel* version_label() const { return version_; }

 private:
  QLabel* version_;
};

}  // namespace lunvar
