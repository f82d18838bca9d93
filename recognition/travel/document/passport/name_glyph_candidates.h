// Hanzi of a name that the reader's five candidates miss. Heavy or small
// print puts the printed hanzi of a name outside the classifier's first
// candidates (雷 read 蕾, 聂 read 矗, 管 read 箐), and then no candidate
// spells the pinyin the code line gives. The pinyin says which syllable
// each hanzi reads as, so the glyph is measured against every hanzi that
// reads so, and the nearest join the candidates after the reader's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// For each of a name's hanzi (its candidates in `characters`, its box in
// `boxes`, both from reading the text region `region` of the page) none
// of whose candidates reads as a syllable some split of `latin` into as
// many syllables gives it: the hanzi nearest the glyph among those read
// as that syllable, nearest first, in the places after the reader's five.
// A surname's (`surname`) are its readings as a surname, and its hanzi
// the nearest among the `preferred` ones (two GBK bytes each) when some of
// them read so. A given name's are the nearest of all and the nearest of
// the `preferred` ones, which spelling then takes first, nearest as
// NameHanziOrder orders them, as it orders a surname's. A hanzi whose glyph lies much further
// from them than from the reader's first candidate gets none (see
// NameHanziReach), but for the hanzi `restored` marks, ones the reader
// lost whose ink was put back in place: the name misses a hanzi there
// whatever it is, and the nearest are taken however far.
void WidenNameCandidates(const uint8_t* page, int width, int height, const RegionBox& region,
                         const std::vector<RegionBox>& boxes, std::vector<HanziCandidates>& characters,
                         std::string_view latin, bool surname, std::string_view preferred,
                         const std::vector<bool>& restored = {});

// For each of a place's hanzi (its candidates in `characters`, its box in
// `boxes`, from reading `region` as for a name): the hanzi of `wanted` at
// its index nearest the glyph, nearest first, in the places after the
// reader's five. A place names a province, so a glyph misread past its
// candidates (湖 read 糊, 河 read 阀) is measured against the few hanzi
// the provinces put there.
void WidenPlaceCandidates(const uint8_t* page, int width, int height, const RegionBox& region,
                          const std::vector<RegionBox>& boxes, std::vector<HanziCandidates>& characters,
                          const std::vector<std::vector<uint16_t>>& wanted);

// The figure a name's hanzi read alike are put in order by, nearest the
// glyph first: the glyph's `distance` to the hanzi `code`, a third less
// for one of the core given-name hanzi, which so comes first up to half
// further than another, and, for a surname (`surname`), a fifth less for
// one of the surnames most people bear, first up to a quarter further. The glyphs whose candidates are widened
// are those the reader found no spelling for, heavy, blurred or cut again,
// and such a glyph lies nearer a denser look-alike read alike (嘉 for a
// printed 家, 馨 for 鑫, 骏 for 军; 都 for 杜, 毋 for 武). On 2000 tuning
// pages the printed core hanzi lay 0-57 % beyond the nearest look-alike
// read alike; of the 503 given names' glyphs measured so whose printed
// hanzi was offered, this order put 41 right and none wrong (a tenth or a
// quarter less: 25 or 45), of the 244 surnames' 14 and none (a tenth
// less: 10). A fifth less still left printed core hanzi a quarter to a
// half beyond a look-alike wrong (荣 read 蓉, 家 read 嘉, 桂 read 贵, 伟
// read 巍, 英 read 盈): a third less put seven more of the 2000 tuning
// pages right, and one given name's printed 嘉 was read 佳 instead on a
// page wrong already; a third less for surnames changed no answer.
int32_t NameHanziOrder(uint16_t code, int32_t distance, bool surname);

// The farthest (the hanzi classifier's units) a hanzi the pinyin calls for
// may lie from a name's glyph to be offered: with `read_as_none` when none
// of the reader's candidates reads as any syllable the glyph's place in
// the pinyin can take, `first_distance` the glyph's distance to the
// reader's first candidate: a glyph far from that candidate lies far from
// the printed hanzi too.
int32_t NameHanziReach(bool read_as_none, int32_t first_distance);

// For each of a given name's hanzi `spelled` (spelling its pinyin `latin`
// by the reader's candidates in `characters`, its box in `boxes`, from
// reading `region`) that is no core given-name hanzi: the hanzi read alike
// that names draw on more (a core one for a common hanzi, a common one for
// a rare hanzi) nearest the glyph is put first among its candidates when
// the glyph lies nearer it than the one spelled, a core hanzi's distance
// counted a quarter less. The reader orders its candidates by a glyph cut
// and measured its own way, and on heavy print it puts a look-alike read
// alike first (赢 for a printed 颖, 澍 for 淑): the glyph measured with its
// strokes' cores, up to where its hanzi ends, decides between them. On the
// tuning pages 20001-21000, 24001-25000 and 26001-27000, 187 glyphs so
// spelled had such a hanzi read alike: the five put first (颖, 淑) lay at
// 0.25-0.78 of the spelled hanzi's distance, the others, read right, at
// 1.13 and more (怡 before 义, 嘉 before 佳). With the core hanzi's third
// off (NameHanziOrder) 怡 was lost to 义, its glyph far from both. Each
// hanzi is measured in the box up to where its hanzi ends (`boxes`) and as
// the reader boxed it (`read_boxes`), at the nearer of the two: a wide
// hanzi of heavy print (怡, 1.08 glyph heights) seems to end inside its
// last part, and trimmed there it lay far from itself (怡 at 1622 trimmed,
// 148 as boxed, with 义 at 1463 put first). Measured so over the five
// tuning sets, the core hanzi printed lay up to 1.38 times the spelled
// look-alike's distance (强 before 蔷 at 1.04 and 1.19, 刚 before 钢 at 1.26
// and 1.29, 珍 before 蓁 at 1.31), and no spelled hanzi read right had a
// core one read alike nearer than 1.54 times its distance (博 before 波):
// a quarter off puts the core hanzi first up to 1.33 times.
void PutNearerCommonHomophonesFirst(const uint8_t* page, int width, int height, const RegionBox& region,
                                    const std::vector<RegionBox>& boxes, const std::vector<RegionBox>& read_boxes,
                                    std::vector<HanziCandidates>& characters, const std::vector<uint16_t>& spelled,
                                    std::string_view latin);

}  // namespace mirrit::travel
