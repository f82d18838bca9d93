/*
 * Builds a fixed-size, frameless dialog with a busy bar, a text and a Cancel button. It knows
 * nothing of the connection: it just rejects itself, and its owner listens for that.
 */
#include "sqltool/app/connect/wait_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "sqltool/app/forms/form_variant.h"

namespace lunvar {

WaitWindow::WaitWindow(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("ConnWaitFrm"));
  setWindowTitle(QStringLiteral("ConnWaitFrm"));
  setFixedSize(327, 60);
  setFont(SongFont(12));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  auto* layout = new QHBoxLayout(panel);
  // An indeterminate busy indicator takes the animation's place.
  auto* busy = new QProgressBar(panel);
  // Equal minimum and maximum make Qt show a moving bar instead of a percentage.
  busy->setRange(0, 0);
  busy->setFixedSize(32, 32);
  busy->setTextVisible(false);
  layout->addWidget(busy);
  layout->addWidget(new QLabel(QStringLiteral("正在连接...请等待"), panel), 1);
  cancel_ = new QPushButton(QStringLiteral("取消"), panel);
  // Buttons in a dialog are candidates for the Enter key by default, so a stray Enter could give
  // the attempt up.
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(cancel_);
  outer->addWidget(panel);
}

}  // namespace lunvar
