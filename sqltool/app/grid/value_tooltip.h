// A cell's whole value as its tooltip shows it: in lines that fit the
// screen, since a tooltip shows its text unwrapped and a long value would
// run off the screen's edge.
#pragma once

#include <QFont>
#include <QString>

namespace lunvar {

// `value` broken into lines no wider than `width` pixels in `font`: between
// words where it can, inside a word too long for a line; the value's own
// line breaks are kept. Only line breaks are added, nothing is taken away,
// so the lines joined again give the value. More than `max_lines` lines (at
// least one) are cut: the last kept line then ends in "…".
QString WrapValue(const QString& value, const QFont& font, int width, int max_lines);

}  // namespace lunvar
