// How hanzi read aloud: the toneless pinyin syllables of the GB2312 hanzi,
// as passports spell them (capitals, ü as V).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mirrit::travel {

// Every syllable the hanzi with this GBK code (lead byte high) can be read
// as; empty for anything not a GB2312 hanzi.
std::vector<std::string_view> HanziReadings(uint16_t gbk);

}  // namespace mirrit::travel
