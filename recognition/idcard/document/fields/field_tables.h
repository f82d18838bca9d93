// The built-in GBK tables of the field rules: nations, provinces with the
// character pairs of their cities, Beijing's districts, the county rows and
// the districts of the municipalities and the larger cities.
// Generated at build time from the name lists in ../tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace mirrit::idcard {

inline constexpr int kNationCount = 56;
inline constexpr int kNationHan = 17;      // "汉"
inline constexpr int kNationKorean = 5;    // "朝鲜"
inline constexpr int kNationTibetan = 54;  // "藏"
inline constexpr int kProvinceCount = 31;
inline constexpr int kBeijingDistrictCount = 18;
// A county row has room for 160 names; a search visits its first 128.
inline constexpr int kCountyRowRoom = 160;
inline constexpr int kCountySearchLimit = 128;

// Province indexes the rules name.
enum ProvinceIndex : int {
  kHenan = 0,
  kJilin = 7,
  kAnhui = 9,
  kZhejiang = 12,
  kSichuan = 16,
  kHainan = 21,
  kBeijing = 22,
  kChongqing = 25,
};

// Entry i of each list (GBK, zero-terminated); null past the end.
const char* NationName(int i);
// The spellings a card's nation may be printed in: spelling k < kNationCount
// is NationName(k); after them stand short forms of listed names (塔尔 for
// 塔塔尔, as some nation lists hold it). A nation is answered as the card
// spells it, so matchers give spelling numbers; NationOfSpelling is the
// listed nation a spelling names. NationSpelling is null past the end,
// NationOfSpelling -1.
inline constexpr int kNationSpellingCount = kNationCount + 1;
const char* NationSpelling(int k);
int NationOfSpelling(int k);
// The spelling `text` (GBK) is, with or without its 族; -1 for none.
int NationSpelledBy(const std::string& text);
// The spelling of several characters that agrees with `read` (GBK, its
// text before any "族") in the most places, when it agrees in at least one
// of two, two of three or four, and no spelling of another nation agrees as
// often: a nation whose first character was misread (撒拉 read 撤拉). -1
// otherwise.
int NationByPlace(const std::string& read);
// The spelling of `characters` characters that costs least in all, by
// `cost(j, gbk)` of its character j (two GBK bytes), -1 where a character
// cannot be; spelling -1 when none can be. `tie` where another nation
// costs as little (two spellings of one nation are no tie).
struct CheapestSpelling {
  int spelling = -1;
  int cost = -1;
  bool tie = false;
};
CheapestSpelling CheapestNationSpelling(std::size_t characters,
                                        const std::function<int(std::size_t, const char*)>& cost);
const char* ProvinceName(int i);
const char* BeijingDistrict(int i);
// Name k of county row `row` (0-30), null past the row's end.
const char* CountyName(int row, int k);
int CountyRowSize(int row);
// The districts of a municipality or larger city (a provincial capital, or
// one planned apart from its province): row `row` holds
// the city's name at k = 0 and its districts (without 区) after it; null
// past the row's end or the table's.
const char* CityDistrictName(int row, int k);
int CityDistrictRowCount();
// The province's city first and second characters, paired by position
// (equal length, "" for most provinces).
const char* ProvinceFirstChars(int province);
const char* ProvinceSecondChars(int province);

// Index of the first province whose name stands at the start of `text`,
// or -1.
int ProvinceAtStart(const char* text);

// What follows a house number in an address (UTF-8): 号, a building, a
// unit, a room, a floor, a group, a lane, a block.
inline constexpr const char* kAfterNumberWords[] = {"号", "幢", "栋", "单", "室", "楼", "层", "组", "弄", "巷", "座"};

}  // namespace mirrit::idcard
