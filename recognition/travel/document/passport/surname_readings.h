// How a surname reads as a surname. Many surnames have readings they never
// take as one (夏 JIA, 贾 GU, 沈 TAN), and with them a look-alike surname
// passes for the one the pinyin spells (贾 read 夏, spelled JIA).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mirrit::travel {

// The syllables the hanzi `gbk` (lead byte high) reads as in a surname:
// for the surnames of a table, those they read as as a surname, both where
// passports spell either (解 XIE or JIE); for every other hanzi all its
// readings (see HanziReadings).
std::vector<std::string_view> SurnameReadings(uint16_t gbk);

}  // namespace mirrit::travel
