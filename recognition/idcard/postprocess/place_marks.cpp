#include "recognition/idcard/postprocess/place_spelling.h"

#include <utility>

namespace mirrit::idcard::place_spelling {
namespace {

// A listed name's full-width parenthesis (辽宁（营口）沿海产业基地) is a thin
// curve as tall as the line's hanzi, which the classifier, knowing no such
// mark, reads as a 1, as the half-width parenthesis of its side, or, the
// opening one, as a C or a 6, its curve thickened (直庆村（五村）委会 read
// 直庆村C五…, 开发区（其他片区） read 开发区C其他片区), 创新园（生态科技城） read
// 创新园6生态科技城)): any of these there is the parenthesis as printed.
bool ParenthesisReadAsMark(std::string_view character, const std::string& read) {
  static constexpr std::string_view kOpen = "\xA3\xA8", kClose = "\xA3\xA9";  // （ and ） in GBK
  if (character == kOpen) return read == "11" || read == "((" || read == "CC" || read == "66";
  if (character == kClose) return read == "11" || read == "))";
  return false;
}

// A listed name's hanzi zero 〇 (二九〇农场) is a ring the classifier reads as
// the digit 0: a 0 there is the 〇 as printed.
bool HanziZeroReadAsDigit(std::string_view character, const std::string& read) {
  static constexpr std::string_view kHanziZero = "\xA9\x96";  // 〇 in GBK
  return read == "00" && character == kHanziZero;
}

// A listed name's enumeration comma 、 (乐山六、七村, 宛南新村第一、二) is a
// short tick low in a cell of its own, which the line reader can lose
// whole: 乐山六、七村 read 乐山六七村, a character's width of paper between 六
// and 七 (tuning cards of documents 20001-21000 and 26001-27000, both
// fronts). A name whose every other character the cells hold as printed,
// in order and with no cell between them, is spelled with its 、 lost, and
// each lost 、 gets a cell of its own. Only names of
// kMinCharactersBesideMarks and more besides their marks, so that the
// characters read as printed are evidence enough (in the place list every
// name holding a 、 has four and more).
constexpr std::string_view kEnumerationComma = "\xA1\xA2";  // 、 in GBK
constexpr std::size_t kMinCharactersBesideMarks = 4;
constexpr int kLostMarkCost = 1;

}  // namespace

bool ReadAsPrinted(std::string_view character, const std::string& read) {
  return read == character || ParenthesisReadAsMark(character, read) || HanziZeroReadAsDigit(character, read);
}

bool SpellsWithMarksLost(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at, Spelling* out) {
  if (name.size() % 2 != 0) return false;
  std::vector<std::size_t> lost;
  std::size_t cell = at;
  for (std::size_t j = 0; j < name.size() / 2; ++j) {
    const std::string_view character = name.substr(2 * j, 2);
    if (character == kEnumerationComma && (cell >= cells.size() || cells[cell].text != character)) {
      lost.push_back(j);
      continue;
    }
    if (cell >= cells.size() || !ReadAsPrinted(character, cells[cell].text)) return false;
    ++cell;
  }
  if (lost.empty() || cell - at < kMinCharactersBesideMarks) return false;
  out->length = cell - at;
  out->cost = kLostMarkCost * static_cast<int>(lost.size());
  out->changes = static_cast<int>(lost.size());
  out->lost_marks = std::move(lost);
  return true;
}

}  // namespace mirrit::idcard::place_spelling
