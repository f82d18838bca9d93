// Which of the code line's names a name value's printed Latin part is.
// The page prints each name twice, as hanzi over their pinyin; blurred or
// heavy print loses letters of the pinyin (CHENGHUA read CHNGHUA, ZILIN
// read ZI IN) or misreads one (XUAN read XVAN), while the code line,
// vouched for by its checks, holds the names whole. A value whose Latin
// part lies near one of them is that name, and its hanzi are then spelled
// by the code line's pinyin.
#pragma once

#include <string>
#include <string_view>

namespace mirrit::travel {

// `surname` or `given` (letters only, as code line 1 gives them) when
// `latin` (the letters read after a value's hanzi) is that name exactly,
// or lacks a few of its letters and holds at most one letter it has not,
// nearer it than the other name; empty otherwise.
std::string CodeNameOfLatin(std::string_view latin, const std::string& surname, const std::string& given);

}  // namespace mirrit::travel
