// The about box with the driver manager's version.
#pragma once

#include <QDialog>
#include <QLabel>

#include "sqltool/app/forms/form_variant.h"

namespace lunvar {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  AboutBox(const FormVariant& forms, const QString& driver_manager_version, QWidget* parent = nullptr);
  QLabel* version_label() const { return version_; }

 private:
  QLabel* version_;
};

}  // namespace lunvar
