// How a hanzi reads in a given name. The readings table holds every reading
// a hanzi has ever had, and many hanzi common in given names carry old or
// rare ones no name gives them (蔚 YU, 鼎 ZHEN, 家 JIE): with those a
// look-alike that names draw on passes for the hanzi the pinyin spells (雨
// read 蔚 and spelled YU, 振 read 鼎 and spelled ZHEN).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mirrit::travel {

// The syllables the hanzi `gbk` (lead byte high) reads as in a given name:
// for the hanzi of a table (common in given names, read more ways), those
// names read them as, both where names take either (乐 LE or YUE); for
// every other hanzi all its readings (see HanziReadings).
std::vector<std::string_view> GivenNameReadings(uint16_t gbk);

// True when the hanzi `gbk` reads as `syllable` in a given name.
bool GivenNameReadsAs(uint16_t gbk, std::string_view syllable);

}  // namespace mirrit::travel
