/*
 * Builds the question and its two buttons once, in the constructor, then recentres the dialog and
 * puts the focus back on Cancel at each showing. A click stores the answer before it ends the
 * dialog, so the text is in place when exec() returns.
 */
#include "guestbridge/app/close_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavik {

CloseDialog::CloseDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      ok_(new QPushButton(QStringLiteral("确定"), this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("是否关闭Tavik"));
  setFixedSize(267, 99);
  auto* layout = new QVBoxLayout(this);
  auto* question = new QLabel(QStringLiteral("确定要关闭Tavik吗？"), this);
  question->setAlignment(Qt::AlignCenter);
  layout->addWidget(question, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  // Both are auto-default: Return and Enter press the focused one, which
  // is Cancel when the dialog opens.
  ok_->setAutoDefault(true);
  cancel_->setAutoDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] {
    answer_ = QString::fromLatin1(kAnswerOk);
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    answer_ = QString::fromLatin1(kAnswerCancel);
    reject();
  });
}

void CloseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // In a 1920 by 1040 area at the origin, centres (959, 519) and (133, 49) give the corner (826,
    // 470).
    move(area.center() - rect().center());
  }
  // The main window reuses one dialog, so the focus could otherwise still be on OK.
  cancel_->setFocus();
}

}  // namespace tavik
