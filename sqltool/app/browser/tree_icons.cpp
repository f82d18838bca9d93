/*
 * Paints a 16 by 16 pixel icon on each call from a table of letters and colours, and gives an
 * empty icon for an index outside the table.
 */
#include "sqltool/app/browser/tree_icons.h"

#include <QPainter>
#include <QPixmap>

#include "sqltool/core/browser/object_tree.h"

namespace lunvar {
namespace {

struct IconSpec {
  const char* letter;
  QRgb colour;
};

// The position in this table is the image index, so the order must match the image numbers used by
// the tree nodes. Index 4, for example, gives a white "T" on 0x2070C0.
constexpr IconSpec kIcons[kTreeImageCount] = {
    {"S", 0x404080}, {"D", 0xB08020}, {"+", 0xC0A040}, {"-", 0xE0C060}, {"T", 0x2070C0}, {"c", 0x608060},
    {"i", 0x806040}, {"k", 0xA04040}, {"<", 0x707070}, {">", 0x505050}, {"!", 0xA06000}, {"V", 0x2090A0},
    {"P", 0x8040A0}, {"@", 0x6060A0}, {"F", 0x40A040}, {"U", 0x909030},
};

}  // namespace

QIcon TreeIcon(int index) {
  if (index < 0 || index >= kTreeImageCount) return QIcon();
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // QColor ignores the alpha bits of a QRgb, so these colours without alpha are painted opaque.
  painter.setBrush(QColor(kIcons[index].colour));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(kIcons[index].letter));
  return QIcon(pixmap);
}

}  // namespace lunvar
