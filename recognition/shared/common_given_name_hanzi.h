// Hanzi common in given names. Look-alikes that read alike (刚 and 肛,
// 颖 and 颍, 丽 and 篱, 振 and 甄) both spell a given name's pinyin, and
// the classifier, on heavy or blurred print, often prefers the rare one;
// the common one is then the better choice. Look-alikes that do not read
// alike (宇 and 字, 刚 and 副) are weighed by the same list where a card
// prints a name without its pinyin.
#pragma once

#include <string_view>

namespace mirrit::shared {

// The hanzi common in given names as GBK, two bytes a character, sorted
// by code.
std::string_view CommonGivenNameHanzi();

// The hanzi given names draw on most, a small part of the common ones, as
// GBK, two bytes a character, sorted by code: the plain words parents of
// every decade chose (英, 华, 家, 荣, 桂, 军, 飞) and the one newer names
// took up most (萱, before 宣 and 璇 read alike), not the rarer, more
// ornate hanzi read alike (嘉, 蓉, 骏) that newer names take up now and
// then.
std::string_view CoreGivenNameHanzi();

}  // namespace mirrit::shared
