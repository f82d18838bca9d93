// Hanzi surnames and given-name characters with their pinyin, and the
// provinces with the pinyin a Chinese passport prints, for the renderers'
// synthetic holders.
#pragma once

#include <string>
#include <vector>

namespace mirrit::travelrender {

struct HanziWithPinyin {
  std::string hanzi;  // UTF-8
  std::string pinyin;
};

const std::vector<HanziWithPinyin>& Surnames();
const std::vector<HanziWithPinyin>& GivenNameCharacters();
// Surnames of one and two characters across the whole surname list, and
// many given-name characters, for the varied data pages.
const std::vector<HanziWithPinyin>& SurnameList();
const std::vector<HanziWithPinyin>& GivenNameList();
// The 31 provinces, autonomous regions and municipalities.
const std::vector<HanziWithPinyin>& Provinces();
// Provinces with their capital, and streets, for the addresses the cards
// print ("河南省" and "郑州市").
struct ProvinceCity {
  std::string province;
  std::string city;
};
const std::vector<ProvinceCity>& ProvinceCities();
const std::vector<std::string>& Streets();

}  // namespace mirrit::travelrender
