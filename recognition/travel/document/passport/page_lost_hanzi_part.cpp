// A name value read with its hanzi part and slash lost whole: only its
// Latin letters (and a mark or two where the hanzi stood) came back.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "recognition/travel/document/passport/pinyin_syllables.h"

namespace mirrit::travel::labelled {
namespace {

// The piece's characters other than blanks.
std::vector<std::size_t> PrintedChars(const Piece& p) {
  std::vector<std::size_t> at;
  for (std::size_t k = 0; k < p.chars.size(); ++k)
    if (p.chars[k].first != ' ') at.push_back(k);
  return at;
}

// Where `name`'s letters start among the piece's characters when its last
// characters are they, one misread letter allowed in a name of three
// letters or more (J of JUN read 4); the piece's size when they are not.
std::size_t NameLettersStart(const Piece& p, const std::string& name) {
  const std::vector<std::size_t> printed = PrintedChars(p);
  if (name.size() < 2 || printed.size() < name.size()) return p.chars.size();
  const std::size_t from = printed.size() - name.size();
  std::size_t misread = 0;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (p.chars[printed[from + i]].first != static_cast<unsigned char>(name[i])) ++misread;
  const std::size_t allowed = name.size() >= 3 ? 1 : 0;
  return misread <= allowed ? printed[from] : p.chars.size();
}

bool ReadsNoHanzi(const Piece& p) {
  return !p.chars.empty() &&
         std::all_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
}

// The hanzi part and its slash are this many glyph heights wide at least
// and at most per hanzi, beside the slash's: hanzi about as wide as high,
// condensed print to 0.6, a slash from a quarter glyph to two thirds.
constexpr int kLeastHanziTenths = 6, kMostHanziTenths = 13;
constexpr int kLeastSlashTenths = 2, kMostSlashTenths = 7;
// A letter boxed this many times as wide as the name's other letters (the
// median) holds the lost hanzi part before it.
constexpr int kSwallowingLetters = 2;
// A name read as misread letters alone (魏/WEI read ME, 翠/CUI read CU):
// its ink is at least this many tenths of a glyph height wider than the
// hanzi part at its narrowest, and the hanzi part ends at the palest
// column between kLeastHanziTenths and kMostCutHanziTenths per hanzi from
// the ink's start.
constexpr int kSlashAndLetterTenths = 6;
constexpr int kMostCutHanziTenths = 12;
// A hanzi part cut again from the ink ends no nearer its start than this
// many tenths of a glyph height per hanzi: a gap between two of its hanzi
// is as pale as the one before the slash, and a stroke of a hanzi may be
// read as the slash (荣春凤 cut at 0.66 glyph heights a hanzi, after 春,
// and read 荣春峰). On the tuning pages 0.7, 0.8 and 0.9 each put three
// names right and none wrong.
constexpr int kLeastCutHanziEndTenths = 7;
// A name's hanzi boxed short, by a stroke or a part alone (吴/WU read
// 一/WU, 浩/HAO read ≈生/HAO): their tallest box is less than this many
// tenths of the height the ink before the slash stands.
constexpr int kShortHanziTenths = 6;
// A name's hanzi stand this many tenths as tall as its capitals or taller
// (1.15 and 1.2 where a hanzi was read as the first letter).
constexpr int kHanziOverLetterTenths = 11;

// The characters of a name value rebuilt in order, with their candidates
// and boxes, put into the piece at the end.
struct RebuiltValue {
  std::vector<std::pair<uint16_t, int>> chars;
  std::vector<HanziCandidates> candidates;
  std::vector<RegionBox> boxes;

  void Add(uint16_t code, const RegionBox& box, const HanziCandidates& of = {}) {
    chars.emplace_back(code, box.left);
    candidates.push_back(of);
    boxes.push_back(box);
  }
  // `count` hanzi yet to be read, each between two cuts, as tall as `box`.
  void AddUnknownHanzi(RegionBox box, const std::vector<int>& cuts, int count) {
    for (int k = 0; k < count; ++k) {
      box.left = static_cast<int16_t>(cuts[static_cast<std::size_t>(k)] + 2);
      box.right = static_cast<int16_t>(cuts[static_cast<std::size_t>(k) + 1] - 1);
      Add(kUnknownHanzi, box);
    }
  }
  // The slash and the pinyin, the code line's letters, over `box`.
  void AddSlashAndName(const RegionBox& box, const std::string& name) {
    Add('/', box);
    for (char letter : name) Add(static_cast<unsigned char>(letter), box);
  }
  void Into(Piece& p) && {
    p.chars = std::move(chars);
    p.candidates = std::move(candidates);
    p.boxes = std::move(boxes);
    p.text.clear();
    for (const auto& c : p.chars) Append(p.text, c.first);
  }
};

// The first and last inked columns between `left` and `right` over the
// piece's rows; none without ink.
std::optional<std::pair<int, int>> InkedColumns(const PageLayout& layout, const Piece& p, int left, int right) {
  const std::vector<int> ink = layout.ColumnInks(layout.work, left, right, p.first, p.last);
  const auto inked = [](int v) { return v > 0; };
  const auto first_ink = std::find_if(ink.begin(), ink.end(), inked);
  if (first_ink == ink.end()) return std::nullopt;
  return std::pair{left + static_cast<int>(first_ink - ink.begin()),
                   left + static_cast<int>(ink.rend() - std::find_if(ink.rbegin(), ink.rend(), inked)) - 1};
}

// The top and bottom rows of the piece with ink between columns `c0` and
// `c1` (top past bottom without ink).
std::pair<int, int> InkedRows(const PageLayout& layout, const Piece& p, int c0, int c1) {
  int top = p.last, bottom = p.first;
  for (int y = p.first; y <= p.last; ++y) {
    if (layout.RowInk(layout.work, y, c0, c1) == 0) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return {top, bottom};
}

}  // namespace

std::string CodeNameOfLatinOnly(const Piece& p, const CodeNames& names) {
  if (!ReadsNoHanzi(p)) return {};
  // The surname first: the given names end with it less often than it
  // ends them.
  for (const std::string* name : {&names.surname, &names.given}) {
    const std::size_t start = NameLettersStart(p, *name);
    if (start < p.chars.size() && start < p.boxes.size() && p.boxes[start].left - p.left > 0) return *name;
  }
  return {};
}

// The name's hanzi part lost whole: the piece reads no hanzi, and either
// its last letters are the name's pinyin (the code line's) with ink as
// wide as the pinyin's syllables' hanzi and a slash before them, or it
// begins with its slash (a mark before it at most; 丁/DING read /G, the
// letters lost too) with ink as wide as those hanzi before it. That ink,
// from its first column to the slash (when not read, to the palest column
// before the ink's end), is cut into as many hanzi as the pinyin has
// syllables, each at the palest column within a quarter glyph of its
// share. The characters before the name's letters or the slash go (marks
// read where the hanzi stood); letters read as the name take its letters.
// Each hanzi is one of no candidates for WidenName to give it the nearest
// its syllable calls for. All places put back (none when the piece is not
// so read).
std::vector<bool> RecoverLostHanziPart(Piece& p, const std::string& name, const PageLayout& layout) {
  if (!ReadsNoHanzi(p) || p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return {};
  std::size_t start = NameLettersStart(p, name);
  const bool slash_read = start >= p.chars.size();
  if (slash_read) {
    const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
    start = static_cast<std::size_t>(slash - p.chars.begin());
    if (start > 1 || start + 1 >= p.chars.size()) return {};
  }
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName) return {};
  const int left = p.left;
  int right = p.boxes[start].left - 2;
  // The name's first letter boxed with the hanzi and the slash before it
  // (姚/YAO read MAO, its M three letters wide): the letter is as wide as
  // the median of the others, the rest of its box the lost part's.
  std::vector<int> widths;
  for (std::size_t k = start + 1; k < p.chars.size(); ++k)
    if (p.chars[k].first != ' ') widths.push_back(p.boxes[k].right - p.boxes[k].left + 1);
  RegionBox first_letter = p.boxes[start];
  if (!slash_read && !widths.empty()) {
    std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
    const int letter = widths[widths.size() / 2];
    if (first_letter.right - first_letter.left + 1 >= kSwallowingLetters * letter) {
      right = first_letter.right - letter - 2;
      first_letter.left = static_cast<int16_t>(right + 2);
    }
  }
  if (right - left < 4) return {};
  const auto columns = InkedColumns(layout, p, left, right);
  if (!columns) return {};
  const auto [c0, c1] = *columns;
  const auto [top, bottom] = InkedRows(layout, p, c0, c1);
  const int glyph = bottom - top + 1, span = c1 - c0 + 1;
  if (glyph < 8) return {};
  const int least_slash = slash_read ? 0 : kLeastSlashTenths, most_slash = slash_read ? 0 : kMostSlashTenths;
  if (10 * span > (kMostHanziTenths * syllables + most_slash) * glyph) return {};
  // Too narrow for the hanzi and a slash, before a first letter misread:
  // the slash was read as that letter or boxed with it (尹/YIN read 1IN,
  // its Y unboxed; 袁/YUAN read WUAN, "/Y" boxed as one W), and the ink
  // before it is the hanzi part alone.
  const bool slash_in_letter = !slash_read && 10 * span < (kLeastHanziTenths * syllables + least_slash) * glyph &&
                               p.chars[start].first != static_cast<unsigned char>(name[0]) &&
                               10 * span >= kLeastHanziTenths * syllables * glyph;
  if (!slash_in_letter && 10 * span < (kLeastHanziTenths * syllables + least_slash) * glyph) return {};
  // The slash not read: right of the palest column (the rightmost of
  // them) from two thirds of a glyph to a fifth before the ink's end.
  int hanzi_end = c1;
  if (!slash_read && !slash_in_letter) {
    const int from = std::max(c0 + glyph / 2, c1 - 3 * glyph / 4), to = c1 - glyph / 5;
    if (to <= from) return {};
    const std::vector<int> slash_ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
    const int palest = *std::min_element(slash_ink.begin(), slash_ink.end());
    hanzi_end = to;
    while (hanzi_end > from && slash_ink[static_cast<std::size_t>(hanzi_end - from)] != palest) --hanzi_end;
  }
  const int hanzi_span = hanzi_end - c0;
  std::vector<int> cuts = EvenShareCuts(layout, p, c0, hanzi_span, syllables, glyph, hanzi_end - 2);
  if (cuts.empty()) return {};
  cuts.push_back(hanzi_end + 1);
  RebuiltValue value;
  RegionBox box = p.boxes[start];
  box.top = static_cast<int16_t>(top);
  box.bottom = static_cast<int16_t>(bottom);
  value.AddUnknownHanzi(box, cuts, syllables);
  if (slash_in_letter) {
    value.Add('/', first_letter);
  } else if (!slash_read) {
    box.left = static_cast<int16_t>(hanzi_end + 1);
    box.right = static_cast<int16_t>(c1);
    value.Add('/', box);
  }
  std::size_t letter = 0;
  for (std::size_t k = start; k < p.chars.size(); ++k) {
    if (!slash_read && p.chars[k].first == ' ') continue;
    const uint16_t code = slash_read ? p.chars[k].first : static_cast<unsigned char>(name[letter++]);
    value.chars.emplace_back(code, k == start ? first_letter.left : p.chars[k].second);
    value.candidates.push_back(p.candidates[k]);
    value.boxes.push_back(k == start ? first_letter : p.boxes[k]);
  }
  std::move(value).Into(p);
  return std::vector<bool>(static_cast<std::size_t>(syllables), true);
}

namespace {

// The value's ink as a hanzi part of as many hanzi as the pinyin (`name`,
// the code line's) has `syllables`, a slash and the name's letters, however
// the reader boxed it: the hanzi part ends at the palest column as far from
// the ink's start as the hanzi reach (the rightmost of them, a slash
// leaning into the hanzi before it), cut into a hanzi per syllable; the
// code line's letters follow; with a slash read (its box's left column
// `slash_left`, -1 when none) where the hanzi part may end, the hanzi part
// ends before it. All places put back (none when the ink is narrower than
// the hanzi at their narrowest, a slash and a letter).
std::vector<bool> CutHanziPartFromInk(Piece& p, const std::string& name, const PageLayout& layout, int syllables,
                                      int slash_left = -1) {
  const auto columns = InkedColumns(layout, p, p.left, p.right);
  if (!columns) return {};
  const auto [c0, c1] = *columns;
  // The glyph height over the first hanzi's columns (a piece's height on):
  // the hanzi stand taller than the capitals after them.
  const int head = std::min(c1, c0 + p.Height());
  const auto [top, bottom] = InkedRows(layout, p, c0, head);
  const int glyph = bottom - top + 1;
  if (glyph < 8) return {};
  if (10 * (c1 - c0 + 1) < (kLeastHanziTenths * syllables + kSlashAndLetterTenths) * glyph) return {};
  // The hanzi part's end: the palest column where it may end (the
  // rightmost of them, a slash leaning into the hanzi before it).
  const int from = c0 + kLeastCutHanziEndTenths * syllables * glyph / 10;
  const int to = std::min(c0 + kMostCutHanziTenths * syllables * glyph / 10, c1 - glyph / 5);
  if (to <= from) return {};
  int hanzi_end = to;
  if (slash_left - 2 >= from && slash_left - 2 <= c0 + kMostHanziTenths * syllables * glyph / 10) {
    hanzi_end = slash_left - 2;
  } else {
    const std::vector<int> between = layout.ColumnInks(layout.work, from, to, p.first, p.last);
    const int palest = *std::min_element(between.begin(), between.end());
    while (hanzi_end > from && between[static_cast<std::size_t>(hanzi_end - from)] != palest) --hanzi_end;
  }
  std::vector<int> cuts = EvenShareCuts(layout, p, c0, hanzi_end - c0, syllables, glyph, hanzi_end - 2);
  if (cuts.empty()) return {};
  cuts.push_back(hanzi_end + 1);
  RebuiltValue value;
  RegionBox box = p.boxes.empty() ? RegionBox{} : p.boxes.front();
  box.top = static_cast<int16_t>(top);
  box.bottom = static_cast<int16_t>(bottom);
  value.AddUnknownHanzi(box, cuts, syllables);
  box.left = static_cast<int16_t>(hanzi_end + 1);
  box.right = static_cast<int16_t>(std::max(p.right, static_cast<int>(box.left)));
  value.AddSlashAndName(box, name);
  std::move(value).Into(p);
  return std::vector<bool>(static_cast<std::size_t>(syllables), true);
}

}  // namespace

namespace {

// True when the name's letters end the piece only with its first letter
// misread, and that "letter" stands taller than every other letter by
// kHanziOverLetterTenths: a hanzi or a part of it (福 of 福萱/FUXUAN read
// M, the left of 鑫/XIN read I), the hanzi standing taller than the
// capitals, the name's first letter lost with the slash in the blank
// after it.
bool FirstLetterIsAHanziPart(const Piece& p, const std::string& name) {
  const std::size_t start = NameLettersStart(p, name);
  if (start >= p.chars.size() || p.chars[start].first == static_cast<unsigned char>(name[0])) return false;
  int tallest = 0;
  for (std::size_t k = start + 1; k < p.chars.size(); ++k)
    if (p.chars[k].first != ' ') tallest = std::max(tallest, p.boxes[k].bottom - p.boxes[k].top + 1);
  const RegionBox& first = p.boxes[start];
  return tallest > 0 && 10 * (first.bottom - first.top + 1) >= kHanziOverLetterTenths * tallest;
}

}  // namespace

std::vector<bool> RecoverHanziBeforeMisreadLetters(Piece& p, const std::string& name, const PageLayout& layout) {
  if (!ReadsNoHanzi(p) || p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return {};
  if (NameLettersStart(p, name) < p.chars.size() && !FirstLetterIsAHanziPart(p, name)) return {};
  if (std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; })) return {};
  if (PrintedChars(p).empty()) return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName) return {};
  return CutHanziPartFromInk(p, name, layout, syllables);
}

std::vector<bool> CutUnreadNameFromInk(Piece& p, const std::string& name, const PageLayout& layout) {
  if (!p.chars.empty() || p.right - p.left < 4) return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName) return {};
  return CutHanziPartFromInk(p, name, layout, syllables);
}

std::vector<bool> RecutHanziBoxedWithTheirNeighbours(Piece& p, const std::string& name, bool surname,
                                                     const PageLayout& layout) {
  const std::size_t n = p.chars.size();
  if (n == 0 || p.boxes.size() < n || p.candidates.size() < n) return {};
  if (std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); })) return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName) return {};
  if (HanziSpellName(p, name, surname)) return {};
  // A box of the name's hanzi wide enough for two (the pinyin's hanzi
  // and those the reader read beyond them, its slash and letters).
  const std::size_t count = std::min(n, static_cast<std::size_t>(syllables));
  const int glyph = NameGlyphHeight(p, count);
  if (glyph <= 0) return {};
  if (std::none_of(p.boxes.begin(), p.boxes.begin() + static_cast<std::ptrdiff_t>(count), [&](const RegionBox& b) {
        return 10 * (b.right - b.left + 1) >= kMergedHanziTenths * glyph;
      }))
    return {};
  return CutHanziPartFromInk(p, name, layout, syllables);
}

namespace {

// The characters before a read slash, hanzi and marks, when they do not
// spell `name` (a surname, `surname`, by a listed surname): their count,
// 0 when the piece is not so read.
std::size_t MisspelledHanziBeforeSlash(const Piece& p, const std::string& name, bool surname) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  if (slash == p.chars.begin() || slash == p.chars.end()) return 0;
  if (p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return 0;
  if (std::any_of(p.chars.begin(), slash, [](const auto& c) { return IsAscii(c.first); })) return 0;
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName) return 0;
  const auto end = static_cast<std::size_t>(slash - p.chars.begin());
  Piece hanzi = p;
  hanzi.chars.resize(end);
  return HanziSpellName(hanzi, name, surname) ? 0 : end;
}

// The ink before the slash (the piece's character `end`), when as wide as
// the hanzi of the pinyin (`name`) and standing taller than `tenths` of
// the name's glyph height as boxed (0: however tall), cut into a hanzi
// per syllable at its palest columns near their even shares, the slash
// and what follows it kept. All places put back (none when the ink is not
// so wide).
std::vector<bool> CutHanziBeforeSlash(Piece& p, const std::string& name, const PageLayout& layout, std::size_t end,
                                      int tenths) {
  const int syllables = FewestPinyinSyllables(name);
  const int right = p.boxes[end].left - 2;
  if (right - p.left < 4) return {};
  const auto columns = InkedColumns(layout, p, p.left, right);
  if (!columns) return {};
  const auto [c0, c1] = *columns;
  const auto [top, bottom] = InkedRows(layout, p, c0, c1);
  const int glyph = bottom - top + 1, span = c1 - c0 + 1;
  if (glyph < 8) return {};
  if (tenths > 0 && tenths * glyph <= 10 * NameGlyphHeight(p, end)) return {};
  if (10 * span < kLeastHanziTenths * syllables * glyph || 10 * span > kMostHanziTenths * syllables * glyph) return {};
  std::vector<int> cuts = EvenShareCuts(layout, p, c0, span, syllables, glyph, c1 - 1);
  if (cuts.empty()) return {};
  cuts.push_back(c1 + 1);
  RebuiltValue value;
  RegionBox box = p.boxes.front();
  box.top = static_cast<int16_t>(top);
  box.bottom = static_cast<int16_t>(bottom);
  value.AddUnknownHanzi(box, cuts, syllables);
  for (std::size_t k = end; k < p.chars.size(); ++k) {
    value.chars.push_back(p.chars[k]);
    value.candidates.push_back(p.candidates[k]);
    value.boxes.push_back(p.boxes[k]);
  }
  std::move(value).Into(p);
  return std::vector<bool>(static_cast<std::size_t>(syllables), true);
}

// True for a character read as a mark (a piece's code, lead byte low):
// neither a Latin one nor a hanzi (GB2312's symbols lie below its first
// hanzi row), nor a hanzi's place put back.
bool ReadAsMark(uint16_t code) {
  constexpr uint8_t kFirstHanziLead = 0xB0;
  return !IsAscii(code) && (code & 0xFF) < kFirstHanziLead && code != kUnknownHanzi;
}

}  // namespace

std::vector<bool> RecutHanziBoxedShort(Piece& p, const std::string& name, bool surname, const PageLayout& layout) {
  const std::size_t end = MisspelledHanziBeforeSlash(p, name, surname);
  if (end == 0) return {};
  // Every hanzi boxed shorter than the ink before the slash stands.
  return CutHanziBeforeSlash(p, name, layout, end, kShortHanziTenths);
}

std::vector<bool> RecutHanziReadAsMarks(Piece& p, const std::string& name, bool surname, const PageLayout& layout) {
  const std::size_t end = MisspelledHanziBeforeSlash(p, name, surname);
  if (end == 0 || std::none_of(p.chars.begin(), p.chars.begin() + static_cast<std::ptrdiff_t>(end),
                               [](const auto& c) { return ReadAsMark(c.first); }))
    return {};
  return CutHanziBeforeSlash(p, name, layout, end, 0);
}

std::vector<bool> RecutHanziBoxedInParts(Piece& p, const std::string& name, bool surname, const PageLayout& layout) {
  const std::size_t end = MisspelledHanziBeforeSlash(p, name, surname);
  if (static_cast<int>(end) <= FewestPinyinSyllables(name)) return {};
  return CutHanziBeforeSlash(p, name, layout, end, 0);
}

std::vector<bool> RecutNameReadAsHanziAndMarks(Piece& p, const std::string& name, bool surname,
                                               const PageLayout& layout) {
  const std::size_t n = p.chars.size();
  if (n == 0 || p.boxes.size() < n || p.candidates.size() < n) return {};
  if (std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); })) return {};
  if (std::none_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return ReadAsMark(c.first); })) return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName || static_cast<int>(n) <= syllables) return {};
  if (HanziSpellName(p, name, surname)) return {};
  return CutHanziPartFromInk(p, name, layout, syllables);
}

std::vector<bool> RecutHanziPartReadShort(Piece& p, const std::string& name, const PageLayout& layout) {
  const std::size_t end = HanziPartEnd(p);
  if (end == 0 || p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= static_cast<int>(end) || syllables > kLongestRegroupedName) return {};
  const int slash_left = end < p.chars.size() && p.chars[end].first == '/' ? p.boxes[end].left : -1;
  return CutHanziPartFromInk(p, name, layout, syllables, slash_left);
}

std::vector<bool> RestoreHanziBoxedWithTheLatin(Piece& p, const std::string& name, const PageLayout& layout) {
  const std::size_t end = HanziPartEnd(p);
  if (end == 0 || end >= p.chars.size() || p.chars[end].first == '/') return {};
  if (p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables > kLongestRegroupedName || static_cast<int>(end) + 1 != syllables) return {};
  const int glyph = NameGlyphHeight(p, end);
  if (glyph <= 0) return {};
  const RegionBox& last = p.boxes[end - 1];
  const int start = last.right + 2;
  if (p.right - start < 2 * glyph) return {};
  const auto columns = InkedColumns(layout, p, start, p.right);
  if (!columns) return {};
  const auto [c0, c1] = *columns;
  // The lost hanzi, the slash and a letter at least.
  if (10 * (c1 - c0 + 1) < (kLeastHanziTenths + kSlashAndLetterTenths) * glyph) return {};
  const int from = c0 + kLeastHanziTenths * glyph / 10;
  const int to = std::min(c0 + kMostCutHanziTenths * glyph / 10, c1 - glyph / 5);
  if (to <= from) return {};
  const std::vector<int> between = layout.ColumnInks(layout.work, from, to, p.first, p.last);
  const int cut = from + static_cast<int>(std::min_element(between.begin(), between.end()) - between.begin());
  const auto kept = static_cast<std::ptrdiff_t>(end);
  RebuiltValue value{{p.chars.begin(), p.chars.begin() + kept},
                     {p.candidates.begin(), p.candidates.begin() + kept},
                     {p.boxes.begin(), p.boxes.begin() + kept}};
  RegionBox box = last;
  box.left = static_cast<int16_t>(c0);
  box.right = static_cast<int16_t>(cut - 1);
  value.Add(kUnknownHanzi, box);
  box.left = static_cast<int16_t>(cut + 1);
  box.right = static_cast<int16_t>(std::max(p.right, cut + 1));
  value.AddSlashAndName(box, name);
  std::move(value).Into(p);
  std::vector<bool> restored(end + 1, false);
  restored.back() = true;
  return restored;
}

}  // namespace mirrit::travel::labelled
