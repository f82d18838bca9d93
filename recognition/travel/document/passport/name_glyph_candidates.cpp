#include "recognition/travel/document/passport/name_glyph_candidates.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/passport/given_name_readings.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/surname_readings.h"
#include "recognition/travel/ocr/hanzi_glyph_choice.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel {
namespace {

// Names of more hanzi than this are not widened.
constexpr std::size_t kLongestName = 4;
// The splits of a pinyin into syllables looked at.
constexpr std::size_t kMostSplits = 8;
// The farthest a hanzi the pinyin calls for may lie from the glyph (the
// hanzi classifier's units) when some candidate reads as its syllable but
// is no listed surname: it may be the printed surname, read right.
// Measured on 200 tuning pages: the printed
// hanzi taken lay at 263-450, the wrong ones at 536-1169 (a glyph whose
// printed hanzi is no listed surname, 牟 read right, lies 812-829 from
// the one listed surname reading MOU). A glyph far from its first
// candidate too (heavy or blurred print) may take one up to half beyond
// that candidate's distance: on the independently drawn pages 10001-11000
// the printed 雷 lay at 468 and 623 with 蕾 first at 338 and 548, 钱 at
// 1049 with 钳 at 774; no page of 1-1000 nor of 400 tuning pages lost.
// A heavy glyph is measured by the mean over its variants with the
// strokes' cores kept (see GlyphVariants); these limits, measured on
// glyphs as binarised, were kept.
constexpr int32_t kFarthestNameHanzi = 460;
// The farthest for a glyph none of whose candidates reads as a syllable
// its place in the pinyin can take, listed surname or not: the reading is
// wrong whatever hanzi the glyph is, and only a hanzi the pinyin calls for
// can put it right. Measured on the independently drawn pages 1-1000: the
// printed hanzi lay at 480-827 there, the one glyph whose printed hanzi was
// not the nearest at 1142; on tuning pages 600-2599 it puts seven names
// right and none wrong. Given names draw on no list, so every glyph of
// theirs widened is such a one: on 1000 tuning pages their printed hanzi
// the reader missed lay at 508-606, and a limit up to 900 took no right
// name away.
constexpr int32_t kFarthestUnreadNameHanzi = 900;
// A core hanzi's distance counts a third less in a given name, a fifth
// less in a surname (see NameHanziOrder).
constexpr int32_t kCoreGivenShareOff = 3;
constexpr int32_t kCoreSurnameShareOff = 5;
// A glyph far from every hanzi (heavy or blurred print) lies far from the
// printed one too: it may lie as far as an eighth beyond the reader's first
// candidate. Measured on the independently drawn pages 1-1000: the printed
// 吴 at 1210 with 父 first at 1246, 冯 at 1329 with 马 at 1200; the one
// wrong hanzi so near (颜 for a printed 闫) at 1142 with the first at 752,
// which the absolute limit keeps out.

// Names draw on the common hanzi, GB2312's first level (lead bytes up to
// 0xD7): a second-level hanzi's distance counts an eighth more (鳙 at 373
// lay nearer a heavy 勇 than 勇 at 397).
constexpr uint8_t kLastLevelOneLead = 0xD7;

int32_t WeighedDistance(uint16_t code, int32_t distance) {
  return (code >> 8) > kLastLevelOneLead ? distance + distance / 8 : distance;
}

// True when `code` reads as `syllable`; in a surname (`surname`) as one.
bool ReadsAs(uint16_t code, std::string_view syllable, bool surname) {
  if (code == 0) return false;
  const auto readings = surname ? SurnameReadings(code) : GivenNameReadings(code);
  return std::find(readings.begin(), readings.end(), syllable) != readings.end();
}

// A hanzi the glyph lies near: its distance (see WeighedDistance) and the
// figure the hanzi are put in order by.
struct Nearest {
  uint16_t code = 0;
  int32_t distance = 0;
  int32_t order = 0;
};

// The hanzi of `codes` nearest the glyph within `reach`, its distance and
// order (see NameHanziOrder; a surname's when `surname`); code 0 when no
// class has one so near. A given name's core hanzi never comes from
// beyond the reach: a look-alike within it is offered rather than none. A
// core surname is within it by its order (冯 at 1126, 901 by its order,
// before 封 at 947 with a reach of 1005): heavy print lies far from the
// printed surname, and most people bear one of these.
Nearest NearestOf(const GlyphVariants& glyph, const std::vector<uint16_t>& codes, bool surname, int32_t reach) {
  Nearest best;
  for (const auto& [code, cls] : HanziClassesOfCodes(codes)) {
    const int32_t measured = HanziClassDistance(glyph, cls);
    if (measured < 0) continue;
    const int32_t d = WeighedDistance(code, measured);
    const int32_t order = NameHanziOrder(code, d, surname);
    if ((surname ? order : d) > reach) continue;
    if (best.code == 0 || order < best.order) best = {code, d, order};
  }
  return best;
}

// The hanzi read as `syllable` in a surname nearest the glyph within
// `reach`, among the listed surnames when some read so; code 0 when no
// class has one.
Nearest NearestSurnameReadAs(const GlyphVariants& glyph, std::string_view syllable, std::string_view preferred,
                             int32_t reach) {
  std::vector<uint16_t> codes = HanziReadAs(syllable);
  std::vector<uint16_t> listed;
  for (uint16_t code : codes)
    if (InGbkList(preferred, code) && ReadsAs(code, syllable, true)) listed.push_back(code);
  return NearestOf(glyph, listed.empty() ? codes : listed, true, reach);
}

// The hanzi read as `syllable` nearest the glyph within `reach`, then the
// nearest of the `preferred` ones when it is none of them; none with code
// 0. Both are offered, and spelling takes the common one: on the
// independently drawn pages 10001-11000 the printed hanzi common in given
// names lay at 400-765, a little further than a rarer look-alike read
// alike (篱, 夏, 肛, 甄 at 309-712), and within the same reach.
std::vector<Nearest> NearestGivenReadAs(const GlyphVariants& glyph, std::string_view syllable,
                                        std::string_view preferred, int32_t reach) {
  std::vector<uint16_t> codes = HanziReadAs(syllable);
  std::erase_if(codes, [&](uint16_t code) { return !GivenNameReadsAs(code, syllable); });
  std::vector<Nearest> nearest = {NearestOf(glyph, codes, false, reach)};
  if (!InGbkList(preferred, nearest.front().code)) {
    std::vector<uint16_t> listed;
    for (uint16_t code : codes)
      if (InGbkList(preferred, code)) listed.push_back(code);
    if (!listed.empty()) nearest.push_back(NearestOf(glyph, listed, false, reach));
  }
  return nearest;
}

// The distance of the glyph to the reader's first candidate; 0 when there
// is none.
int32_t FirstCandidateDistance(const GlyphVariants& glyph, uint16_t code) {
  if (code == 0) return 0;
  const auto classes = HanziClassesOfCodes({code});
  return classes.empty() ? 0 : std::max(0, HanziClassDistance(glyph, classes.front().second));
}

// A core hanzi read alike weighed against a given name's hanzi spelled:
// its distance a quarter less.
constexpr int32_t kCoreHomophoneShareOff = 4;
int32_t CoreWeighed(const Nearest& n) {
  return InGbkList(shared::CoreGivenNameHanzi(), n.code) ? n.distance - n.distance / kCoreHomophoneShareOff
                                                         : n.distance;
}

}  // namespace

int32_t NameHanziOrder(uint16_t code, int32_t distance, bool surname) {
  const std::string_view core = surname ? shared::CoreSurnameList() : shared::CoreGivenNameHanzi();
  if (!InGbkList(core, code)) return distance;
  return distance - distance / (surname ? kCoreSurnameShareOff : kCoreGivenShareOff);
}

int32_t NameHanziReach(bool read_as_none, int32_t first_distance) {
  if (!read_as_none) return std::max(kFarthestNameHanzi, first_distance + first_distance / 2);
  return std::max(kFarthestUnreadNameHanzi, first_distance + first_distance / 8);
}

void WidenNameCandidates(const uint8_t* page, int width, int height, const RegionBox& region,
                         const std::vector<RegionBox>& boxes, std::vector<HanziCandidates>& characters,
                         std::string_view latin, bool surname, std::string_view preferred,
                         const std::vector<bool>& restored) {
  const std::size_t n = characters.size();
  if (n == 0 || n > kLongestName || boxes.size() < n) return;
  const auto splits = SyllableSplits(latin, n, kMostSplits);
  for (std::size_t i = 0; i < n; ++i) {
    HanziCandidates& c = characters[i];
    std::vector<std::string_view> needed;
    for (const auto& split : splits) {
      const std::string_view syllable = split[i];
      // A surname's syllable is offered only by a listed hanzi; a given
      // name's by a common one or by the reader's first choice (a rare
      // hanzi printed is read first, a rare look-alike further down only
      // where the glyph reads poorly: 键 fourth for a printed 建).
      const bool offered = std::any_of(c.begin(), c.begin() + kReadHanziCandidates, [&](uint16_t code) {
        if (!ReadsAs(code, syllable, surname)) return false;
        if (surname) return InGbkList(preferred, code);
        return preferred.empty() || code == c[0] || InGbkList(preferred, code);
      });
      if (!offered && std::find(needed.begin(), needed.end(), syllable) == needed.end()) needed.push_back(syllable);
    }
    if (needed.empty()) continue;
    const bool read_as_none = std::none_of(c.begin(), c.begin() + kReadHanziCandidates, [&](uint16_t code) {
      return std::any_of(splits.begin(), splits.end(),
                         [&](const auto& split) { return ReadsAs(code, split[i], surname); });
    });
    GlyphVariants glyph;
    if (!TextCharGlyphVariants(page, width, height, region, boxes[i], &glyph)) continue;
    const int32_t farthest = i < restored.size() && restored[i]
                                 ? INT32_MAX
                                 : NameHanziReach(read_as_none, FirstCandidateDistance(glyph, c[0]));
    std::vector<std::pair<int32_t, uint16_t>> found;
    for (std::string_view syllable : needed) {
      const auto nearest = surname ? std::vector{NearestSurnameReadAs(glyph, syllable, preferred, farthest)}
                                   : NearestGivenReadAs(glyph, syllable, preferred, farthest);
      for (const Nearest& n : nearest)
        if (n.code != 0) found.emplace_back(n.order, n.code);
    }
    std::sort(found.begin(), found.end());
    std::size_t place = kReadHanziCandidates;
    for (const auto& [distance, code] : found) {
      if (place >= c.size()) break;
      c[place++] = code;
    }
  }
}

void WidenPlaceCandidates(const uint8_t* page, int width, int height, const RegionBox& region,
                          const std::vector<RegionBox>& boxes, std::vector<HanziCandidates>& characters,
                          const std::vector<std::vector<uint16_t>>& wanted) {
  const std::size_t n = std::min({characters.size(), boxes.size(), wanted.size()});
  for (std::size_t i = 0; i < n; ++i) {
    if (wanted[i].empty()) continue;
    uint8_t vector[kLatinVectorSize] = {};
    if (!TextCharGlyphVector(page, width, height, region, boxes[i], vector)) continue;
    std::vector<std::pair<int32_t, uint16_t>> found;
    for (const auto& [code, cls] : HanziClassesOfCodes(wanted[i])) {
      const int32_t distance = HanziClassDistance(vector, cls);
      if (distance >= 0) found.emplace_back(distance, code);
    }
    std::sort(found.begin(), found.end());
    std::size_t place = kReadHanziCandidates;
    for (const auto& [distance, code] : found) {
      if (place >= characters[i].size()) break;
      characters[i][place++] = code;
    }
  }
}

void PutNearerCommonHomophonesFirst(const uint8_t* page, int width, int height, const RegionBox& region,
                                    const std::vector<RegionBox>& boxes, const std::vector<RegionBox>& read_boxes,
                                    std::vector<HanziCandidates>& characters, const std::vector<uint16_t>& spelled,
                                    std::string_view latin) {
  const std::size_t n = characters.size();
  if (n == 0 || n > kLongestName || boxes.size() < n || read_boxes.size() < n || spelled.size() != n) return;
  const std::string_view core = shared::CoreGivenNameHanzi(), common = shared::CommonGivenNameHanzi();
  const auto splits = SyllableSplits(latin, n, kMostSplits);
  for (std::size_t i = 0; i < n; ++i) {
    const uint16_t taken = spelled[i];
    if (InGbkList(core, taken)) continue;
    // The hanzi a name draws on more than on the one taken: the core ones
    // for a common hanzi, the common ones for a rare one.
    const std::string_view above = InGbkList(common, taken) ? core : common;
    std::vector<uint16_t> alike;
    for (const auto& split : splits) {
      if (!GivenNameReadsAs(taken, split[i])) continue;
      for (uint16_t code : HanziReadAs(split[i]))
        if (InGbkList(above, code) && GivenNameReadsAs(code, split[i]) &&
            std::find(alike.begin(), alike.end(), code) == alike.end())
          alike.push_back(code);
    }
    if (alike.empty()) continue;
    GlyphVariants glyph;
    if (!TextCharGlyphVariants(page, width, height, region, boxes[i], &glyph)) continue;
    Nearest own = NearestOf(glyph, {taken}, false, INT32_MAX);
    Nearest nearer = NearestOf(glyph, alike, false, INT32_MAX);
    // A box trimmed where its hanzi seemed to end may have cut a wide
    // hanzi's own strokes: each hanzi is taken at the nearer of the two
    // boxes.
    const RegionBox& read = read_boxes[i];
    GlyphVariants as_read;
    if ((read.left != boxes[i].left || read.right != boxes[i].right) &&
        TextCharGlyphVariants(page, width, height, region, read, &as_read)) {
      const Nearest own_as_read = NearestOf(as_read, {taken}, false, INT32_MAX);
      const Nearest nearer_as_read = NearestOf(as_read, alike, false, INT32_MAX);
      if (own_as_read.code != 0 && (own.code == 0 || own_as_read.order < own.order)) own = own_as_read;
      if (nearer_as_read.code != 0 && (nearer.code == 0 || nearer_as_read.order < nearer.order))
        nearer = nearer_as_read;
    }
    if (own.code == 0 || nearer.code == 0 || CoreWeighed(nearer) >= own.distance) continue;
    HanziCandidates& c = characters[i];
    std::rotate(c.begin(), c.end() - 1, c.end());
    c[0] = nearer.code;
  }
}

}  // namespace mirrit::travel
