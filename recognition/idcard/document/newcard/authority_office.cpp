#include "recognition/idcard/document/newcard/authority_office.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/authority_listing.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {

namespace {

// A place's character among the cell's first five candidates costs its
// rank; one guessed costs more than any rank, a cell read as a full hanzi
// without it among its candidates more still (two guesses of that kind
// never tie with one that has pieces).
constexpr int kRanks = 5;
constexpr int kGuessCost = 5;
constexpr int kMismatchCost = 10;
// A cell narrower than six tenths of the pitch is a piece of a character.
constexpr int kWholeCellTenths = 6;
// The longest county's name, its unit word included
// (双江拉祜族佤族布朗族傣族自治县).
constexpr int kLongestCounty = 15;

struct Cell {
  std::string text;  // two bytes, a one-byte character written twice
  int32_t left = 0;
  int32_t right = 0;  // one past the last column
  const CellCandidates* candidates = nullptr;
  PlaceCell glyph;  // the cell's text and glyph vector, for the likeness
};

// The cells standing in one character's place of the line.
using Position = std::vector<const Cell*>;

struct Price {
  int cost = 0;
  bool guess = false;  // a place's character not read
  bool read = false;   // a place's character read, among the candidates or vouched for by the glyph
  int percent = 0;     // how much farther the glyph vouching for a guess lies from it than from the one read
  bool narrow = false;  // guessed at one hanzi cell narrower than a whole one
  bool nearer = false;  // a guess whose glyph lies nearer the place's character than the one read
};

bool IsHanziCell(const Cell& c) { return static_cast<unsigned char>(c.text[0]) >= 0x81; }

bool Whole(const Position& p, int32_t pitch) {
  return p.size() == 1 && IsHanziCell(*p[0]) && 10 * (p[0]->right - p[0]->left) >= kWholeCellTenths * pitch;
}

// A character of one vertical and bars (上 土 士 工 王 丰) whose heavy print
// fell apart into its stroke pieces, each read as a 1 (上海 read 11海: the
// vertical and the short bar, 6 and 9 columns at a pitch of 33), is read
// at the place those pieces alone fill, as a second candidate is.
constexpr int kOnesCost = 1;
constexpr std::size_t kMostOnes = 3;

bool OnesOfAVertical(const Position& p, const char* gbk) {
  static const std::string verticals[] = {korvan::text::Gbk("上"), korvan::text::Gbk("土"), korvan::text::Gbk("士"),
                                          korvan::text::Gbk("工"), korvan::text::Gbk("王"), korvan::text::Gbk("丰")};
  if (p.empty() || p.size() > kMostOnes) return false;
  if (std::none_of(std::begin(verticals), std::end(verticals),
                   [&](const std::string& v) { return v.compare(0, 2, gbk, 2) == 0; }))
    return false;
  return std::all_of(p.begin(), p.end(), [](const Cell* c) { return c->text == "11"; });
}

// The price of one place character `gbk` (two bytes) at position `p`. A
// whole hanzi without it among its candidates whose glyph lies about as
// near its prototypes as the read character's (kMaxLookAlikePercent) is a
// guess that counts as read: heavy print reads 扎囊 扎曩 and 囊谦 襄谦, the
// candidates holding neither. It stays a guess: a glyph about as near two
// listed cities' characters (爪 near 重 and 肇 before 庆) vouches for
// neither (ChooseOffice).
Price PlaceCharacter(const Position& p, const char* gbk, int32_t pitch, const GlyphLikeness* likeness) {
  if (p.size() == 1 && p[0]->text.compare(0, 2, gbk, 2) == 0) return {0, false, true};
  if (OnesOfAVertical(p, gbk)) return {kOnesCost, false, true};
  if (!Whole(p, pitch)) return {kGuessCost, true, false, 0, p.size() == 1 && IsHanziCell(*p[0])};
  const int rank = CandidateRank(*p[0]->candidates, gbk, kRanks);
  if (rank >= 0) return {rank, false, true};
  if (likeness != nullptr) {
    const int farther = likeness->PercentFarther(p[0]->glyph, std::string_view(gbk, 2));
    if (farther >= 0 && farther <= kMaxLookAlikePercent) {
      Price vouched{kGuessCost, true, true, farther};
      vouched.nearer = likeness->PercentNearer(p[0]->glyph, std::string_view(gbk, 2)) > 0;
      return vouched;
    }
  }
  return {kMismatchCost, true, false};
}

// Whether 市 may stand at `p`: read as itself or a look-alike its heavy
// print is read as, among the candidates of a whole hanzi, or in pieces.
bool CityWordPlace(const Position& p, const std::vector<std::string>& accepted, int32_t pitch) {
  for (const std::string& a : accepted)
    if (p.size() == 1 && p[0]->text == a) return true;
  return !Whole(p, pitch) || CandidateRank(*p[0]->candidates, accepted.front().c_str(), kRanks) >= 0;
}

// Cells i in [first, last) placed by their centres into `count` positions
// of `pitch` columns from column `start`.
std::vector<Position> Place(const std::vector<Cell>& cells, int first, int last, int32_t start, int32_t pitch,
                            int count) {
  std::vector<Position> positions(static_cast<std::size_t>(count));
  for (int i = first; i < last; ++i) {
    const Cell& c = cells[static_cast<std::size_t>(i)];
    const int32_t centre = (c.left + c.right) / 2;
    const int at = std::clamp(static_cast<int>((centre - start) / pitch), 0, count - 1);
    positions[static_cast<std::size_t>(at)].push_back(&c);
  }
  return positions;
}

int CharacterCount(const std::string& gbk) { return static_cast<int>(gbk.size() / 2); }

constexpr std::size_t kCharacterBytes = 2;

bool EndsWith(std::string_view s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Of two offices that cost alike, the one whose guesses' glyphs lie nearer
// by this many percent or more is taken: 偏关 read 俯关, the glyph lying as
// near 偏 as 俯 and 77 % farther from the 潼 of 潼关 (a tuning back).
constexpr int kClearlyNearerPercent = 50;

struct Offer {
  std::string office;
  int cost = 0;
  int percent = 0;
  bool nearer = false;  // every guess's glyph lies nearer the office's character than the one read
};

// The office of least cost among `offers`, of those costing alike the one
// whose glyphs lie clearly nearer; `tie` when another office is as good.
struct Chosen {
  std::string office;
  int cost = -1;  // -1: none offered
  bool tie = false;
};

Chosen ChooseOffice(const std::vector<Offer>& offers) {
  Chosen c;
  int percent = 0;
  for (const Offer& o : offers)
    if (c.cost < 0 || o.cost < c.cost || (o.cost == c.cost && o.percent < percent)) {
      c.office = o.office;
      c.cost = o.cost;
      percent = o.percent;
    }
  c.tie = std::any_of(offers.begin(), offers.end(), [&](const Offer& o) {
    return o.cost == c.cost && o.office != c.office && o.percent < percent + kClearlyNearerPercent;
  });
  if (!c.tie) return c;
  // Of offices costing alike, the one whose guesses' glyphs alone lie
  // nearer their characters than the characters read: 福州 read 丽州, the
  // glyph 16 % nearer 福 than 丽 and 22 % farther from 衢 of 衢州 (a
  // tuning back), the nearest of the other X州. On 5000 tuning backs each
  // of the 18 offices whose guesses' glyphs lay so was the one printed.
  const Offer* nearer = nullptr;
  for (const Offer& o : offers) {
    if (o.cost != c.cost || !o.nearer) continue;
    if (nearer != nullptr && nearer->office != o.office) return c;
    nearer = &o;
  }
  if (nearer != nullptr) {
    c.office = nearer->office;
    c.tie = false;
  }
  return c;
}

struct Tally {
  int cost = 0;
  int guesses = 0;
  int reads = 0;
  int far = 0;  // whole hanzi read as another, neither candidate nor glyph vouching
  int percent = 0;  // the glyphs' percents of the guesses they vouch for
  int as_printed = 0;  // characters read as themselves
  int narrow = 0;      // guesses at one narrow hanzi cell
  int nearer = 0;      // guesses whose glyphs lie nearer the place's characters than those read
  void Add(const Price& p) {
    cost += p.cost;
    percent += p.percent;
    guesses += p.guess;
    reads += p.read;
    far += p.cost == kMismatchCost;
    as_printed += p.read && p.cost == 0;
    narrow += p.narrow;
    nearer += p.nearer;
  }
  bool AllGuessesNearer() const { return guesses > 0 && nearer == guesses; }
};

// The place `name` over positions [from, from + its length).
Tally PriceOfPlace(const std::vector<Position>& positions, std::size_t from, const std::string& name, int32_t pitch,
                   const GlyphLikeness* likeness) {
  Tally t;
  for (int j = 0; j < CharacterCount(name); ++j)
    t.Add(PlaceCharacter(positions[from + static_cast<std::size_t>(j)], name.c_str() + 2 * j, pitch, likeness));
  return t;
}

// A county's characters guessed: one only beside three read (囊谦县 read
// 素谦县 must hold 囊 among 素's candidates); two in a name of
// kMinCountyForTwoGuesses characters and more whose others all read, at
// most one of them a whole hanzi read far, the other in pieces or near by
// its glyph (五峰土家族自治县 read 五峰止家族11治县: 土 read 止, 自 cut into 1s).
constexpr int kMinCountyForTwoGuesses = 8;

bool CountyGuessesAllowed(const Tally& t, int characters) {
  if (t.guesses <= 1) return t.guesses == 0 || t.reads >= 3;
  return t.guesses == 2 && t.far <= 1 && characters >= kMinCountyForTwoGuesses && t.reads >= characters - 2;
}

// A place of two characters (a city's before 市, a county's before its
// unit word) one of which is read as itself and the other at one hanzi
// cell narrower than a whole one: heavy print loses a character of bars
// to a narrow look-alike (禄丰 read 禄卜, 卜 21 columns at a pitch of 37, 丰
// in none of its candidates). The guess is taken where no office
// qualifies as above and the one read character names one listed place
// alone (ChooseOffice: a 州 read leaves every X州 tied). A whole hanzi
// read otherwise, or pieces, leave one read character no evidence.
bool OneOfTwoGuessed(const Tally& t) { return t.guesses == 1 && t.narrow == 1 && t.reads == 1 && t.as_printed == 1; }

// The office of a county's bureau (COUNTY公安局) the cells before 公安局
// spell, `before` places of `pitch` from `start`: the listed county whose
// unit word (县, 旗) is read as printed and whose other characters cost
// least, a guess allowed only beside three characters read (囊谦县 read
// 素谦县 must hold 囊 among 素's candidates). Empty when the cells read a
// listed county as it stands, or none or two qualify (ChooseOffice).
std::optional<std::string> CountyOffice(const std::vector<Cell>& cells, int g, int32_t start, int32_t pitch, int before,
                                        const std::string& bureau_word, const GlyphLikeness* likeness) {
  if (before < 2 || before > kLongestCounty) return std::nullopt;
  const std::vector<Position> county = Place(cells, 0, g, start, pitch, before);
  const Position& unit = county.back();
  if (unit.size() != 1 || !Whole(unit, pitch)) return std::nullopt;
  const Listing& listing = Listed();
  std::vector<Offer> offers, one_of_two;
  for (const std::string& name : listing.counties) {
    if (CharacterCount(name) != before || name.compare(name.size() - 2, 2, unit[0]->text) != 0) continue;
    const Tally t = PriceOfPlace(county, 0, name, pitch, likeness);
    if (t.cost == 0) return std::nullopt;
    if (CountyGuessesAllowed(t, before)) {
      offers.push_back({name, t.cost, t.percent, t.AllGuessesNearer()});
      continue;
    }
    // The unit word read as printed besides the one read character.
    Tally place = t;
    --place.reads;
    --place.as_printed;
    if (before == 3 && OneOfTwoGuessed(place)) one_of_two.push_back({name, t.cost, t.percent});
  }
  const Chosen best = ChooseOffice(offers.empty() ? one_of_two : offers);
  if (best.cost <= 0 || best.tie) return std::nullopt;
  return best.office + bureau_word;
}

// The office of another listed city and one of its own districts that the
// cells of a city read whole as listed, and of a branch's district read
// whole but none of that city's, spell from their candidates alone: heavy
// print misreads the pair together (宣城市公安局宣州分局 read 宜城 and 宜州, 宣
// the second candidate of both 宜; 宜城 lists no district, 宜州 is
// 河池's). Every character is read or among its cell's first five
// candidates, none guessed, and the district differs from the one read
// (a city's candidates alone do not move a district read whole: 遂宁 and
// 城西 stay, though 西宁 has a 城西). Empty when no pair or two qualify.
std::optional<std::string> HeldPairOffice(const Listing& listing, const std::vector<Position>& city,
                                          const std::vector<Position>& rest, const std::string& city_read,
                                          const std::string& district_read, int32_t pitch, const std::string& words) {
  const int city_length = static_cast<int>(city.size()) - 1;
  const int district_length = static_cast<int>(rest.size()) - 3;
  std::vector<Offer> offers;
  for (const ListedCity& c : listing.cities) {
    if (c.name == city_read || CharacterCount(c.name) != city_length) continue;
    if (!listing.in_place_list.empty() && listing.in_place_list.count(c.name) == 0) continue;
    const Tally place = PriceOfPlace(city, 0, c.name, pitch, nullptr);
    if (place.guesses > 0) continue;
    for (const std::string& d : c.districts) {
      if (CharacterCount(d) != district_length || d == district_read) continue;
      const Tally district = PriceOfPlace(rest, 1, d, pitch, nullptr);
      if (district.guesses > 0) continue;
      offers.push_back({c.name + words + d, place.cost + district.cost, 0});
    }
  }
  const Chosen best = ChooseOffice(offers);
  if (best.cost <= 0 || best.tie) return std::nullopt;
  return best.office;
}

}  // namespace

std::optional<std::string> AuthorityOffice(const NewLineRecord& record, const GlyphLikeness* likeness) {
  using korvan::text::Gbk;
  static const std::string gong = Gbk("公"), an = Gbk("安"), shi = Gbk("市"), ju = Gbk("局"), fen = Gbk("分");
  // 市 read as the look-alikes its heavy print is read as.
  static const std::vector<std::string> city_word = {shi, Gbk("心"), Gbk("巾"), Gbk("童")};
  const char* text = record.line.text.data();
  const int n = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  std::vector<Cell> cells(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    cells[k] = {std::string(text + 2 * i, 2), record.line.boxes[4 * k], record.line.boxes[4 * k + 1],
                &record.candidates[k], {}};
    cells[k].glyph.text = cells[k].text;
    cells[k].glyph.has_glyph = record.line.has_glyph[k];
    if (cells[k].glyph.has_glyph) cells[k].glyph.glyph = record.line.glyphs[k];
  }
  int g = 1;
  while (g + 2 < n && !(cells[static_cast<std::size_t>(g)].text == gong && cells[static_cast<std::size_t>(g) + 1].text == an))
    ++g;
  if (g + 2 >= n) return std::nullopt;
  const Cell& bureau = cells[static_cast<std::size_t>(g) + 2];  // 局's place
  const int32_t pitch = (bureau.left - cells[static_cast<std::size_t>(g)].left) / 2;
  if (pitch < 10) return std::nullopt;
  // The line's box starts at its first ink column: a character whose first
  // strokes were dropped as specks starts its cell later.
  int32_t start = cells[0].left;
  if (record.box.right > record.box.left && start - record.box.left < pitch / 2) start = std::min(start, record.box.left);
  const int before = static_cast<int>(std::lround(static_cast<double>(cells[static_cast<std::size_t>(g)].left - start) / pitch));
  const int last = static_cast<int>(
      std::lround(static_cast<double>(cells[static_cast<std::size_t>(n) - 1].right - bureau.left) / pitch));
  if (last == 1)
    if (std::optional<std::string> county = CountyOffice(cells, g, start, pitch, before, gong + an + ju, likeness)) return county;
  const int city_length = before - 1;
  if (city_length < 2 || city_length > 4) return std::nullopt;
  const int after =
      static_cast<int>(std::lround(static_cast<double>(cells[static_cast<std::size_t>(n) - 1].right - bureau.left) / pitch));
  // 局 alone, or 局, a district of two to four characters and 分局.
  const bool branch = after >= 5 && after <= 7;
  if (after != 1 && !branch) return std::nullopt;
  const std::vector<Position> city = Place(cells, 0, g, start, pitch, before);
  const std::vector<Position> rest = Place(cells, g + 2, n, bureau.left, pitch, after);
  // A county's 县 read whole where 市 stands: not a city's bureau.
  if (!CityWordPlace(city.back(), city_word, pitch)) return std::nullopt;
  const int district_length = after - 3;
  // The district as read when every place of it holds one whole hanzi.
  std::string district_read;
  for (int j = 0; branch && j < district_length; ++j) {
    const Position& p = rest[static_cast<std::size_t>(j) + 1];
    district_read = Whole(p, pitch) ? district_read + p[0]->text : "";
    if (district_read.empty()) break;
  }

  const Listing& listing = Listed();
  std::vector<Offer> offers, one_of_two;
  const auto consider = [&](const std::string& city_name, const std::string& district, Tally t, bool named = false) {
    const std::string office = city_name + shi + gong + an + ju + (branch ? district + fen + ju : "");
    if (!named && !branch && city_length == 2 && OneOfTwoGuessed(t)) one_of_two.push_back({office, t.cost, t.percent});
    if (!named && (t.guesses > 1 || (t.guesses == 1 && t.reads < 2))) return;
    offers.push_back({office, t.cost, t.percent, t.AllGuessesNearer()});
  };
  // A city read whole as a listed one is that city.
  std::string city_read;
  for (int j = 0; j < city_length; ++j) {
    const Position& p = city[static_cast<std::size_t>(j)];
    city_read = Whole(p, pitch) ? city_read + p[0]->text : "";
    if (city_read.empty()) break;
  }
  // A city the built-in tables alone list, some with a look-alike (毫州 for
  // 亳州, 旬容 for 句容), while a place list is loaded that lacks it, does
  // not stand as read: it is weighed against the list's cities.
  const bool only_built_in = !listing.in_place_list.empty() && listing.in_place_list.count(city_read) == 0;
  const bool city_listed = !only_built_in && std::any_of(listing.cities.begin(), listing.cities.end(),
                                                         [&](const ListedCity& c) { return c.name == city_read; });
  const bool district_listed = listing.districts.count(district_read) != 0;
  // A district read whole that one listed city alone has names that city
  // when the city's cells read none: heavy print can break both of its
  // characters (银川 read 铡11: 川's first stroke joined to 银, the others
  // read as 1s; renderer seeds 10001-11000, WenQuanYi Zen Hei).
  const auto has_district = [&](const ListedCity& c) {
    return std::find(c.districts.begin(), c.districts.end(), district_read) != c.districts.end();
  };
  const bool named_by_district =
      !city_listed && !district_read.empty() &&
      std::count_if(listing.cities.begin(), listing.cities.end(), has_district) == 1;
  if (city_listed && branch && !district_read.empty()) {
    const auto read_city = std::find_if(listing.cities.begin(), listing.cities.end(),
                                        [&](const ListedCity& c) { return c.name == city_read; });
    if (!has_district(*read_city))
      if (std::optional<std::string> pair =
              HeldPairOffice(listing, city, rest, city_read, district_read, pitch, shi + gong + an + ju))
        return *pair + fen + ju;
  }
  for (const ListedCity& c : listing.cities) {
    if (CharacterCount(c.name) != city_length || (city_listed && c.name != city_read)) continue;
    if (only_built_in && listing.in_place_list.count(c.name) == 0) continue;
    const Tally place = PriceOfPlace(city, 0, c.name, pitch, likeness);
    if (named_by_district && has_district(c)) {
      Tally t = place;
      t.reads += district_length;
      consider(c.name, district_read, t, true);
      continue;
    }
    if (place.guesses > 1) continue;
    if (!branch) {
      consider(c.name, "", place);
      continue;
    }
    const bool own = std::find(c.districts.begin(), c.districts.end(), district_read) != c.districts.end();
    if (!district_read.empty() && (own || district_listed || !c.has_districts)) {
      // A branch read whole stands as read: one of the city's own districts
      // vouches for the city; another listed district, or one under a city
      // listed without its districts, does not vouch for a city guessed.
      if (!own && place.guesses > 0) continue;
      Tally t = place;
      t.reads += district_length;
      consider(c.name, district_read, t);
      continue;
    }
    if (!c.has_districts) continue;
    for (const std::string& d : c.districts) {
      if (CharacterCount(d) != district_length) continue;
      Tally t = place;
      const Tally of_district = PriceOfPlace(rest, 1, d, pitch, likeness);
      t.cost += of_district.cost;
      t.guesses += of_district.guesses;
      t.reads += of_district.reads;
      t.nearer += of_district.nearer;
      consider(c.name, d, t);
    }
  }
  // Nothing to change when the cells read an office as it stands.
  const Chosen best = ChooseOffice(offers.empty() ? one_of_two : offers);
  if (best.cost <= 0 || best.tie) return std::nullopt;
  return best.office;
}

// Two listed offices a character apart are told by the glyph alone where
// the classifier ranks them about alike: 鄱阳县 read 邵阳县, 鄱 the third
// candidate, the glyph 17 % nearer 鄱 than 邵 (a tuning back). On 5000
// tuning backs 124 listed offices read as printed had a candidate among
// their cells' first five spelling another listed office (132 such
// candidates); that one alone had its glyph lie nearer the candidate than
// the character read.
std::optional<std::string> NearerListedOffice(const NewLineRecord& record, const GlyphLikeness* likeness) {
  if (likeness == nullptr) return std::nullopt;
  const char* text = record.line.text.data();
  const int n = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  const std::string read(text, kCharacterBytes * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (static_cast<unsigned char>(read[kCharacterBytes * static_cast<std::size_t>(i)]) < 0x81) return std::nullopt;
  if (!NamesListedOffice(read)) return std::nullopt;
  std::optional<std::string> found;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!record.line.has_glyph[k]) continue;
    const PlaceCell cell{read.substr(kCharacterBytes * k, kCharacterBytes), {}, record.line.glyphs[k], true};
    const CellCandidates& candidates = record.candidates[k];
    for (int r = 1; r < std::min(candidates.count, kRanks); ++r) {
      const std::string other = shared::ClassText(candidates.classes[static_cast<std::size_t>(r)]);
      if (other.size() != kCharacterBytes || static_cast<unsigned char>(other[0]) < 0x81 || other == cell.text)
        continue;
      std::string office = read;
      office.replace(kCharacterBytes * k, kCharacterBytes, other);
      if (!NamesListedOffice(office) || likeness->PercentNearer(cell, other) <= 0) continue;
      if (found && *found != office) return std::nullopt;
      found = std::move(office);
    }
  }
  return found;
}

bool NamesListedOffice(const std::string& text) {
  using korvan::text::Gbk;
  static const std::string bureau = Gbk("公安局"), shi = Gbk("市"), branch = Gbk("分局");
  const std::size_t at = text.find(bureau);
  if (at == std::string::npos || at % 2 != 0) return false;
  const std::string place = text.substr(0, at), rest = text.substr(at + bureau.size());
  const Listing& listing = Listed();
  if (rest.empty() && listing.counties.count(place) != 0) return true;
  if (!EndsWith(place, shi)) return false;
  const std::string city = place.substr(0, place.size() - shi.size());
  std::string district;
  if (!rest.empty()) {
    if (!EndsWith(rest, branch)) return false;
    district = rest.substr(0, rest.size() - branch.size());
  }
  return std::any_of(listing.cities.begin(), listing.cities.end(), [&](const ListedCity& c) {
    return c.name == city &&
           (district.empty() || std::find(c.districts.begin(), c.districts.end(), district) != c.districts.end());
  });
}

std::optional<std::string> CountyOneCharacterOn(const std::string& start) {
  const std::set<std::string>& counties = Listed().counties;
  std::optional<std::string> found;
  for (auto at = counties.lower_bound(start); at != counties.end() && at->compare(0, start.size(), start) == 0; ++at) {
    if (at->size() != start.size() + kCharacterBytes) continue;
    if (found) return std::nullopt;
    found = *at;
  }
  return found;
}

bool InPlaceList(const std::string& city) { return Listed().in_place_list.count(city) != 0; }

const std::vector<std::string>* ListedDistricts(const std::string& city) {
  const Listing& listing = Listed();
  const auto at =
      std::find_if(listing.cities.begin(), listing.cities.end(), [&](const ListedCity& c) { return c.name == city; });
  return at == listing.cities.end() ? nullptr : &at->districts;
}

}  // namespace mirrit::idcard
