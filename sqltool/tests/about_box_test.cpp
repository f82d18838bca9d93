// The about box of both builds on screen.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include "sqltool/app/main/about_box.h"
#include "sqltool/tests/app_test_support.h"

namespace lunvar::testing {
namespace {

TEST(AboutBoxTest, HasRoomForItsCaptionAndAroundEachText) {
  App();
  for (const FormVariant* forms : {&FirstBuildForms(), &SecondBuildForms()}) {
    SCOPED_TRACE(forms->build);
    AboutBox box(*forms, QStringLiteral("03.52.0002.0003"));
    box.show();
    QCoreApplication::processEvents();
    // A window manager draws the caption in a bold face of about the
    // application's size, beside the window's icon and three buttons.
    QFont title = QApplication::font();
    title.setBold(true);
    EXPECT_GE(box.width(), QFontMetrics(title).horizontalAdvance(box.windowTitle()) + 150);

    const auto* panel = box.findChild<QFrame*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    const QRect inside = panel->contentsRect();
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      SCOPED_TRACE(label->text().toStdString());
      // The glyphs' own extent, overhangs included, fits the label...
      const QRect ink = QFontMetrics(label->font()).boundingRect(label->text());
      EXPECT_LE(ink.right() + 1, label->contentsRect().width());
      // ...which keeps clear of the bevel on either side.
      const QRect area = label->geometry();
      EXPECT_GE(area.left() - inside.left(), AboutBox::kTextRoom);
      EXPECT_GE(inside.right() - area.right(), AboutBox::kTextRoom);
    }
  }
}

}  // namespace
}  // namespace lunvar::testing
