#include "guestbridge/app/close_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace tavik {

CloseDialog::CloseDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      ok_(new QPushButton(QStringLiteral("确定"), this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("是否关闭Tavik"));
  setFixedSize(267, 99);
  auto* buttons = new QHBoxLayout(this);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  // Neither button is a default: Enter acts on the focused one, Cancel.
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] {
    answer_ = QString::fromLatin1(kAnswerOk);
    close();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    answer_ = QString::fromLatin1(kAnswerCancel);
    close();
  });
}

void CloseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  cancel_->setFocus();
}

}  // namespace tavik
