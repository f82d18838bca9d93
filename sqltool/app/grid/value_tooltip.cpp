#include "sqltool/app/grid/value_tooltip.h"

#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace lunvar {

QString WrapValue(const QString& value, const QFont& font, int width, int max_lines) {
  max_lines = std::max(1, max_lines);
  width = std::max(1, width);
  // No character is narrower than a pixel: what lies past this cannot be
  // shown, and a value of megabytes is not laid out whole on each hover.
  const qsizetype limit = static_cast<qsizetype>(max_lines) * width;
  QStringList lines;
  const bool longer = value.size() > limit;
  bool cut = false;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : value.left(limit).split(u'\n')) {
    if (static_cast<int>(lines.size()) >= max_lines) {
      cut = true;
      break;
    }
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      if (static_cast<int>(lines.size()) >= max_lines) {
        cut = true;
        break;
      }
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (cut) break;
  }
  if ((cut || longer) && !lines.isEmpty()) {
    QString& last = lines.last();
    // Room for the mark: a character or two less, never half of one.
    last.chop(std::min<qsizetype>(2, last.size()));
    if (!last.isEmpty() && last.back().isHighSurrogate()) last.chop(1);
    last += u'…';
  }
  return lines.join(u'\n');
}

}  // namespace lunvar
