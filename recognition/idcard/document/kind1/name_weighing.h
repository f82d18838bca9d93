// A kind-1 front's name weighed by its cells' next candidates and glyphs:
// a first character read as a hanzi that no surname is (吕 read 昌, 龙
// read 坨), the second half of a two-character surname read as another
// character (端木 read 端未) or its first half (皇甫 read 童甫) and a given
// name's hanzi read as a look-alike rare in given names (国 read 围, 刚
// read 别, 峰 read 嶂) where the look-alike common in them is the cell's
// next candidate or lies nearer its glyph (艳 read 陋).
#pragma once

#include <string>

#include "recognition/idcard/document/card_line_record.h"

namespace mirrit::idcard {

// The name of line `l` from cell `first` on, as read, or weighed as above
// when all its cells are hanzi.
std::string WeighedName(const CardLineRecord& l, int first);

}  // namespace mirrit::idcard
