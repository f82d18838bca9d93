// Word lists of the synthetic cards (UTF-8). Every character in them is a
// GB2312 character that the ID-card classifier can propose, and the names,
// nations and addresses are written as the engine's corrections expect them,
// so a correct reading is never "corrected" away.
#pragma once

#include <string>
#include <vector>

namespace mirrit::cardrender {

// Single-character surnames.
const std::vector<std::string>& Surnames();
// Characters of given names.
const std::vector<std::string>& GivenNameChars();
// The 56 nations, in the engine's list order.
const std::vector<std::string>& Nations();
// The nations the cards are printed with: all but those holding a character
// the classifier never proposes (傈僳).
const std::vector<std::string>& DrawnNations();

// A place of the address lists: province text as printed (with its suffix),
// and the cities or counties beneath it (with their suffixes), with the
// six-digit region code the ID number starts with.
struct Province {
  std::string name;                 // e.g. "浙江省"
  std::string code;                 // first two digits of the region code
  std::vector<std::string> places;  // e.g. "杭州市", "建德市"
};
const std::vector<Province>& Provinces();

// Two-character surnames (names of four characters carry one).
const std::vector<std::string>& CompoundSurnames();
// Two-character surnames of the long-name cards: CompoundSurnames() and
// more (公孙 司徒 端木 …).
const std::vector<std::string>& LongNameCompoundSurnames();
// Surnames whose hanzi have a look-alike that is a surname too or a common
// character (佘 and 余, 丛 and 从, 曲 and 蔺, 牟 and 车; both of a pair where
// both are surnames), among them common surnames that are no part of the
// engine's surname table.
const std::vector<std::string>& LookAlikeSurnames();
// Provinces and municipalities the varied cards add to Provinces(): a
// municipality's places are its districts.
const std::vector<Province>& MoreProvinces();

// Street-level pieces of an address.
const std::vector<std::string>& Towns();     // e.g. "城关镇"
const std::vector<std::string>& Streets();   // e.g. "人民路"
const std::vector<std::string>& Villages();  // e.g. "新村"

}  // namespace mirrit::cardrender
