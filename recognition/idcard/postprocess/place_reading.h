// Reading an address's places against the country's place list: from the
// address's start, province, city, district, town and village in turn, each
// the listed place under the one before whose name the cells spell, as read
// or through their next candidates.
//
// The list corrects only what the cells allow: a character is replaced only
// by one of its cell's next candidates, the place's unit word (省 市 区 县 镇
// 乡 道 村 …, its last character) must be read as printed (for a province,
// city or district, unless it is the one character changed and the place
// after it is read exactly as one listed under it), and the reading
// stops at the first place the cells do not spell. A road, an estate or a
// house number after the places is never looked at, and a town or village
// absent from the list is left as read: towns are put right only in long
// names, villages never (they are many, and a village's name one character
// from another's is common).
//
// Where the cells keep their glyphs, a place whose characters all read as
// printed but one may also take that one where its glyph lies about as near
// the listed character's prototypes as the read one's (棠口镇 read 巢口镇,
// 聊城市 read 聘城市, the next candidates holding neither, or holding it
// farther down than the level allows): only in names of two characters and
// more before their unit word, and of a village only in names of four and
// more. A listed character the classifier cannot read at all (濛 of
// 濛洲街道, read 源) is taken where every other character of a name of two
// and more before its unit word reads as printed and its cell reads as a
// hanzi, at any level, after any name a candidate or a glyph spells. A
// name of seven characters and more before its unit word may take two
// characters, each a near reading (a candidate or a glyph's look-alike)
// but for one read as any hanzi. Where a name repeats the start of the
// place read before it (溧阳监狱虚拟社区 under 溧阳监狱), a near reading of a
// repeated character is taken at any level, villages too. A province,
// city or district of six characters and more before its unit word takes
// its unit word read as any hanzi beside one near reading where the place
// after it is read as printed among its own (果洛藏族自治州 read 果格藏族自治卅
// before 玛多县). A province, city, district or town the cells spell no
// other way is named by the place after it, read as printed and listed
// under it alone: its unit word read as printed and up to two of its other
// characters misread where their glyphs lie near enough (日土县 read 日止县
// before 热帮乡), or its first character lost (北京市 read 京市 before
// 门头沟区); such a lost character gets a cell of its own. So does a
// listed name's 、 the cells lost, every other character read as printed
// (乐山六、七村 read 乐山六七村).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

// One cell as read: its text (two bytes: a hanzi, or a one-byte character
// written twice) and its next candidates, best first (two bytes each).
// Where the classifier measured it, also the cell's glyph vector.
struct PlaceCell {
  std::string text;
  std::vector<std::string> next;
  shared::GlyphVector glyph{};
  bool has_glyph = false;
};

// How a cell's glyph weighs a character it was not read as: how many
// percent farther the glyph lies from that character's prototypes than from
// those of the character it was read as; -1 when the cell has no glyph or
// either is no hanzi.
class GlyphLikeness {
 public:
  virtual ~GlyphLikeness() = default;
  virtual int PercentFarther(const PlaceCell& cell, std::string_view character) const = 0;
  // The other way round: how many percent nearer the glyph lies to that
  // character's prototypes than to those of the one it was read as (the
  // classifier's ranking weighs more than the prototypes' distance, so a
  // glyph can lie nearer a character it did not rank first); 0 when it
  // lies no nearer, has no glyph or either is no hanzi.
  virtual int PercentNearer(const PlaceCell& /*cell*/, std::string_view /*character*/) const { return 0; }
  // Whether the classifier can read the character at all: false for a
  // hanzi it holds no prototypes of, which print is always read as another.
  virtual bool Reads(std::string_view /*character*/) const { return true; }
};

// The most a look-alike's glyph may lie farther from the listed character
// than from the one read.
inline constexpr int kMaxLookAlikePercent = 100;

// The places read, province first, each with the cell it starts at; `end`
// is the cell after the last place (`first` when none was read).
struct PlaceReading {
  std::vector<PlaceId> places;
  std::vector<std::size_t> starts;
  std::size_t end = 0;
  int changed = 0;  // cells whose text the list put right
  // With `join_pieces`, the cells (their indices as given, ascending)
  // taken out as pieces of the cell before them, which holds the
  // character they were cut from.
  std::vector<std::size_t> joined;
  // The cells put in for a place's first character or a name's 、 lost
  // (their indices in the cells as returned, ascending), which hold it.
  std::vector<std::size_t> inserted;
};

// How far down a candidate may stand to replace a cell's text at each
// level (0: the cell's first next candidate), and the fewest characters of
// a name other than its unit word for one of them to be replaced. With
// `one_by_first_candidate`, a name of one character before its unit word
// may still take its cell's first next candidate, where no name of the
// level is read as printed (盂县 read 孟县 under 阳泉市, 盂 the next
// candidate): the unit word read as printed and the place above it hold
// the choice to the few names listed under it.
struct PlaceLevelRule {
  int max_rank;
  int min_body_for_change;
  bool one_by_first_candidate = false;
};
inline constexpr PlaceLevelRule kPlaceLevelRules[kPlaceLevels] = {
    {3, 1},        // province
    {3, 1},        // city
    {3, 2, true},  // district or county (吉阳区 read 古阳区)
    {1, 3},        // town or street: only names of three characters and more
    {-1, 0},       // village: never by a candidate
};

// Whether the cells from `at` read `name` (GBK, two bytes a character)
// exactly.
bool CellsSpell(const std::vector<PlaceCell>& cells, std::size_t at, std::string_view name);

// Reads the places from cell `first` and writes the characters put right
// into the cells' text; `likeness`, when given, weighs the cells' glyphs.
// With `join_pieces`, a character of a name of six characters and more
// before its unit word, every other read as printed, may stand in two or
// three cells (和布克赛尔蒙古自治县 read 和布克赛尔蒙古C1治县): the first
// takes it and the others are taken out of `cells`. With
// `cells_end_address`, the cells are the whole address, and the last place
// may be a listed name's start of six characters and more the address ends
// in (its last line cut short); `places` then names that place.
PlaceReading ReadListedPlaces(const PlaceList& list, std::vector<PlaceCell>& cells, std::size_t first = 0,
                              const GlyphLikeness* likeness = nullptr, bool join_pieces = false,
                              bool cells_end_address = false);

}  // namespace mirrit::idcard
