#include "sqltool/app/main/about_box.h"

#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lunvar {

AboutBox::AboutBox(const FormVariant& forms, const QString& driver_manager_version, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于Tamblor"));
  setFont(SongFont(14));
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* labels = new QVBoxLayout(panel);
  labels->addWidget(new QLabel(QStringLiteral("Tamblor  ADO实现"), panel));
  if (forms.plain_about_box) {
    labels->addWidget(new QLabel(QStringLiteral("版本 1.00"), panel));
    labels->addWidget(new QLabel(QStringLiteral("ADO版本"), panel));
    labels->addWidget(new QLabel(QString(), panel));
    version_ = new QLabel(driver_manager_version, panel);
  } else {
    labels->addWidget(new QLabel(QStringLiteral("版本 1.00  2010.5.5"), panel));
    version_ = new QLabel(QStringLiteral("ADO版本：") + driver_manager_version, panel);
  }
  version_->setObjectName(QStringLiteral("LblADOVer"));
  version_->setStyleSheet(QStringLiteral("color: purple"));
  labels->addWidget(version_);
  layout->addWidget(panel);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setDefault(true);
  if (!forms.plain_about_box) ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignCenter);
}

}  // namespace lunvar
