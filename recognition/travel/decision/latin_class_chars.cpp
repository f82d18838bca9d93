#include "recognition/travel/decision/latin_class_chars.h"

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {
namespace {

// Full-width and special classes (94-172) that stand for an ASCII
// character.
int ExtraClassChar(int cls) {
  switch (cls) {
    case 97: return '"';
    case 98:
    case 154: return '(';
    case 99: return ')';
    case 103: return 'X';
    case 133: return 'm';
    case 142: return '0';
    case 143:
    case 144:
    case 149: return ',';
    case 145: return ':';
    case 147:
    case 172: return '%';
    case 148: return '&';
    case 150: return ';';
    case 155: return '1';
    case 157: return 'E';
    default: return 0;
  }
}

}  // namespace

int LatinClassChar(int cls) {
  if (cls < 0 || cls >= kLatinClassCount) return 0;
  switch (cls) {
    case 6: return ',';   // a second comma
    case 62: return '-';  // a low dash
    case 63: return ',';  // the ideographic comma
    case 78: return '0';  // an "o" shape
    case 91: return 'l';  // the bar
    default: break;
  }
  return cls <= 93 ? cls + 33 : ExtraClassChar(cls);
}

}  // namespace mirrit::travel
