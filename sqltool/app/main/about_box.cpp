#include "sqltool/app/main/about_box.h"

#include <QApplication>
#include <QFontMetrics>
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
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* labels = new QVBoxLayout(panel);
  // The texts keep clear of the bevel on both sides, whatever the glyphs of
  // the font that stands in for 宋体 reach past their advance.
  labels->setContentsMargins(kTextRoom, kTextRoom / 2, kTextRoom, kTextRoom / 2);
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
  // The labels of the second build alone made the box narrower than its
  // caption needs beside a title bar's icon and buttons: the window
  // manager cut it ("关于…blor").
  QFont title = QApplication::font();
  title.setBold(true);
  setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + kTitleBarRoom);
}

}  // namespace lunvar
