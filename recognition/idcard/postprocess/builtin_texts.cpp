// The built-in GBK texts of the line post-processing. Kept as bytes so that
// they hold exactly the codes the class table converts to; the tests check
// each against iconv.
#include "recognition/idcard/postprocess/builtin_texts.h"

#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
using shared::ClassCodeTable;
using shared::IsHanziClass;
using shared::kExtraHanziClass1;
using shared::kExtraHanziClass2;

namespace {

// Words that end a house number or an address unit.
constexpr char kAddressUnitWords[] =
    "\xBA\xC5\xB6\xB0\xC2\xA5\xB2\xE3\xBD\xD6\xB5\xC0\xC2\xB7\xC3\xC5\xB4\xB1\xC5\xAA\xB8\xF3\xC8\xBA\xC7\xF8\xB4\xF3"
    "\xC5\xC6\xCF\xEF"
    "\xB5\xA5\xBA\xFA\xB7\xBF\xCA\xD2";

// Units that follow a number in an address: 幢 号 室 组.
constexpr char kUnitAfterDigitList[] = "\xB4\xB1\xBA\xC5\xCA\xD2\xD7\xE9";

// Characters the ID number's digits are misread as: 号 日 氏 之 口 姗 穴 职 回 玉 子 五 零 鸯.
constexpr char kDigitLookAlikeList[] =
    "\xBA\xC5\xC8\xD5\xCA\xCF\xD6\xAE\xBF\xDA\xE6\xA9\xD1\xA8\xD6\xB0\xBB\xD8\xD3\xF1\xD7\xD3\xCE\xE5\xC1\xE3\xD1\xEC";

}  // namespace

std::string_view SurnameList() { return shared::SurnameList(); }
std::string_view CompoundSurnameList() { return shared::CompoundSurnameList(); }
std::string_view AddressUnitWords() { return {kAddressUnitWords, sizeof kAddressUnitWords - 1}; }
std::string_view UnitAfterDigitList() { return {kUnitAfterDigitList, sizeof kUnitAfterDigitList - 1}; }
std::string_view DigitLookAlikeList() { return {kDigitLookAlikeList, sizeof kDigitLookAlikeList - 1}; }

bool TextHoldsClass(std::string_view text, int c) {
  if (!IsHanziClass(c) && c != kExtraHanziClass1 && c != kExtraHanziClass2) return false;
  const std::uint16_t code = ClassCodeTable[static_cast<std::size_t>(c)];
  const char first = static_cast<char>(code & 0xFF);
  const char second = static_cast<char>(code >> 8);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    if (text[i] == first && text[i + 1] == second) return true;
  return false;
}

}  // namespace mirrit::idcard
