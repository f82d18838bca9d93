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

// Every GB2312 hanzi (GBK, lead byte high) read as `syllable`.
std::vector<uint16_t> HanziReadAs(std::string_view syllable);

// The ways `latin` (capitals, no blanks) splits into `count` syllables that
// hanzi read as, at most `most` of them.
std::vector<std::vector<std::string_view>> SyllableSplits(std::string_view latin, std::size_t count, std::size_t most);

}  // namespace mirrit::travel
