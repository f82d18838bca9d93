// The table of which GB2312 hanzi each toneless passport syllable is read by.
#pragma once

#include <span>

namespace mirrit::travel {

struct SyllableHanzi {
  const char* syllable;
  const char* hanzi;  // UTF-8
};

// Every syllable (capitals, ü as V) with the hanzi read as it, in syllable order.
std::span<const SyllableHanzi> SyllableHanziTable();

}  // namespace mirrit::travel
