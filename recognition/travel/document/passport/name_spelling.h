// A name's hanzi chosen by its pinyin: the classifier offers a few
// candidates for each character, and look-alikes (吴/昊, 蔡/蒙, 雷/蕾) are
// often its first choice. The name's Latin form, printed beside it and in
// the code line, says how each character reads, so the candidates whose
// readings spell it are taken. Places, which are provinces, likewise by
// the province names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirrit::travel {

// One read character: its candidates best first, GBK codes with the lead
// byte high, 0 where there is none. The reader gives the first five; the
// places after them are for hanzi a name's pinyin calls for that the
// reader did not offer (see name_glyph_candidates.h).
inline constexpr std::size_t kReadHanziCandidates = 5;
using HanziCandidates = std::array<uint16_t, 8>;

// The one code per character whose readings, in order, spell `latin`
// (capital letters only), going as little down the candidate lists as
// possible (the sum of the ranks taken); nullopt when no choice spells it,
// when `latin` is empty or when a character has no hanzi candidate. With a
// `preferred` list (GBK, two bytes a character), a candidate in it is
// taken before any that is not (a surname among the surnames: 雷 before
// 蕾, which read alike).
std::optional<std::vector<uint16_t>> SpellNameByPinyin(const std::vector<HanziCandidates>& characters,
                                                       std::string_view latin, std::string_view preferred = {});

// A given name's hanzi spelled as SpellNameByPinyin spells them with every
// reading of each hanzi, a candidate among the `common` ones (GBK, two
// bytes a character) taken before one that is not: 颖 before 颍, both
// YING, when the classifier offers both.
std::optional<std::vector<uint16_t>> SpellGivenNameByPinyin(const std::vector<HanziCandidates>& characters,
                                                            std::string_view latin, std::string_view common);

// True when `list` (GBK, two bytes a character) holds the hanzi `code`
// (lead byte high).
bool InGbkList(std::string_view list, uint16_t code);

// The one surname of the lists (GBK, `singles` two bytes and `compounds`
// four bytes an entry) that reads as `latin`, as GBK; nullopt when none or
// more than one does (GUAN: 关 and 管).
std::optional<std::string> OnlySurnameReadAs(std::string_view latin, std::string_view singles,
                                             std::string_view compounds);

// The province (its GBK hanzi) each of whose hanzi is among the candidates
// of the character read in its place, going as little down the lists as
// possible; nullopt when none fits or two fit alike.
std::optional<std::string> ProvinceOfCandidates(const std::vector<HanziCandidates>& characters);

// For a place read as no province, none of which its candidates fit: at
// each of its hanzi, the hanzi the provinces put there that are off where
// every other hanzi of theirs is among the reader's five candidates, of
// the provinces whose pinyin lies nearest the read `latin` (capitals; all
// when empty). Nothing when a province fits the candidates, or when one
// province alone lies nearest the letters read: the pinyin tells it. The
// glyph then chooses among them (湖 read 糊 with "NN": 湖 of 湖南 and 河 of
// 河南; 河 read 阀 with "H NAN": the same two).
std::vector<std::vector<uint16_t>> ProvinceHanziToMeasure(const std::vector<HanziCandidates>& characters,
                                                          const std::string& latin);

}  // namespace mirrit::travel
