#include "recognition/idcard/postprocess/place_reading.h"

#include <string_view>
#include <vector>

#include "recognition/idcard/postprocess/place_spelling.h"

namespace mirrit::idcard {
namespace {

using place_spelling::ReadAsPrinted;
using place_spelling::Spelling;
using place_spelling::SpellsWithMarksLost;

bool AllHanzi(std::string_view name) {
  if (name.empty() || name.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < name.size(); i += 2)
    if (static_cast<unsigned char>(name[i]) < 0x81) return false;
  return true;
}

// A cell read as one hanzi (not a digit, a letter or a mark).
bool OneHanzi(std::string_view text) { return text.size() == 2 && AllHanzi(text); }

int NextRank(const PlaceCell& cell, std::string_view character, int max_rank) {
  for (int r = 0; r <= max_rank && r < static_cast<int>(cell.next.size()); ++r)
    if (cell.next[static_cast<std::size_t>(r)] == character) return r;
  return -1;
}

// A look-alike weighed by its glyph costs more than any candidate replaced.
constexpr int kLookAlikeCost = 100;
// The fewest characters before its unit word of a name one glyph may put
// right: two, and four for a village (a village's name one character from
// another's is common only among the short ones). A village of two or
// three takes a look-alike only where its glyph lies at most
// kMaxShortVillagePercent farther: on the tuning cards (varied print,
// documents 20001-21000, both fronts) the printed character lay 0-52 %
// farther than the read one in such villages, while the villages listed
// beside a village read as printed, one character from it, lay 97 % (临沂三村
// beside 临沂一村) and more farther, 434 % and more in names of two.
constexpr int kMinBodyForLookAlike = 2;
constexpr int kMinVillageBodyForLookAlike = 4;
constexpr int kMinShortVillageBody = 2;
constexpr int kMaxShortVillagePercent = 60;
// A character the classifier cannot read costs more than any look-alike;
// its name needs two characters before the unit word at every level, a
// village's too: it is read as another wherever it is printed.
constexpr int kUnreadableCost = kLookAlikeCost + kMaxLookAlikePercent + 1;
constexpr int kMinBodyForUnreadable = 2;
// In a name of six characters and more before its unit word, every other
// character read as printed is evidence enough for the one left, whatever
// hanzi its cell reads and however far its glyph lies (大通回族土族自治县 read
// 大通回族止族自治县; a 土 read 止 lay 242 % farther from 土 than from 止): in the
// place list, 19 of 652 names of six characters are one character from a
// name listed beside them, fewer in longer ones, and two such names read
// alike tie and are left as read. Not a village: those are many.
constexpr int kMinBodyForAnyReading = 6;

// Whether the cells from `at` spell `name` by its one character `j` the
// glyph takes for a look-alike, every other character read as printed.
bool SpellsByGlyph(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at, std::size_t j,
                   const PlaceLevelRule& rule, const GlyphLikeness& likeness, Spelling* out) {
  const std::size_t length = name.size() / 2;
  const int body = static_cast<int>(length) - 1;
  const std::string_view character = name.substr(2 * j, 2);
  if (!likeness.Reads(character)) {
    const std::string& read = cells[at + j].text;
    if (body < kMinBodyForUnreadable || !OneHanzi(read)) return false;
    out->length = length;
    out->cost = kUnreadableCost;
    out->changes = 1;
    return true;
  }
  const bool village = rule.max_rank < 0;
  if (body < (village ? kMinShortVillageBody : kMinBodyForLookAlike)) return false;
  const int farther = likeness.PercentFarther(cells[at + j], character);
  const bool short_village = village && body < kMinVillageBodyForLookAlike;
  if (farther < 0 || farther > (short_village ? kMaxShortVillagePercent : kMaxLookAlikePercent)) {
    const std::string& read = cells[at + j].text;
    if (village || body < kMinBodyForAnyReading || !OneHanzi(read)) return false;
    out->length = length;
    out->cost = kUnreadableCost;
    out->changes = 1;
    return true;
  }
  out->length = length;
  out->cost = kLookAlikeCost + farther;
  out->changes = 1;
  return true;
}

// A long name (seven characters and more before its unit word) whose
// cells read every character as printed but two still spells it where
// each of the two is a near reading: a hanzi whose next candidates, down
// to the level's rank, hold the listed character, or whose glyph lies
// within kMaxLookAlikePercent of it; one of them may be read as any hanzi
// (包头稀土高新技术产业开发区 read 包头稀皆菡新…, 高 among 菡's candidates, the
// glyph read 皆 216 % farther from 土). In the place list 163 of 1364 such
// names are two characters from one listed beside them (保亭 and 琼中黎族苗族
// 自治县); two names so spelled tie and leave the cells as read, and a
// name one character from the cells wins. Not a village.
constexpr int kMinBodyForTwoFaults = 7;
constexpr int kTwoFaultsCost = 2 * kUnreadableCost;

// Where the place after it vouches (VouchedSpelling), a name of
// kMinBodyForAnyReading characters and more before its unit word takes
// the two where its unit word is one of them (果洛藏族自治州 read 果格藏族自治卅
// before 玛多县: 洛 a candidate of 格, the glyph read 卅 117 % farther from
// 州), as a shorter name takes its unit word's look-alike alone.
bool SpellsByTwoNearReadings(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at,
                             const std::size_t (&faults)[2], const PlaceLevelRule& rule, const GlyphLikeness& likeness,
                             Spelling* out, bool vouched = false) {
  const std::size_t length = name.size() / 2;
  const int min_body = vouched ? kMinBodyForAnyReading : kMinBodyForTwoFaults;
  if (rule.max_rank < 0 || static_cast<int>(length) - 1 < min_body || (vouched && faults[1] + 1 != length))
    return false;
  int far = 0;
  for (const std::size_t j : faults) {
    const PlaceCell& cell = cells[at + j];
    const std::string_view character = name.substr(2 * j, 2);
    if ((j + 1 == length && !vouched) || !OneHanzi(cell.text)) return false;
    if (NextRank(cell, character, rule.max_rank) >= 0) continue;
    const int farther = likeness.PercentFarther(cell, character);
    if (farther >= 0 && farther <= kMaxLookAlikePercent) continue;
    if (++far > 1) return false;
  }
  out->length = length;
  out->cost = kTwoFaultsCost;
  out->changes = 2;
  return true;
}

// A name that repeats the start of the place read before it (溧阳监狱 under
// 溧阳市, 溧阳监狱虚拟社区 under 溧阳监狱) repeats characters just read from the
// same print: in those, a cell read as a near reading of the listed
// character (among its first kEchoRank + 1 next candidates, or its glyph
// within kMaxLookAlikePercent) is that character whatever the level, and
// counts as none of the name's changes (溧阳监狱虚拟社区 read 漂阳监猴虚拟社区: 溧 the
// first candidate of 漂, the glyph read 猴 as near 狱). Only where the
// repeated part holds two characters and more and the name two more after
// it, so that a village named after its town (王庄村 under 王庄镇) is read
// as before.
constexpr int kEchoRank = 3;
constexpr std::size_t kMinEcho = 2;
constexpr std::size_t kMinAfterEcho = 2;

// The characters `name` repeats from the start of `parent` (both GBK), 0
// when too few to count or too few follow.
std::size_t EchoedCharacters(std::string_view name, std::string_view parent) {
  std::size_t shared = 0;
  while (2 * shared + 1 < name.size() && 2 * shared + 1 < parent.size() &&
         name.substr(2 * shared, 2) == parent.substr(2 * shared, 2))
    ++shared;
  return shared >= kMinEcho && name.size() / 2 >= shared + kMinAfterEcho ? shared : 0;
}

// The cost of reading `cell` as `character` in a repeated part, 0 when it
// is no near reading of it.
int EchoCost(const PlaceCell& cell, std::string_view character, const GlyphLikeness* likeness) {
  if (!OneHanzi(cell.text)) return 0;
  const int rank = NextRank(cell, character, kEchoRank);
  if (rank >= 0) return rank + 1;
  const int farther = likeness == nullptr ? -1 : likeness->PercentFarther(cell, character);
  return farther >= 0 && farther <= kMaxLookAlikePercent ? kLookAlikeCost + farther : 0;
}

// Whether the cells from `at` spell `name` under the level's rule; with
// `vouched`, a name too short for the rule's changes may take one, and the
// unit word may be the one (the caller then asks the next place to vouch
// for it). With `likeness`, a name the candidates do not spell may still
// be spelled by one look-alike its glyph vouches for. Its first `echoed`
// characters repeat the place before it (EchoedCharacters).
bool Spells(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at, const PlaceLevelRule& rule,
            Spelling* out, bool vouched = false, const GlyphLikeness* likeness = nullptr, std::size_t echoed = 0) {
  if (!AllHanzi(name)) return false;
  const std::size_t length = name.size() / 2;
  if (at + length > cells.size()) return false;
  int cost = 0, changes = 0, differing = 0, echo_cost = 0, echo_changes = 0;
  std::size_t last_differing = length;
  std::size_t faults[2] = {length, length};
  bool by_candidates = true;
  for (std::size_t j = 0; j < length; ++j) {
    const std::string_view character = name.substr(2 * j, 2);
    if (ReadAsPrinted(character, cells[at + j].text)) continue;
    if (j < echoed) {
      const int echo = EchoCost(cells[at + j], character, likeness);
      if (echo > 0) {
        echo_cost += echo;
        ++echo_changes;
        continue;
      }
    }
    if (differing < 2) faults[differing] = j;
    ++differing;
    last_differing = j;
    // The unit word is read as printed, or this is no such place unless
    // the next place vouches for it.
    const int rank = j + 1 == length && !vouched ? -1 : NextRank(cells[at + j], character, rule.max_rank);
    if (rank < 0) {
      by_candidates = false;
      continue;
    }
    cost += rank + 1;
    ++changes;
  }
  const int body = static_cast<int>(length) - 1;
  const bool one_by_first = rule.one_by_first_candidate && body == 1 && changes == 1 && cost == 1;
  const bool too_short = (body < rule.min_body_for_change || changes >= body) && !one_by_first;
  if (by_candidates &&
      !(changes > 0 && ((too_short && !(vouched && changes == 1)) || changes > (body >= 4 ? 2 : 1)))) {
    out->length = length;
    out->cost = cost + echo_cost;
    out->changes = changes + echo_changes;
    out->one_by_first = one_by_first && echo_changes == 0;
    return true;
  }
  if (likeness == nullptr) return false;
  const bool spelled = differing == 1
                           ? SpellsByGlyph(name, cells, at, last_differing, rule, *likeness, out)
                           : differing == 2 && SpellsByTwoNearReadings(name, cells, at, faults, rule, *likeness, out);
  if (!spelled) return false;
  out->cost += echo_cost;
  out->changes += echo_changes;
  return true;
}

// A character cut into pieces: in a name of kMinBodyForPieces characters
// and more before its unit word whose other characters all read as
// printed, one character other than the unit word may stand in two or
// three cells read as anything (自 of 和布克赛尔蒙古自治县 read C and 1; 芷 of
// 芷江西路街道 read 止 and 一, varied print, documents 30001-31000): the
// evidence of the one left to any hanzi, where the classifier read the
// character's halves apart. It costs more than that one hanzi. In the
// place list 111 of 1089 names of six characters (five before the unit
// word) are one character from a name listed beside them; two names so
// spelled tie and leave the cells as read.
constexpr int kMinBodyForPieces = 5;
constexpr std::size_t kMostPieces = 3;
constexpr int kPiecesCost = kUnreadableCost + 1;

bool SpellsByPieces(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at,
                    const PlaceLevelRule& rule, Spelling* out) {
  if (!AllHanzi(name)) return false;
  const std::size_t length = name.size() / 2;
  if (rule.max_rank < 0 || static_cast<int>(length) - 1 < kMinBodyForPieces) return false;
  std::size_t cut = 0;
  while (at + cut < cells.size() && cut < length && cells[at + cut].text == name.substr(2 * cut, 2)) ++cut;
  if (cut + 1 >= length) return false;
  for (std::size_t pieces = 2; pieces <= kMostPieces && at + length + pieces - 1 <= cells.size(); ++pieces) {
    bool rest = true;
    for (std::size_t j = cut + 1; j < length && rest; ++j)
      rest = cells[at + j + pieces - 1].text == name.substr(2 * j, 2);
    if (!rest) continue;
    out->length = length + pieces - 1;
    out->cost = kPiecesCost;
    out->changes = 1;
    out->cut = cut;
    out->pieces = pieces;
    return true;
  }
  return false;
}

// The place among `choices` the cells from `at` spell: the longest read as
// printed, else the one replacing the least (a candidate before a glyph's
// look-alike, the nearer look-alike first); none when two different names
// tie.
bool BestSpelling(const PlaceList& list, const std::vector<PlaceId>& choices, const std::vector<PlaceCell>& cells,
                  std::size_t at, const PlaceLevelRule& rule, const GlyphLikeness* likeness, bool join_pieces,
                  std::string_view parent, Spelling* best) {
  Spelling exact, changed;
  bool tie = false;
  for (const PlaceId p : choices) {
    Spelling s;
    if (!Spells(list.Name(p), cells, at, rule, &s, false, likeness, EchoedCharacters(list.Name(p), parent)) &&
        !(join_pieces && SpellsByPieces(list.Name(p), cells, at, rule, &s)) &&
        !SpellsWithMarksLost(list.Name(p), cells, at, &s))
      continue;
    s.place = p;
    if (s.changes == 0) {
      if (exact.place == kNoPlace || s.length > exact.length) exact = s;
      continue;
    }
    if (changed.place == kNoPlace || s.cost < changed.cost) {
      changed = s;
      tie = false;
    } else if (s.cost == changed.cost && list.Name(s.place) != list.Name(changed.place)) {
      tie = true;
    }
  }
  if (exact.place != kNoPlace) {
    *best = exact;
    return true;
  }
  if (changed.place == kNoPlace || tie) return false;
  *best = changed;
  return true;
}

// Whether the cells from `at` spell `name` in all its characters but two,
// which `faults` then holds.
bool TwoDiffer(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at, std::size_t (&faults)[2]) {
  const std::size_t length = name.size() / 2;
  if (!AllHanzi(name) || at + length > cells.size()) return false;
  int differing = 0;
  for (std::size_t j = 0; j < length; ++j) {
    const std::string_view character = name.substr(2 * j, 2);
    if (cells[at + j].text == character) continue;
    if (differing == 2) return false;
    faults[differing++] = j;
  }
  return differing == 2;
}

// A place too short for its level's rule to change (威县 read 戚县), or
// one whose unit word is read as a look-alike (福建省 read 福建舍, 自治州 read
// 自治川), whose one changed character the next place vouches for: the
// cells after it spell, as read, a place listed under it; with
// `likeness`, also a long name whose unit word and one other character are
// misread (SpellsByTwoNearReadings). Provinces, cities and districts only,
// and only when one name is so vouched for.
bool VouchedSpelling(const PlaceList& list, const std::vector<PlaceId>& choices, const std::vector<PlaceCell>& cells,
                     std::size_t at, int level, const GlyphLikeness* likeness, Spelling* best) {
  if (level > kDistrictLevel) return false;
  Spelling found;
  for (const PlaceId p : choices) {
    Spelling s;
    std::size_t faults[2] = {};
    const bool one = Spells(list.Name(p), cells, at, kPlaceLevelRules[level], &s, true) && s.changes == 1;
    if (!one &&
        !(likeness != nullptr && TwoDiffer(list.Name(p), cells, at, faults) &&
          SpellsByTwoNearReadings(list.Name(p), cells, at, faults, kPlaceLevelRules[level], *likeness, &s, true)))
      continue;
    bool vouched = false;
    for (const PlaceId next : list.NextPlaces(p)) {
      Spelling n;
      const int next_level = list.Level(next);
      if (next_level < 0 || !Spells(list.Name(next), cells, at + s.length, kPlaceLevelRules[next_level], &n)) continue;
      if (n.changes == 0 && n.length >= 2) vouched = true;
    }
    if (!vouched) continue;
    if (found.place != kNoPlace && list.Name(found.place) != list.Name(p)) return false;
    s.place = p;
    found = s;
  }
  if (found.place == kNoPlace) return false;
  *best = found;
  return true;
}

// A place whose own cells are misread past every near reading (日土县 read
// 日止县: the glyph read 止 lies 285 % farther from 土; 青海省 read 警母省;
// 焉耆回族自治县 read 寿者回族自治县), or whose first character is lost at a
// line's start in touching print (北京市 read 京市), is named by the place
// after it: the cells after it spell, as read, a name of three characters
// and more listed under it and under no other place of its level that the
// cells could be. Its unit word is read as printed; at most two of its
// other cells, and at most half of them but in a province's name, are read
// as hanzi whose glyphs lie within kMaxNamedPercent of the listed ones (on
// the tuning cards such misreadings lay 0-285 % farther, a name printed
// otherwise, as an old district's 崇文区 for 东城区, mostly farther, and
// two of its two characters besides); or the cells hold the name but its
// first character, two and more. A town takes a village so, a village
// never. Two places so named tie and leave the cells as read.
constexpr int kMostNamedChanges = 2;
constexpr int kMaxNamedPercent = 300;
constexpr std::size_t kMinNamingLength = 3;
constexpr std::size_t kMinLostFirstRest = 2;

// How the cells from `at` hold `name`: the cells it changes (-1 when they
// cannot be it), and with `lost_first` the name but its first character.
int NamedCellsChanges(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at, int level,
                      bool lost_first, const GlyphLikeness* likeness) {
  if (!AllHanzi(name)) return -1;
  const std::size_t length = name.size() / 2;
  if (lost_first) {
    if (length - 1 < kMinLostFirstRest || at + length - 1 > cells.size()) return -1;
    for (std::size_t j = 1; j < length; ++j)
      if (cells[at + j - 1].text != name.substr(2 * j, 2)) return -1;
    return 0;
  }
  if (likeness == nullptr || length < 2 || at + length > cells.size() ||
      cells[at + length - 1].text != name.substr(name.size() - 2))
    return -1;
  int changes = 0;
  for (std::size_t j = 0; j + 1 < length; ++j) {
    const std::string_view character = name.substr(2 * j, 2);
    if (cells[at + j].text == character) continue;
    const int farther = OneHanzi(cells[at + j].text) ? likeness->PercentFarther(cells[at + j], character) : -1;
    if (farther < 0 || farther > kMaxNamedPercent) return -1;
    ++changes;
  }
  const int body = static_cast<int>(length) - 1;
  if (changes > kMostNamedChanges || (level != kProvinceLevel && 2 * changes > body)) return -1;
  return changes;
}

bool NamedByThePlaceAfter(const PlaceList& list, const std::vector<PlaceId>& choices,
                          const std::vector<PlaceCell>& cells, std::size_t at, int level, const GlyphLikeness* likeness,
                          Spelling* best) {
  if (level > kTownLevel) return false;
  Spelling found;
  for (const bool lost_first : {false, true}) {
    for (const PlaceId p : choices) {
      const std::string_view name = list.Name(p);
      const int changes = NamedCellsChanges(name, cells, at, level, lost_first, likeness);
      if (changes < 0 || (changes == 0 && !lost_first)) continue;
      const std::size_t length = name.size() / 2 - (lost_first ? 1 : 0);
      bool named = false;
      for (const PlaceId next : list.NextPlaces(p)) {
        Spelling n;
        const int next_level = list.Level(next);
        if (next_level >= 0 && Spells(list.Name(next), cells, at + length, kPlaceLevelRules[next_level], &n) &&
            n.changes == 0 && n.length >= kMinNamingLength)
          named = true;
      }
      if (!named) continue;
      if (found.place != kNoPlace && list.Name(found.place) != name) return false;
      found.place = p;
      found.length = length;
      found.changes = changes + (lost_first ? 1 : 0);
      found.lost_first = lost_first;
    }
    if (found.place != kNoPlace) break;
  }
  if (found.place == kNoPlace) return false;
  *best = found;
  return true;
}

// Whether the cells from `at` spell, as read, a place listed under another
// of `choices` than `place`: a name of one character put right by its
// first candidate is then no such place (戚县 before a town of 成安县).
bool AnotherPlacesNext(const PlaceList& list, const std::vector<PlaceId>& choices, PlaceId place,
                       const std::vector<PlaceCell>& cells, std::size_t at) {
  for (const PlaceId other : choices) {
    if (list.Name(other) == list.Name(place)) continue;
    for (const PlaceId next : list.NextPlaces(other)) {
      Spelling n;
      const int level = list.Level(next);
      if (level >= 0 && Spells(list.Name(next), cells, at, kPlaceLevelRules[level], &n) && n.changes == 0 &&
          n.length >= 2)
        return true;
    }
  }
  return false;
}

// Takes the pieces after cell `at` out of `cells`, recording their indices
// as the caller gave them; the cell at `at` keeps neither its text nor its
// candidates, which read a piece.
void JoinPieces(std::vector<PlaceCell>& cells, std::size_t at, std::size_t pieces, PlaceReading& reading) {
  const std::size_t taken_before = reading.joined.size();
  const std::size_t put_before = reading.inserted.size();  // all before `at`: the reading goes forward
  for (std::size_t k = 1; k < pieces; ++k) reading.joined.push_back(at + k + taken_before - put_before);
  const auto from = cells.begin() + static_cast<std::ptrdiff_t>(at + 1);
  cells.erase(from, from + static_cast<std::ptrdiff_t>(pieces - 1));
  cells[at].text.clear();
  cells[at].next.clear();
  cells[at].has_glyph = false;
}

// An address that ends inside a listed name (its last line cut short:
// 亳州芜湖现代产业园区亳州芜湖现代产业园虚拟 for the village 亳州芜湖现代产业园虚拟社区,
// 额敏（兵地、辽阳）工业园 for the town 额敏（兵地、辽阳）工业园区; tuning fronts of
// documents 28001-29000 and 30001-31000) is read against the names' starts:
// a start of kMinCutCharacters and more that the cells after the places
// before it spell to their end under the level's rules, as a whole name
// (its last character read as printed; a repeated start's near readings;
// a lost 、). Of the starts so spelled the one replacing the least stands;
// two different starts as cheap leave the cells as read. Only where the
// caller knows the cells end the address.
constexpr std::size_t kMinCutCharacters = 6;

bool CutAtTheAddressEnd(const PlaceList& list, const std::vector<PlaceId>& choices, const std::vector<PlaceCell>& cells,
                        std::size_t at, const PlaceLevelRule& rule, const GlyphLikeness* likeness,
                        std::string_view parent, Spelling* best) {
  Spelling found;
  std::string_view found_start;
  bool tie = false;
  for (const PlaceId p : choices) {
    const std::string_view name = list.Name(p);
    for (std::size_t m = kMinCutCharacters; 2 * m < name.size(); ++m) {
      const std::string_view start = name.substr(0, 2 * m);
      Spelling s;
      if (!Spells(start, cells, at, rule, &s, false, likeness, EchoedCharacters(start, parent)) &&
          !SpellsWithMarksLost(start, cells, at, &s))
        continue;
      if (at + s.length != cells.size()) continue;
      s.place = p;
      s.name_chars = m;
      if (found.place == kNoPlace || s.cost < found.cost) {
        found = s;
        found_start = start;
        tie = false;
      } else if (s.cost == found.cost && start != found_start) {
        tie = true;
      }
    }
  }
  if (found.place == kNoPlace || tie) return false;
  *best = found;
  return true;
}

}  // namespace

bool CellsSpell(const std::vector<PlaceCell>& cells, std::size_t at, std::string_view name) {
  if (name.size() % 2 != 0 || name.empty()) return false;
  const std::size_t n = name.size() / 2;
  if (at + n > cells.size()) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (cells[at + i].text != name.substr(2 * i, 2)) return false;
  return true;
}

PlaceReading ReadListedPlaces(const PlaceList& list, std::vector<PlaceCell>& cells, std::size_t first,
                              const GlyphLikeness* likeness, bool join_pieces, bool cells_end_address) {
  PlaceReading reading;
  reading.end = first;
  PlaceId parent = kNoPlace;
  std::size_t at = first;
  while (at < cells.size()) {
    const std::vector<PlaceId> choices = list.NextPlaces(parent);
    if (choices.empty()) break;
    const int level = list.Level(choices.front());
    if (level < 0) break;
    Spelling s;
    const bool spelled =
        BestSpelling(list, choices, cells, at, kPlaceLevelRules[level], likeness, join_pieces, list.Name(parent), &s) &&
        !(s.one_by_first && AnotherPlacesNext(list, choices, s.place, cells, at + s.length));
    if (!spelled && !VouchedSpelling(list, choices, cells, at, level, likeness, &s) &&
        !NamedByThePlaceAfter(list, choices, cells, at, level, likeness, &s) &&
        !(cells_end_address &&
          CutAtTheAddressEnd(list, choices, cells, at, kPlaceLevelRules[level], likeness, list.Name(parent), &s)))
      break;
    const std::string_view name = list.Name(s.place);
    if (s.pieces > 0) JoinPieces(cells, at + s.cut, s.pieces, reading);
    if (s.lost_first) {
      cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), PlaceCell{});
      reading.inserted.push_back(at);
    }
    for (const std::size_t j : s.lost_marks) {
      cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at + j), PlaceCell{});
      reading.inserted.push_back(at + j);
    }
    const std::size_t length = s.name_chars > 0 ? s.name_chars : name.size() / 2;
    for (std::size_t j = 0; j < length; ++j) {
      if (cells[at + j].text == name.substr(2 * j, 2)) continue;
      cells[at + j].text.assign(name.substr(2 * j, 2));
      ++reading.changed;
    }
    reading.places.push_back(s.place);
    reading.starts.push_back(at);
    at += length;
    reading.end = at;
    parent = s.place;
  }
  return reading;
}

}  // namespace mirrit::idcard
