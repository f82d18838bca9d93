// Field location on a Chinese data page by its labels: pieces cut, read,
// told apart and stored.
#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/travel/document/passport/given_name_hanzi.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
namespace {

// Slots of the page column.
constexpr int kSurnameSlot = 0, kGivenSlot = 2, kSexSlot = 4, kBirthSlot = 5, kIssueSlot = 6;
constexpr int kBirthPlaceSlot = 7, kPersonalSlot = 9, kIssuePlaceSlot = 10, kExpirySlot = 12;

constexpr int kMaxPieces = 48;
// Grey levels below the paper that make a pixel ink for the cutting.
constexpr int kLeastInkContrast = 40;
// The share of the paper's grey that ink is darker by, as its divisor.
constexpr int kInkContrastShare = 4;
// Labels read on a page whose labels were cut at that contrast, fewer of
// which leave the cut to be made again with the least contrast (a page
// prints a dozen labels and more).
constexpr int kFewestLabels = 3;
// Digits of a personal number known by its text alone.
constexpr int kLeastPersonalDigits = 15;
// Columns a value may start away from its label's start.
constexpr int kColumnSlack = 60;
constexpr int kMaxPieceChars = 50;
// A hanzi code (GBK, lead byte low as read: 　) standing in for a hanzi
// whose candidates are not known yet.
constexpr uint16_t kUnknownHanzi = 0xA1A1;
// A hanzi of a name cut in two by the reader (刚 read 冈 and 刂): two
// neighbours each narrower than this many tenths of the name's glyph
// height, together no wider than kJoinedHanziTenths. Two hanzi read as one
// (春婷 read 算): a box at least kMergedHanziTenths wide. A name's hanzi
// are about as wide as high: on the independently drawn pages 1-1000 the
// halves measured 0.28-0.54 glyph heights, joined 0.56-0.92, and a pair
// read as one 2.0.
constexpr int kNarrowHanziTenths = 7;
constexpr int kJoinedHanziTenths = 13;
constexpr int kMergedHanziTenths = 16;
// A name's hanzi part read as Latin letters is cut again into as many
// hanzi as its pinyin has syllables when it is 0.7 to 1.4 glyph heights
// wide per syllable (hanzi about as wide as high, their gaps a fifth),
// for names of at most four hanzi.
constexpr int kLeastRegroupTenths = 7, kMostRegroupTenths = 14;
constexpr int kLongestRegroupedName = 4;
// Splits of a name's pinyin looked at for the syllable of each hanzi.
constexpr std::size_t kMostNameSplits = 8;
// A label lies above its value by at most this many value heights.
constexpr int kLabelReach = 3;
// Lowercase letters that make a read piece a label on their own.
constexpr int kLabelLowercase = 3;
// The least share of a label's hanzi (as a common subsequence, and two of
// them at least) a read label must hold to name it.
constexpr double kLabelLeastShare = 0.5;
// A label's hanzi part read alone: the piece's first columns, this many
// tenths of its height wide (three hanzi and most of a fourth), and the
// hanzi of the label it must hold (all of a shorter label's) to be taken
// without reading the rest. The small Latin print after the hanzi costs
// more to read than the hanzi and never names the label on its own.
constexpr int kLabelPartTenths = 36;
constexpr int kSureLabelHanzi = 3;
// Hanzi a piece's first columns must show for its page to be taken as
// printing hanzi at all (see AreaShowsHanzi).
constexpr int kLeastProbeHanzi = 2;
constexpr uint16_t kOneHanzi = 0xBBD2;  // 一, lead byte low

struct LabelKey {
  const char* hanzi;  // GBK
  PageField field;
};

// Every label of the page by its hanzi, the fields kept and the others.
constexpr LabelKey kLabels[] = {
    {"\xD0\xD5", PageField::kSurname},                                            // 姓
    {"\xC3\xFB", PageField::kGivenNames},                                      // 名
    {"\xD0\xD4\xB1\xF0", PageField::kSex},                                            // 性别
    {"\xB8\xF6\xC8\xCB\xC9\xED\xB7\xDD\xBA\xC5\xC2\xEB", PageField::kPersonalNumber},  // 个人身份号码
    {"\xB9\xAB\xC3\xF1\xC9\xED\xB7\xDD\xBA\xC5\xC2\xEB", PageField::kPersonalNumber},  // 公民身份号码
    {"\xB3\xF6\xC9\xFA\xC8\xD5\xC6\xDA", PageField::kBirthDate},              // 出生日期
    {"\xB3\xF6\xC9\xFA\xB5\xD8\xB5\xE3", PageField::kBirthPlace},            // 出生地点
    {"\xC7\xA9\xB7\xA2\xC8\xD5\xC6\xDA", PageField::kIssueDate},              // 签发日期
    {"\xC7\xA9\xB7\xA2\xB5\xD8\xB5\xE3", PageField::kIssuePlace},            // 签发地点
    {"\xD3\xD0\xD0\xA7\xC6\xDA\xD6\xC1", PageField::kExpiryDate},            // 有效期至
    {"\xC0\xE0\xD0\xCD", PageField::kNone},                                          // 类型
    {"\xB9\xFA\xBC\xD2\xC2\xEB", PageField::kNone},                           // 国家码
    {"\xBB\xA4\xD5\xD5\xBA\xC5", PageField::kNone},                            // 护照号
    {"\xB9\xFA\xBC\xAE", PageField::kNone},                                   // 国籍
    {"\xC7\xA9\xB7\xA2\xBB\xFA\xB9\xD8", PageField::kNone},                     // 签发机关
};

// Text as units: a hanzi's GBK pair, or a lowercased letter.
std::vector<uint16_t> Units(const char* text, bool keep_case) {
  std::vector<uint16_t> units;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto ch = static_cast<uint8_t>(*p);
    if (ch >= 0x80) {
      if (p[1] == '\0') break;
      units.push_back(static_cast<uint16_t>(ch << 8 | static_cast<uint8_t>(p[1])));
      ++p;
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
      units.push_back(keep_case ? ch : static_cast<uint16_t>(ch | 0x20));
    }
  }
  return units;
}

int CommonSubsequence(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  std::vector<int> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (uint16_t x : a) {
    for (std::size_t j = 0; j < b.size(); ++j) next[j + 1] = x == b[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
    std::swap(row, next);
  }
  return row.back();
}

// The label a text names best: the match, and how many of that label's
// hanzi the text holds.
struct LabelChoice {
  LabelMatch match;
  int common = 0;
  int size = 0;   // the label's hanzi
  int hanzi = 0;  // the text's
};

LabelChoice BestLabel(const std::string& text) {
  LabelChoice choice;
  const std::vector<uint16_t> cased = Units(text.c_str(), true);
  const auto lowercase = std::count_if(cased.begin(), cased.end(), [](uint16_t u) { return u >= 'a' && u <= 'z'; });
  // The hanzi decide: small Latin print is read as capitals and digits.
  std::vector<uint16_t> hanzi;
  for (uint16_t u : cased)
    if (u > 0xFF) hanzi.push_back(u);
  choice.hanzi = static_cast<int>(hanzi.size());
  double best = 0;
  for (const LabelKey& key : kLabels) {
    const std::vector<uint16_t> units = Units(key.hanzi, false);
    const int common = CommonSubsequence(hanzi, units);
    const double share = static_cast<double>(common) / static_cast<double>(units.size());
    const bool enough = common >= std::min<int>(2, static_cast<int>(units.size()));
    // A tie with a label of no kept field (签发 of 签发机关 too) leaves the
    // kept field named alike as it is: the value's content tells those two.
    if (enough && share >= kLabelLeastShare && share == best && key.field != choice.match.field &&
        key.field != PageField::kNone)
      choice.match.also = key.field;
    if (enough && share >= kLabelLeastShare && share > best) {
      best = share;
      choice.match.field = key.field;
      choice.match.also = PageField::kNone;
      choice.common = common;
      choice.size = static_cast<int>(units.size());
    }
  }
  choice.match.is_label = best > 0 || lowercase >= kLabelLowercase;
  return choice;
}

struct Piece {
  int left = 0, right = 0, first = 0, last = 0;  // rows as stored
  std::string text;                               // GBK
  std::vector<std::pair<uint16_t, int>> chars;    // code and left column
  std::vector<HanziCandidates> candidates;        // per char, GBK lead byte high
  std::vector<RegionBox> boxes;                   // per char, as read
  LabelMatch label;
  mutable bool stored = false;  // taken as some field's value
  std::string named;            // the code line's name its hanzi were spelled for
  bool digits_read = false;     // read as the personal number's digits
  int Height() const { return last - first + 1; }
};

bool IsAscii(uint16_t code) { return (code & 0xFF) <= 0x7F && (code >> 8) <= 0x7F; }

}  // namespace

struct KeptPieceReadings::Kept {
  const uint8_t* page = nullptr;
  int width = 0, height = 0;
  struct Reading {
    Piece piece;  // its box and what it read as
    RecogFlags flags;
  };
  std::vector<Reading> readings;

  bool Holds(const uint8_t* other, int other_width, int other_height) const {
    return other == page && other_width == width && other_height == height;
  }
  static bool SameFlags(const RecogFlags& a, const RecogFlags& b) {
    return a.MixedCaseFlag == b.MixedCaseFlag && a.WideGapFlag == b.WideGapFlag && a.CommaFlag == b.CommaFlag &&
           a.DigitFieldFlag == b.DigitFieldFlag && a.FieldRegionFlag == b.FieldRegionFlag &&
           a.SmallLetterMode == b.SmallLetterMode;
  }
  const Piece* Find(const Piece& p) const {
    const RecogFlags& flags = EngineFlags();
    for (const Reading& r : readings)
      if (r.piece.left == p.left && r.piece.right == p.right && r.piece.first == p.first && r.piece.last == p.last &&
          SameFlags(r.flags, flags))
        return &r.piece;
    return nullptr;
  }
  void Keep(const Piece& p) {
    Reading r;
    r.piece.left = p.left;
    r.piece.right = p.right;
    r.piece.first = p.first;
    r.piece.last = p.last;
    r.piece.text = p.text;
    r.piece.chars = p.chars;
    r.piece.candidates = p.candidates;
    r.piece.boxes = p.boxes;
    r.flags = EngineFlags();
    readings.push_back(std::move(r));
  }
};

namespace {

void Append(std::string& text, uint16_t code) {
  text += static_cast<char>(code & 0xFF);
  if (!IsAscii(code)) text += static_cast<char>(code >> 8);
}

// Ink for every pixel of the area clearly darker than its paper (the
// median grey) by the least contrast and by 1/`contrast_share` of the
// paper's grey (0: the least contrast alone): pale labels count as ink, a
// faint pattern does not.
void BinariseFaintInk(PageLayout& layout, const PageTextArea& a, int contrast_share) {
  const int stride = (layout.width + 3) / 4 * 4;
  int histogram[256] = {};
  for (int y = a.first; y <= a.last; ++y)
    for (int x = a.left; x <= a.right; ++x) ++histogram[layout.grey[static_cast<std::size_t>(y) * stride + x]];
  const long total = static_cast<long>(a.last - a.first + 1) * (a.right - a.left + 1);
  long seen = 0;
  int paper = 255;
  for (int v = 0; v < 256; ++v) {
    seen += histogram[v];
    if (seen * 2 >= total) {
      paper = v;
      break;
    }
  }
  const int threshold = paper - std::max(kLeastInkContrast, contrast_share > 0 ? paper / contrast_share : 0);
  // The area's rows whole, blank outside its columns: a piece's box may
  // reach a few columns past the area. Rows outside the area are never read.
  for (int y = a.first; y <= a.last; ++y) {
    const auto row = layout.work.begin() + static_cast<std::ptrdiff_t>(y) * layout.width;
    std::fill(row, row + a.left, 0);
    for (int x = a.left; x <= a.right; ++x)
      layout.Work(x, y) = layout.grey[static_cast<std::size_t>(y) * stride + x] <= threshold ? 1 : 0;
    std::fill(row + a.right + 1, row + layout.width, 0);
  }
}

// Runs of ink rows of the area, each a printed line.
std::vector<FlagRun> LineRuns(const PageLayout& layout, const PageTextArea& area) {
  std::vector<uint8_t> ink(static_cast<std::size_t>(layout.height), 0);
  for (int y = area.first; y <= area.last; ++y) ink[y] = layout.RowInk(layout.work, y, area.left, area.right) > 2;
  std::vector<FlagRun> runs;
  for (const FlagRun& r : RunsOf(ink)) {
    if (!runs.empty() && r.start - runs.back().End() <= 3 && r.End() - runs.back().start < 60) {
      runs.back().length = r.End() - runs.back().start + 1;
      continue;
    }
    runs.push_back(r);
  }
  std::vector<FlagRun> lines;
  for (const FlagRun& r : runs)
    if (r.length >= 8) lines.push_back(r);
  return lines;
}

// The pieces of one line: ink stretches joined across gaps narrower than
// a column gap.
void CutLine(const PageLayout& layout, const PageTextArea& area, const FlagRun& line, std::vector<Piece>& pieces) {
  const int n = area.right - area.left + 1;
  std::vector<uint8_t> ink(static_cast<std::size_t>(n), 0);
  const std::vector<int> counts = layout.ColumnInks(layout.work, area.left, area.right, line.start, line.End());
  for (int k = 0; k < n; ++k) ink[k] = counts[k] > 1;
  const int widest_gap = std::max(36, line.length * 6 / 5);
  std::vector<FlagRun> joined;
  for (const FlagRun& r : RunsOf(ink)) {
    if (!joined.empty() && r.start - joined.back().End() - 1 < widest_gap) {
      joined.back().length = r.End() - joined.back().start + 1;
      continue;
    }
    joined.push_back(r);
  }
  for (const FlagRun& r : joined) {
    if (r.length < 8 || static_cast<int>(pieces.size()) >= kMaxPieces) continue;
    Piece p;
    p.left = std::max(area.left + r.start - 4, 0);
    p.right = std::min(area.left + r.End() + 4, layout.width - 1);
    p.first = std::max(line.start - 3, 0);
    p.last = std::min(line.End() + 3, layout.height - 1);
    pieces.push_back(p);
  }
}

// The readings kept for the page being read, innermost first.
thread_local KeptPieceReadings* t_kept = nullptr;
thread_local KeptPieceReadings::Kept* t_kept_pieces = nullptr;

void ReadPieceAnew(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p);

void ReadPiece(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p) {
  KeptPieceReadings::Kept* kept = t_kept_pieces;
  if (kept == nullptr || !kept->Holds(page, width, height)) return ReadPieceAnew(page, width, height, lines, p);
  if (const Piece* known = kept->Find(p)) {
    p.text = known->text;
    p.chars = known->chars;
    p.candidates = known->candidates;
    p.boxes = known->boxes;
    return;
  }
  ReadPieceAnew(page, width, height, lines, p);
  kept->Keep(p);
}

void ReadPieceAnew(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p) {
  RegionBox region{};
  region.left = static_cast<int16_t>(p.left);
  region.right = static_cast<int16_t>(p.right);
  region.top = static_cast<int16_t>(p.first);
  region.bottom = static_cast<int16_t>(p.last);
  ResetTextLines(lines);
  p.text.clear();
  p.chars.clear();
  p.candidates.clear();
  p.boxes.clear();
  if (RecogTextRegion(page, width, height, region, lines, 0, 0, 1) != 0) return;
  if (lines->slot[0].line_count <= 0) return;
  const TextLineSlot& line = lines->slot[0];
  const int n = std::clamp(static_cast<int>(line.char_count), 0, kTextLineCharRoom);
  for (int i = 0; i < n && static_cast<int>(p.chars.size()) < kMaxPieceChars; ++i) {
    const auto code = static_cast<uint16_t>(line.ch[i].code[0]);
    if (code == 0) continue;
    const uint16_t kept = IsAscii(code) ? static_cast<uint16_t>(code & 0xFF) : code;
    p.chars.emplace_back(kept, line.ch[i].left);
    HanziCandidates candidates{};
    for (std::size_t k = 0; k < kReadHanziCandidates; ++k) {
      const auto c = static_cast<uint16_t>(line.ch[i].code[k]);
      if (c != 0 && !IsAscii(c)) candidates[k] = static_cast<uint16_t>((c & 0xFF) << 8 | c >> 8);
    }
    p.candidates.push_back(candidates);
    p.boxes.push_back(RegionBox{.top = line.ch[i].top, .left = line.ch[i].left, .right = line.ch[i].right,
                                .bottom = line.ch[i].bottom, .tag = 0});
    Append(p.text, kept);
  }
}

// Reads a piece's first columns alone and, when they surely hold a
// label's hanzi, keeps that reading as the piece's: true then.
bool ReadLabelPart(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p) {
  Piece part = p;
  part.right = p.left + p.Height() * kLabelPartTenths / 10;
  if (part.right >= p.right) return false;
  ReadPiece(page, width, height, lines, part);
  const LabelChoice choice = BestLabel(part.text);
  // Misread hanzi of a longer label can hold a short one's (名 in 签发日期
  // misread): the part holds at most one hanzi more than its label.
  if (choice.size == 0 || choice.common < std::min(kSureLabelHanzi, choice.size) || choice.hanzi > choice.size + 1)
    return false;
  p.text = std::move(part.text);
  p.chars = std::move(part.chars);
  p.candidates = std::move(part.candidates);
  p.label = choice.match;
  return true;
}

int SlotOf(PageField field) {
  switch (field) {
    case PageField::kSurname: return kSurnameSlot;
    case PageField::kGivenNames: return kGivenSlot;
    case PageField::kSex: return kSexSlot;
    case PageField::kPersonalNumber: return kPersonalSlot;
    case PageField::kBirthDate: return kBirthSlot;
    case PageField::kBirthPlace: return kBirthPlaceSlot;
    case PageField::kIssueDate: return kIssueSlot;
    case PageField::kIssuePlace: return kIssuePlaceSlot;
    case PageField::kExpiryDate: return kExpirySlot;
    case PageField::kNone: break;
  }
  return -1;
}

bool IsPair(PageField field) {
  return field == PageField::kSurname || field == PageField::kGivenNames || field == PageField::kBirthPlace ||
         field == PageField::kIssuePlace;
}

void WriteSlot(TravelDocSlot& slot, const std::string& text, int left, int right, int first, int last) {
  const std::size_t n = std::min(text.size(), kTravelDocSlotTextSize - 1);
  std::memcpy(slot.text, text.data(), n);
  slot.text[n] = '\0';
  slot.left = left;
  slot.right = right;
  slot.top = first;
  slot.bottom = last;
}

// The label piece above a value: the nearest above it within reach whose
// columns meet the value's or start near its start.
const Piece* LabelAbove(const std::vector<Piece>& pieces, const Piece& value) {
  const Piece* best = nullptr;
  int best_distance = 0;
  for (const Piece& p : pieces) {
    if (!p.label.is_label) continue;
    const int distance = p.first - value.last;  // rows as stored: above means higher
    if (distance < -4 || distance > kLabelReach * value.Height()) continue;
    const bool meets = std::abs(p.left - value.left) <= kColumnSlack || (p.left <= value.left && p.right >= value.left + 10);
    if (!meets) continue;
    if (best == nullptr || distance < best_distance) {
      best = &p;
      best_distance = distance;
    }
  }
  return best;
}

// True when the piece's Latin part (after the first ASCII letter) is a
// province's pinyin, or within one letter of it, or its hanzi before the
// first ASCII character are a province's name (湖北 of "湖北/HUB￡量",
// whose Latin part blurred).
bool NamesProvince(const std::string& text) {
  const ProvinceName* rows = ProvinceNames();
  std::string hanzi;
  for (std::size_t k = 0; k + 1 < text.size() && static_cast<uint8_t>(text[k]) >= 0x80; k += 2)
    hanzi.append(text, k, 2);
  for (int i = 0; i < kProvinceCount; ++i)
    if (hanzi == rows[i].chinese) return true;
  std::string latin;
  for (char ch : text)
    if (ch >= 'A' && ch <= 'Z') latin += ch;
  if (latin.size() < 4) return false;
  for (int i = 0; i < kProvinceCount; ++i) {
    const std::string pinyin = rows[i].pinyin;
    if (pinyin == latin) return true;
    if (pinyin.size() == latin.size()) {
      int differ = 0;
      for (std::size_t k = 0; k < latin.size(); ++k) differ += latin[k] != pinyin[k];
      if (differ <= 1) return true;
    }
  }
  return false;
}

bool NamesProvince(const Piece& p) { return NamesProvince(p.text); }

// A printed date ("DD MMM YYYY", read as ParsePageDate reads it) as
// YYYYMMDD, 0 when the text is not such a date.
int PrintedDateNumber(const std::string& text) {
  char date[kTravelDocSlotTextSize] = {};
  std::snprintf(date, sizeof date, "%s", text.c_str());
  ParsePageDate(date);
  if (std::strlen(date) != 10 || !IsShortDate(date)) return 0;
  const int day = std::atoi(date), month = std::atoi(date + 3), year = std::atoi(date + 6);
  return year * 10000 + month * 100 + day;
}

// The letters of a text, blanks and "<" left out.
std::string LettersOf(const std::string& text) {
  std::string letters;
  for (char ch : text)
    if (ch >= 'A' && ch <= 'Z') letters += ch;
  return letters;
}

// The Latin part of a name value ("金/JIN"): its letters after the first
// ASCII letter; empty when no hanzi come before it.
std::string LatinNamePart(const Piece& p) {
  const auto latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  if (latin == p.chars.begin()) return {};
  std::string text;
  for (auto it = latin; it != p.chars.end(); ++it)
    if (IsAscii(it->first)) text += static_cast<char>(it->first);
  return LettersOf(text);
}

// The surname and given names of code line 1 as letters only.
struct CodeNames {
  std::string surname;
  std::string given;
};
CodeNames NamesOfCodeLine(const char* line1) {
  CodeNames names;
  if (line1 == nullptr || std::strlen(line1) < 10) return names;
  const std::string line = line1;
  const std::size_t split = line.find("<<", 5);
  if (split == std::string::npos) return names;
  names.surname = LettersOf(line.substr(5, split - 5));
  const std::size_t end = line.find("<<", split + 2);
  names.given = LettersOf(line.substr(split + 2, end == std::string::npos ? std::string::npos : end - split - 2));
  return names;
}

// The code line's name a value's Latin part is exactly; empty when none.
std::string CodeNameOfExactLatin(const std::string& latin, const CodeNames& names) {
  if (latin.empty()) return {};
  return latin == names.surname ? names.surname : latin == names.given ? names.given : std::string();
}

// A place's hanzi as the province its candidates give (湖 read 糊, with 湖
// the next candidate); as read when it names a province already, or when
// no province or two fit alike.
std::string PlaceHanzi(const Piece& p, std::size_t hanzi_count, const std::string& read) {
  const ProvinceName* rows = ProvinceNames();
  for (int i = 0; i < kProvinceCount; ++i)
    if (read == rows[i].chinese) return read;
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + hanzi_count);
  const auto province = ProvinceOfCandidates(characters);
  return province ? *province : read;
}

// True when the GBK text is one of the listed two-hanzi surnames.
bool IsCompoundSurname(const std::string& text) {
  const std::string_view list = shared::CompoundSurnameList();
  for (std::size_t i = 0; i + 3 < list.size(); i += 4)
    if (list.substr(i, 4) == text) return true;
  return false;
}

// The hanzi of a name value as the candidates whose readings spell its
// pinyin: the code line's when known, else the value's own Latin part.
// The hanzi as read when no choice spells it. A place's as its province.
std::string SpelledHanzi(PageField field, const Piece& p, std::size_t hanzi_count, const KnownCodeLines& known) {
  std::string read;
  for (std::size_t k = 0; k < hanzi_count; ++k) Append(read, p.chars[k].first);
  if (field == PageField::kBirthPlace || field == PageField::kIssuePlace) return PlaceHanzi(p, hanzi_count, read);
  if (field != PageField::kSurname && field != PageField::kGivenNames) return read;
  std::string latin = LatinNamePart(p);
  if (known.line1 != nullptr) {
    const CodeNames names = NamesOfCodeLine(known.line1);
    latin = field == PageField::kSurname ? names.surname : names.given;
  }
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + hanzi_count);
  const std::string surnames =
      field == PageField::kSurname ? std::string(shared::PageSurnameList()) + std::string(shared::CompoundSurnameList()) : "";
  const auto spelled = field == PageField::kSurname ? SpellNameByPinyin(characters, latin, surnames)
                                                     : SpellGivenNameByPinyin(characters, latin, CommonGivenNameHanzi());
  if (!spelled) {
    // A surname none of whose candidates reads as printed, misread past
    // them (聂 read 矗): the one surname that reads so, of as many hanzi.
    if (field != PageField::kSurname) return read;
    const auto only = OnlySurnameReadAs(latin, shared::PageSurnameList(), shared::CompoundSurnameList());
    return only && only->size() == 2 * hanzi_count ? *only : read;
  }
  std::string text;
  for (uint16_t code : *spelled) {
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
  }
  // Two hanzi each of some listed surname are no surname unless listed
  // together (皇甫 spelled 皇富): the one compound surname read so.
  if (field == PageField::kSurname && hanzi_count == 2 && !IsCompoundSurname(text)) {
    const auto only = OnlySurnameReadAs(latin, shared::PageSurnameList(), shared::CompoundSurnameList());
    if (only && only->size() == 4) return *only;
  }
  return text;
}

// A personal number as read without the slivers of glyphs its reading
// cut off (see PersonalNumberWithoutSlivers).
std::string NumberWithoutSlivers(const Piece& p) {
  if (p.boxes.size() != p.chars.size()) return p.text;
  std::vector<std::string> chars;
  std::vector<int> widths;
  for (std::size_t k = 0; k < p.chars.size(); ++k) {
    chars.emplace_back();
    Append(chars.back(), p.chars[k].first);
    widths.push_back(p.boxes[k].right - p.boxes[k].left + 1);
  }
  return PersonalNumberWithoutSlivers(chars, widths);
}

// What spelling a name's hanzi by its pinyin takes: the page its glyphs
// are measured on, its ink as cut, the reader, and the code line's names.
struct NameSpeller {
  const uint8_t* page = nullptr;
  const PageLayout* layout = nullptr;
  RegionTextLines* read = nullptr;
  CodeNames names;
};
void SpellNameHanzi(const NameSpeller& speller, Piece& p, const std::string& name);
void RereadHanziPart(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p,
                     const std::string& name);
std::size_t NameHanziCount(const Piece& p);

// The piece's rows and columns as the region its glyphs are cut from again.
RegionBox RegionOf(const Piece& p) {
  return {.top = static_cast<int16_t>(p.first),
          .left = static_cast<int16_t>(p.left),
          .right = static_cast<int16_t>(p.right),
          .bottom = static_cast<int16_t>(p.last),
          .tag = 0};
}

// The code line's name a value stored as `field` is; empty for other
// fields and when the code lines are not known.
const std::string& CodeNameOfField(const CodeNames& names, PageField field) {
  static const std::string kNone;
  return field == PageField::kSurname ? names.surname : field == PageField::kGivenNames ? names.given : kNone;
}

// A place whose hanzi name no province, none fitting its candidates, and
// whose Latin part does not tell one province alone: the hanzi the
// provinces its pinyin lies nearest put where one read hanzi alone is off
// offered as further candidates, nearest the glyph first (see
// ProvinceHanziToMeasure); false when there is none to offer.
bool WidenPlace(const NameSpeller& speller, Piece& p) {
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto count = static_cast<std::size_t>(first_latin - p.chars.begin());
  if (count == 0 || p.boxes.size() < count || p.candidates.size() < count) return false;
  std::string read;
  for (std::size_t k = 0; k < count; ++k) Append(read, p.chars[k].first);
  const ProvinceName* rows = ProvinceNames();
  for (int i = 0; i < kProvinceCount; ++i)
    if (read == rows[i].chinese) return false;
  std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  const std::string latin = LettersOf(p.text.substr(std::min(p.text.size(), read.size())));
  const std::vector<std::vector<uint16_t>> wanted = ProvinceHanziToMeasure(characters, latin);
  if (std::all_of(wanted.begin(), wanted.end(), [](const auto& w) { return w.empty(); })) return false;
  const std::vector<RegionBox> boxes(p.boxes.begin(), p.boxes.begin() + count);
  const RegionBox region = RegionOf(p);
  WidenPlaceCandidates(speller.page, speller.layout->width, speller.layout->height, region, boxes, characters, wanted);
  std::copy(characters.begin(), characters.end(), p.candidates.begin());
  return true;
}

// A value into its slot, or its two slots split at the first "/". A name
// whose hanzi were not spelled by its code line's pinyin yet (its Latin
// part lost or misread: stored by its label, its place or its hanzi) is
// spelled so first.
void StoreValue(TravelDocSlots* slots, PageField field, const Piece& value, const KnownCodeLines& known,
                const NameSpeller& speller) {
  const std::string& name = CodeNameOfField(speller.names, field);
  Piece spelled;
  // Only with no more hanzi than the pinyin's fewest syllables: a hanzi
  // more is most often the Latin part misread (薛/XUE read 薛已), whose
  // glyphs would be taken for the name's.
  bool spell = !name.empty() && value.named != name &&
                     static_cast<int>(NameHanziCount(value)) <= FewestPinyinSyllables(name);
  if (spell) {
    spelled = value;
    if (value.named.empty())
      RereadHanziPart(speller.page, speller.layout->width, speller.layout->height, speller.read, spelled, name);
    SpellNameHanzi(speller, spelled, name);
  }
  if (!spell && (field == PageField::kBirthPlace || field == PageField::kIssuePlace)) {
    spelled = value;
    spell = WidenPlace(speller, spelled);
  }
  const Piece& p = spell ? spelled : value;
  const int slot = SlotOf(field);
  if (field == PageField::kPersonalNumber) {
    WriteSlot(slots->slot[slot], NumberWithoutSlivers(p), p.left, p.right, p.first, p.last);
    return;
  }
  if (!IsPair(field)) {
    WriteSlot(slots->slot[slot], p.text, p.left, p.right, p.first, p.last);
    return;
  }
  // Split at the "/", or where the hanzi give way to Latin when the slash
  // was lost.
  auto split = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  const bool slash = split != p.chars.end();
  if (!slash) split = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const std::string before = SpelledHanzi(field, p, static_cast<std::size_t>(split - p.chars.begin()), known);
  std::string after;
  if (split == p.chars.end()) {
    WriteSlot(slots->slot[slot], before, p.left, p.right, p.first, p.last);
    return;
  }
  const auto latin = slash ? split + 1 : split;
  for (auto it = latin; it != p.chars.end(); ++it) Append(after, it->first);
  WriteSlot(slots->slot[slot], before, p.left, split->second, p.first, p.last);
  if (latin != p.chars.end()) WriteSlot(slots->slot[slot + 1], after, latin->second, p.right, p.first, p.last);
}

// True when the hanzi before a piece's first Latin character have
// candidates that spell `latin`.
bool HanziSpell(const Piece& p, const std::string& latin) {
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto count = static_cast<std::size_t>(first_latin - p.chars.begin());
  if (count == 0 || latin.empty()) return false;
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  return SpellNameByPinyin(characters, latin).has_value();
}

// YYMMDD of code line 2 at `at`, as a number, -1 when not six digits.
int CodeDate(const char* line2, int at) {
  if (line2 == nullptr || static_cast<int>(std::strlen(line2)) < at + 6) return -1;
  int v = 0;
  for (int k = at; k < at + 6; ++k) {
    if (line2[k] < '0' || line2[k] > '9') return -1;
    v = v * 10 + (line2[k] - '0');
  }
  return v;
}

// Values whose label was not read, told by the code lines: a name whose
// Latin part is the surname or the given names of line 1 (the upper one is
// the surname when both read alike), a date that is line 2's birth or
// expiry, and then the one date left between them the issue; the number
// stored.
int StoreByCodeLines(const std::vector<Piece>& pieces, bool* filled, TravelDocSlots* slots,
                     const KnownCodeLines& known, const NameSpeller& speller) {
  if (known.line1 == nullptr || known.line2 == nullptr) return 0;
  int stored = 0;
  auto store = [&](PageField field, const Piece& p) {
    const int slot = SlotOf(field);
    if (filled[slot] || p.stored) return;
    filled[slot] = true;
    p.stored = true;
    StoreValue(slots, field, p, known, speller);
    ++stored;
  };
  const CodeNames names = NamesOfCodeLine(known.line1);
  // Pieces run from the top of the page down: the surname is met first.
  for (const Piece& p : pieces) {
    if (p.label.is_label || p.stored || p.text.empty()) continue;
    const std::string latin = LatinNamePart(p);
    // A value of hanzi alone is a name whose slash and Latin part the
    // reading lost ("许" of 许/XU, "文" of 文/WEN in a pale serif face) when
    // its hanzi's candidates spell the name (on the independently drawn
    // pages 10001-11000 it stored both names of such a page, and no value
    // wrongly).
    const bool hanzi_only = std::none_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
    if (latin.empty() && !hanzi_only) continue;
    // The Latin part as printed, or, when it is misread ("志Z") or lost,
    // hanzi whose candidates spell the name.
    if (!filled[kSurnameSlot] && (latin == names.surname || (latin != names.given && HanziSpell(p, names.surname)))) {
      store(PageField::kSurname, p);
    } else if (latin == names.given || (latin != names.surname && HanziSpell(p, names.given))) {
      store(PageField::kGivenNames, p);
    }
  }
  const int birth = CodeDate(known.line2, 13), expiry = CodeDate(known.line2, 21);
  if (birth < 0 || expiry < 0) return stored;
  std::vector<std::pair<int, const Piece*>> others;
  for (const Piece& p : pieces) {
    if (p.label.is_label || p.stored) continue;
    const int date = PrintedDateNumber(p.text);
    if (date == 0) continue;
    if (date % 1000000 == birth) {
      store(PageField::kBirthDate, p);
    } else if (date % 1000000 == expiry) {
      store(PageField::kExpiryDate, p);
    } else {
      others.emplace_back(date, &p);
    }
  }
  if (others.size() == 1) store(PageField::kIssueDate, *others[0].second);
  // No other date read whole: the one value left whose text fits an issue
  // date the expiry allows ("07 IM 2006").
  if (others.empty() && !filled[kIssueSlot]) {
    const Piece* issue = nullptr;
    int fitting = 0;
    for (const Piece& p : pieces) {
      if (p.label.is_label || p.stored || p.text.empty() || PrintedDateNumber(p.text) > 0) continue;
      if (!IssueDateOfExpiry(p.text, known.line2 + 21)) continue;
      issue = &p;
      ++fitting;
    }
    if (fitting == 1) store(PageField::kIssueDate, *issue);
  }
  return stored;
}

// Which place the text over a value names, read too poorly to be its
// label: 1 the birth's (出, 生 of 出生地点), -1 the issue's (签, 发 of
// 签发地点), 0 neither or both.
int PlaceLeaning(const std::vector<Piece>& pieces, const Piece& value) {
  const Piece* over = nullptr;
  for (const Piece& p : pieces) {
    if (&p == &value || p.stored || p.text.empty()) continue;
    const int distance = p.first - value.last;
    if (distance < 0 || distance > kLabelReach * value.Height() || std::abs(p.left - value.left) > kColumnSlack) continue;
    if (over == nullptr || p.first < over->first) over = &p;
  }
  if (over == nullptr) return 0;
  const std::vector<uint16_t> units = Units(over->text.c_str(), false);
  const auto holds = [&](const char* hanzi) {
    const std::vector<uint16_t> wanted = Units(hanzi, false);
    return std::any_of(units.begin(), units.end(),
                       [&](uint16_t u) { return std::find(wanted.begin(), wanted.end(), u) != wanted.end(); });
  };
  return (holds("\xB3\xF6\xC9\xFA") ? 1 : 0) - (holds("\xC7\xA9\xB7\xA2") ? 1 : 0);  // 出生, 签发
}

// Values whose label was not read, by their own text: the sex (男 or 女
// first), a personal number (15 or more digits), and dates, which on a
// data page come birth before issue before expiry; the number stored.
int StoreByContent(const std::vector<Piece>& pieces, bool* filled, TravelDocSlots* slots, const KnownCodeLines& known,
                   const NameSpeller& speller) {
  static const std::string kMale = "\xC4\xD0", kFemale = "\xC5\xAE";  // 男 女
  std::vector<std::pair<int, const Piece*>> dates;
  int stored = 0;
  auto store = [&](PageField field, const Piece& p) {
    const int slot = SlotOf(field);
    if (filled[slot]) return;
    filled[slot] = true;
    p.stored = true;
    StoreValue(slots, field, p, known, speller);
    ++stored;
  };
  for (const Piece& p : pieces) {
    if (p.label.is_label || p.text.empty()) continue;
    if (p.text.rfind(kMale, 0) == 0 || p.text.rfind(kFemale, 0) == 0) {
      store(PageField::kSex, p);
      continue;
    }
    const auto digits = std::count_if(p.text.begin(), p.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (digits >= kLeastPersonalDigits && static_cast<int>(p.text.size()) <= kLeastPersonalDigits + 4) {
      store(PageField::kPersonalNumber, p);
      continue;
    }
    if (const int date = PrintedDateNumber(p.text)) dates.emplace_back(date, &p);
  }
  // The surname is the value right above the given names' label.
  for (const Piece& label : pieces) {
    if (!label.label.is_label || label.label.field != PageField::kGivenNames || filled[kSurnameSlot]) continue;
    const Piece* above = nullptr;
    for (const Piece& p : pieces) {
      if (p.label.is_label || p.text.empty() || p.first <= label.last) continue;
      if (std::abs(p.left - label.left) > kColumnSlack) continue;
      if (above == nullptr || p.first < above->first) above = &p;
    }
    if (above != nullptr && above->first - label.last <= kLabelReach * label.Height()) store(PageField::kSurname, *above);
  }
  // A place whose label was not read: the one value left naming a province.
  const bool birth_place = filled[kBirthPlaceSlot], issue_place = filled[kIssuePlaceSlot];
  if (birth_place != issue_place) {
    const Piece* place = nullptr;
    int places = 0;
    for (const Piece& p : pieces)
      if (!p.label.is_label && !p.stored && NamesProvince(p)) {
        place = &p;
        ++places;
      }
    if (places == 1) store(birth_place ? PageField::kIssuePlace : PageField::kBirthPlace, *place);
  }
  // Neither place's label read: two values naming provinces, told apart
  // by what their unread labels still show (出 or 生 over the birth's, 签
  // or 发 over the issue's), else the birth's row above the issue's.
  if (!birth_place && !issue_place) {
    std::vector<const Piece*> places;
    for (const Piece& p : pieces)
      if (!p.label.is_label && !p.stored && NamesProvince(p)) places.push_back(&p);
    if (places.size() == 2 && places[0]->first != places[1]->first) {
      const int leaning = PlaceLeaning(pieces, *places[0]) - PlaceLeaning(pieces, *places[1]);
      if (leaning < 0 || (leaning == 0 && places[0]->first < places[1]->first)) std::swap(places[0], places[1]);
      store(PageField::kBirthPlace, *places[0]);
      store(PageField::kIssuePlace, *places[1]);
    }
  }
  if (dates.size() == 3) {
    std::sort(dates.begin(), dates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    store(PageField::kBirthDate, *dates[0].second);
    store(PageField::kIssueDate, *dates[1].second);
    store(PageField::kExpiryDate, *dates[2].second);
  }
  return stored + StoreByCodeLines(pieces, filled, slots, known, speller);
}

// The hanzi part of a "hanzi/LATIN" value read again on its own when the
// reading of the whole piece lost it or took it for Latin ("/XV",
// "1/PENG"): next to the slash and the Latin letters its glyphs are cut
// apart less well than alone. Kept when it reads as hanzi only. Likewise
// the hanzi of a name (`name`, the code line's reading of it) none of
// whose candidates spell it, kept then when the new ones do.
void RereadHanziPart(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p,
                     const std::string& name) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  if (slash == p.chars.end()) return;
  const bool lost = slash == p.chars.begin() || std::any_of(p.chars.begin(), slash, [](const auto& c) {
                      return IsAscii(c.first);
                    });
  const bool misspelled = !lost && !name.empty() && !HanziSpell(p, name);
  if (!lost && !misspelled) return;
  Piece part = p;
  part.right = slash->second - 2;
  if (part.right - part.left < part.Height() / 2) return;
  ReadPiece(page, width, height, lines, part);
  if (part.chars.empty() || std::any_of(part.chars.begin(), part.chars.end(), [](const auto& c) {
        return IsAscii(c.first);
      }))
    return;
  const auto at = static_cast<std::size_t>(slash - p.chars.begin());
  part.chars.insert(part.chars.end(), p.chars.begin() + at, p.chars.end());
  part.candidates.insert(part.candidates.end(), p.candidates.begin() + at, p.candidates.end());
  part.boxes.insert(part.boxes.end(), p.boxes.begin() + at, p.boxes.end());
  part.text.clear();
  for (const auto& c : part.chars) Append(part.text, c.first);
  if (misspelled && !HanziSpell(part, name)) return;
  p.chars = std::move(part.chars);
  p.candidates = std::move(part.candidates);
  p.boxes = std::move(part.boxes);
  p.text = std::move(part.text);
}

// The hanzi of a name as read before its Latin part: the characters
// before the slash, or before the first Latin one when the slash was
// lost.
std::size_t HanziPartEnd(const Piece& p) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  if (slash != p.chars.end()) return static_cast<std::size_t>(slash - p.chars.begin());
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  return static_cast<std::size_t>(first_latin - p.chars.begin());
}

// The tallest hanzi box of a name's hanzi part (its first `end`
// characters): the name's glyph height; 0 when none.
int NameGlyphHeight(const Piece& p, std::size_t end) {
  int glyph_height = 0;
  for (std::size_t k = 0; k < end && k < p.boxes.size(); ++k)
    if (!IsAscii(p.chars[k].first)) glyph_height = std::max(glyph_height, p.boxes[k].bottom - p.boxes[k].top + 1);
  return glyph_height;
}

// True when two neighbouring boxes are the halves of one hanzi cut in two.
bool HanziHalves(const RegionBox& left, const RegionBox& right, int glyph_height) {
  auto narrow = [&](const RegionBox& b) { return 10 * (b.right - b.left + 1) < kNarrowHanziTenths * glyph_height; };
  return narrow(left) && narrow(right) && 10 * (right.right - left.left + 1) <= kJoinedHanziTenths * glyph_height;
}

// The hanzi a name's hanzi part holds, a hanzi cut in two counted once.
std::size_t NameHanziCount(const Piece& p) {
  const std::size_t end = std::min(HanziPartEnd(p), p.boxes.size());
  const int glyph_height = NameGlyphHeight(p, end);
  std::size_t count = end;
  for (std::size_t k = 0; k + 1 < end; ++k) {
    if (IsAscii(p.chars[k].first) || IsAscii(p.chars[k + 1].first)) continue;
    if (HanziHalves(p.boxes[k], p.boxes[k + 1], glyph_height)) {
      --count;
      ++k;
    }
  }
  return count;
}

// Hanzi of a name the reader lost, put back. Heavy print joins two hanzi
// (春婷) and the reader reads the pair as one glyph boxed as the right one
// alone; blurred print leaves a hanzi unread (梓琳 read 梓, its box and
// the slash's forty columns apart) or reads one as a Latin letter (雪 as
// Q). The name then has fewer hanzi than its pinyin (the code line's) has
// syllables, and inked columns a hanzi wide lie unread before its first
// box, between two of its boxes or between its last and the slash. Each
// such gap goes back as a hanzi of no candidates, and a letter a hanzi
// wide before the slash as one too, for WidenName to give them those their
// pinyin calls for, when that makes the name's hanzi as many as its
// syllables. The places put back (none when nothing was).
std::vector<bool> RestoreLostHanzi(Piece& p, const std::string& name, const PageLayout& layout) {
  const std::size_t end = HanziPartEnd(p);
  if (end == 0 || p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return {};
  const bool slash = end < p.chars.size() && p.chars[end].first == '/';
  const int glyph_height = NameGlyphHeight(p, end);
  if (glyph_height <= 0) return {};
  // A gap holds a lost hanzi when it is half a glyph wide or more, no
  // wider than a glyph and a half, and inked over a third of a glyph.
  auto lost_in = [&](int left, int right) {
    const int span = right - left + 1;
    if (2 * span < glyph_height) return 0;
    if (2 * span > 3 * glyph_height) return -1;
    const std::vector<int> ink = layout.ColumnInks(layout.work, left, right, p.first, p.last);
    const auto inked = std::count_if(ink.begin(), ink.end(), [](int v) { return v > 1; });
    return 3 * inked >= glyph_height ? 1 : 0;
  };
  std::vector<std::pair<uint16_t, int>> chars;
  std::vector<HanziCandidates> candidates;
  std::vector<RegionBox> boxes;
  std::vector<bool> restored;
  auto put_back = [&](int left, int right) {
    RegionBox box = p.boxes[0];
    box.left = static_cast<int16_t>(left);
    box.right = static_cast<int16_t>(right);
    // A hanzi's place until its candidates are known.
    chars.emplace_back(kUnknownHanzi, left);
    candidates.push_back(HanziCandidates{});
    boxes.push_back(box);
    restored.push_back(true);
  };
  int from = p.left;
  for (std::size_t k = 0; k <= end; ++k) {
    if (k == end && !slash) break;
    const RegionBox& box = p.boxes[k];
    const int lost = lost_in(from, box.left - 2);
    if (lost < 0) return {};
    if (lost > 0) put_back(from, box.left - 2);
    if (k == end) break;
    if (IsAscii(p.chars[k].first)) {
      if (5 * (box.right - box.left + 1) < 3 * glyph_height) return {};
      put_back(box.left, box.right);
    } else {
      chars.push_back(p.chars[k]);
      candidates.push_back(p.candidates[k]);
      boxes.push_back(box);
      restored.push_back(false);
    }
    from = box.right + 2;
  }
  const auto syllables = static_cast<std::size_t>(std::max(FewestPinyinSyllables(name), 0));
  // A hanzi cut in two, with a hanzi too many: its halves joined.
  for (std::size_t k = 0; k + 1 < chars.size() && chars.size() > syllables; ++k) {
    if (restored[k] || restored[k + 1] || !HanziHalves(boxes[k], boxes[k + 1], glyph_height)) continue;
    boxes[k].right = boxes[k + 1].right;
    boxes[k].top = std::min(boxes[k].top, boxes[k + 1].top);
    boxes[k].bottom = std::max(boxes[k].bottom, boxes[k + 1].bottom);
    chars[k].first = kUnknownHanzi;
    candidates[k] = HanziCandidates{};
    restored[k] = true;
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    restored.erase(restored.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  }
  // Two hanzi read as one, with a hanzi too few: the widest box wide
  // enough for two cut at its palest column of the middle third.
  while (chars.size() < syllables) {
    std::size_t widest = chars.size();
    for (std::size_t k = 0; k < chars.size(); ++k) {
      const int w = boxes[k].right - boxes[k].left + 1;
      if (!restored[k] && 10 * w >= kMergedHanziTenths * glyph_height &&
          (widest == chars.size() || w > boxes[widest].right - boxes[widest].left + 1))
        widest = k;
    }
    if (widest == chars.size()) break;
    const RegionBox box = boxes[widest];
    const int third = (box.right - box.left + 1) / 3;
    const std::vector<int> ink = layout.ColumnInks(layout.work, box.left + third, box.right - third, p.first, p.last);
    const int cut = box.left + third + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin());
    RegionBox left = box, right = box;
    left.right = static_cast<int16_t>(cut - 1);
    right.left = static_cast<int16_t>(cut + 1);
    const auto at = static_cast<std::ptrdiff_t>(widest);
    chars[widest] = {kUnknownHanzi, left.left};
    candidates[widest] = HanziCandidates{};
    boxes[widest] = left;
    restored[widest] = true;
    chars.insert(chars.begin() + at + 1, {kUnknownHanzi, right.left});
    candidates.insert(candidates.begin() + at + 1, HanziCandidates{});
    boxes.insert(boxes.begin() + at + 1, right);
    restored.insert(restored.begin() + at + 1, true);
  }
  if (std::none_of(restored.begin(), restored.end(), [](bool b) { return b; })) return {};
  if (syllables != chars.size()) return {};
  chars.insert(chars.end(), p.chars.begin() + static_cast<std::ptrdiff_t>(end), p.chars.end());
  candidates.insert(candidates.end(), p.candidates.begin() + static_cast<std::ptrdiff_t>(end), p.candidates.end());
  boxes.insert(boxes.end(), p.boxes.begin() + static_cast<std::ptrdiff_t>(end), p.boxes.end());
  p.chars = std::move(chars);
  p.candidates = std::move(candidates);
  p.boxes = std::move(boxes);
  return restored;
}

// A name's hanzi part read with glyphs taken for Latin letters or marks
// that no put-back hanzi mends (汪 read as a narrow letter beside 王, 石
// as T): its ink from its first box to its last, when about as wide as
// the hanzi its pinyin (the code line's) has syllables, is cut into that
// many, each cut at the palest column within a quarter glyph of its share
// of the span. Each becomes a hanzi of no candidates for WidenName to give
// it the nearest its syllable calls for. All places put back (none when
// the part is not so read or not so wide).
std::vector<bool> RegroupNameHanzi(Piece& p, const std::string& name, const PageLayout& layout) {
  const std::size_t end = HanziPartEnd(p);
  if (end == 0 || end > p.boxes.size() || p.candidates.size() < p.chars.size() || p.boxes.size() < p.chars.size())
    return {};
  if (std::none_of(p.chars.begin(), p.chars.begin() + static_cast<std::ptrdiff_t>(end),
                   [](const auto& c) { return IsAscii(c.first); }))
    return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName) return {};
  int left = p.boxes[0].left, right = p.boxes[0].right, top = p.boxes[0].top, bottom = p.boxes[0].bottom;
  for (std::size_t k = 1; k < end; ++k) {
    left = std::min<int>(left, p.boxes[k].left);
    right = std::max<int>(right, p.boxes[k].right);
    top = std::min<int>(top, p.boxes[k].top);
    bottom = std::max<int>(bottom, p.boxes[k].bottom);
  }
  const int glyph = bottom - top + 1, span = right - left + 1;
  if (10 * span < kLeastRegroupTenths * glyph * syllables || 10 * span > kMostRegroupTenths * glyph * syllables)
    return {};
  std::vector<int> cuts{left - 2};
  for (int k = 1; k < syllables; ++k) {
    const int at = left + span * k / syllables;
    const int from = std::max(cuts.back() + 2, at - glyph / 4), to = std::min(right - 1, at + glyph / 4);
    if (to <= from) return {};
    const std::vector<int> ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
    cuts.push_back(from + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin()));
  }
  cuts.push_back(right + 2);
  std::vector<std::pair<uint16_t, int>> chars;
  std::vector<HanziCandidates> candidates;
  std::vector<RegionBox> boxes;
  for (int k = 0; k < syllables; ++k) {
    RegionBox box = p.boxes[0];
    box.left = static_cast<int16_t>(cuts[static_cast<std::size_t>(k)] + 2);
    box.right = static_cast<int16_t>(cuts[static_cast<std::size_t>(k) + 1] - 2);
    box.top = static_cast<int16_t>(top);
    box.bottom = static_cast<int16_t>(bottom);
    chars.emplace_back(kUnknownHanzi, box.left);
    candidates.push_back(HanziCandidates{});
    boxes.push_back(box);
  }
  const auto at = static_cast<std::ptrdiff_t>(end);
  chars.insert(chars.end(), p.chars.begin() + at, p.chars.end());
  candidates.insert(candidates.end(), p.candidates.begin() + at, p.candidates.end());
  boxes.insert(boxes.end(), p.boxes.begin() + at, p.boxes.end());
  p.chars = std::move(chars);
  p.candidates = std::move(candidates);
  p.boxes = std::move(boxes);
  return std::vector<bool>(static_cast<std::size_t>(syllables), true);
}

// The put-back hanzi of a name as the candidates that spell its pinyin;
// false when none do.
bool TakeSpelledHanzi(Piece& p, const std::string& name, const std::vector<bool>& restored) {
  const std::size_t count = restored.size();
  if (count == 0 || p.candidates.size() < count || p.chars.size() < count) return false;
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  const auto spelled = SpellNameByPinyin(characters, name);
  if (!spelled) return false;
  for (std::size_t k = 0; k < count; ++k)
    if (restored[k]) p.chars[k].first = static_cast<uint16_t>(((*spelled)[k] & 0xFF) << 8 | (*spelled)[k] >> 8);
  p.text.clear();
  for (const auto& c : p.chars) Append(p.text, c.first);
  return true;
}

// A name none of whose candidates spell its pinyin (the code line's), or
// a surname none of whose listed surnames' candidates do (雷 read 蕾, which
// reads LEI too), gets the hanzi its pinyin calls for nearest each glyph
// as further candidates; a surname's among the surnames, a given name's
// with the nearest of those common in given names.
void WidenName(const uint8_t* page, int width, int height, Piece& p, const std::string& name, bool surname,
               const std::vector<bool>& restored) {
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto count = static_cast<std::size_t>(first_latin - p.chars.begin());
  if (count == 0 || p.boxes.size() < count) return;
  std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  const std::string surnames =
      surname ? std::string(shared::PageSurnameList()) + std::string(shared::CompoundSurnameList()) : std::string();
  const auto spelled = SpellNameByPinyin(characters, name, surnames);
  if (spelled && std::all_of(spelled->begin(), spelled->end(),
                             [&](uint16_t code) { return surnames.empty() || InGbkList(surnames, code); }))
    return;
  const std::vector<RegionBox> boxes(p.boxes.begin(), p.boxes.begin() + count);
  const RegionBox region = RegionOf(p);
  const std::string_view preferred = surname ? std::string_view(surnames) : CommonGivenNameHanzi();
  const std::vector<HanziCandidates> read(characters);
  WidenNameCandidates(page, width, height, region, boxes, characters, name, surname, preferred, restored);
  // Still spelling no hanzi the pinyin calls for (健 read 傩 for JIAN), with
  // as many hanzi as the pinyin's fewest syllables: the pinyin beside the
  // name and the held code line's spelling both say which syllable each
  // glyph reads as, so a glyph none of whose candidates reads as any
  // syllable its place can take is given the nearest hanzi read so
  // however far it lies.
  if (!SpellNameByPinyin(characters, name, surnames) && FewestPinyinSyllables(name) == static_cast<int>(count)) {
    std::vector<bool> unread(count, false);
    const auto splits = SyllableSplits(name, count, kMostNameSplits);
    for (std::size_t i = 0; i < count; ++i)
      unread[i] = std::none_of(characters[i].begin(), characters[i].end(), [&](uint16_t code) {
        return code != 0 && std::any_of(splits.begin(), splits.end(), [&](const auto& split) {
                 const auto readings = HanziReadings(code);
                 return std::find(readings.begin(), readings.end(), split[i]) != readings.end();
               });
      });
    if (std::any_of(unread.begin(), unread.end(), [](bool b) { return b; })) {
      std::vector<HanziCandidates> far(read);
      WidenNameCandidates(page, width, height, region, boxes, far, name, surname, preferred, unread);
      for (std::size_t i = 0; i < count; ++i)
        if (unread[i]) characters[i] = far[i];
    }
  }
  std::copy(characters.begin(), characters.end(), p.candidates.begin());
}

// A name's hanzi spelled by `name`, the code line's pinyin of it: hanzi
// the reader lost put back, the candidates widened by the hanzi the pinyin
// calls for.
void SpellNameHanzi(const NameSpeller& speller, Piece& p, const std::string& name) {
  const int width = speller.layout->width, height = speller.layout->height;
  if (!p.named.empty()) {
    // Candidates widened for another name.
    for (HanziCandidates& c : p.candidates) std::fill(c.begin() + kReadHanziCandidates, c.end(), 0);
  }
  const Piece before = p;
  std::vector<bool> restored = RestoreLostHanzi(p, name, *speller.layout);
  if (restored.empty()) restored = RegroupNameHanzi(p, name, *speller.layout);
  WidenName(speller.page, width, height, p, name, name == speller.names.surname, restored);
  if (!restored.empty() && !TakeSpelledHanzi(p, name, restored)) p = before;
  p.named = name;
}

// The area's pieces cut at ink `contrast_share` (see BinariseFaintInk)
// and read: labels first, a piece right under a label as its value, one
// under the personal number's label as digits, a name's hanzi widened by
// its pinyin.
std::vector<Piece> CutAndReadPieces(const uint8_t* page, const PageTextArea& a, const CodeNames& names,
                                    PageLayout& layout, RegionTextLines* read, int contrast_share) {
  const int width = layout.width, height = layout.height;
  BinariseFaintInk(layout, a, contrast_share);
  const NameSpeller speller{page, &layout, read, names};
  std::vector<Piece> pieces;
  // From the top of the page downwards: labels are met before their values.
  std::vector<FlagRun> lines = LineRuns(layout, a);
  std::reverse(lines.begin(), lines.end());
  for (const FlagRun& line : lines) CutLine(layout, a, line, pieces);
  // A line whose first piece is no label holds values only: its other
  // pieces are read whole at once.
  int value_line_first = -1, value_line_last = -1;
  for (Piece& p : pieces) {
    // Labels are read before the values below them: a piece right under a
    // label is its value, and one under the personal number's label is
    // read as digits at once.
    const Piece* above = LabelAbove(pieces, p);
    const bool under_label = above != nullptr && above->first - p.last < p.Height();
    const bool value_line = p.first == value_line_first && p.last == value_line_last;
    if (!value_line && !under_label && ReadLabelPart(page, width, height, read, p)) continue;
    if (!value_line) {
      value_line_first = p.first;
      value_line_last = p.last;
    }
    // The value of a field the slots do not keep (type, country code,
    // passport number, nationality, authority) is not read.
    if (under_label && above->label.field == PageField::kNone) continue;
    p.digits_read = under_label && above->label.field == PageField::kPersonalNumber;
    EngineFlags().DigitFieldFlag = p.digits_read ? 1 : 0;
    ReadPiece(page, width, height, read, p);
    EngineFlags().DigitFieldFlag = 0;
    p.label = BestLabel(p.text).match;
    if (p.label.is_label) continue;
    // The code line's name the value's Latin part is; a place's pinyin is
    // no name's, however near it reads.
    const auto name_of = [&](const Piece& piece) {
      const std::string latin = LatinNamePart(piece);
      return NamesProvince(piece) ? CodeNameOfExactLatin(latin, names)
                                  : CodeNameOfLatin(latin, names.surname, names.given);
    };
    RereadHanziPart(page, width, height, read, p, name_of(p));
    // A label whose small Latin print took its last hanzi for a letter
    // ("签发地A/P05U") names its field once its hanzi are read alone.
    p.label = BestLabel(p.text).match;
    if (p.label.is_label) continue;
    // Again after the hanzi part was read alone: a value read first with
    // its hanzi lost ("/ZHANG") or a hanzi taken for a letter ("松B/SONGGUO")
    // shows its Latin part only now.
    const std::string name = name_of(p);
    if (!name.empty()) SpellNameHanzi(speller, p, name);
  }
  return pieces;
}

}  // namespace

LabelMatch MatchPageLabel(const std::string& text) { return BestLabel(text).match; }

PageField FieldByContent(const LabelMatch& label, const std::string& value) {
  if (label.also == PageField::kNone) return PageField::kNone;
  // A place whose slash and first letters were read as a hanzi ("天津瞅NJIN")
  // still begins with its province.
  const auto begins_with_province = [&] {
    const ProvinceName* rows = ProvinceNames();
    for (int i = 0; i < kProvinceCount; ++i)
      if (value.rfind(rows[i].chinese, 0) == 0) return true;
    return false;
  };
  const bool place = NamesProvince(value) || begins_with_province();
  const bool date = PrintedDateNumber(value) > 0;
  const auto fits = [&](PageField field) {
    const bool is_place = field == PageField::kBirthPlace || field == PageField::kIssuePlace;
    const bool is_date =
        field == PageField::kBirthDate || field == PageField::kIssueDate || field == PageField::kExpiryDate;
    return (place && is_place) || (date && is_date);
  };
  if (fits(label.field) == fits(label.also)) return PageField::kNone;
  return fits(label.field) ? label.field : label.also;
}

bool AreaShowsHanzi(const uint8_t* page, int width, int height, const PageTextArea& area) {
  if (page == nullptr || width < 2 || height < 2) return true;
  PageTextArea a = area;
  a.left = std::clamp(a.left, 0, width - 1);
  a.right = std::clamp(a.right, 0, width - 1);
  a.first = std::clamp(a.first, 0, height - 1);
  a.last = std::clamp(a.last, 0, height - 1);
  if (a.right - a.left < 50 || a.last - a.first < 50) return true;
  PageLayout layout;
  layout.grey = page;
  layout.width = width;
  layout.height = height;
  try {
    layout.work.resize(static_cast<std::size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return true;
  }
  std::unique_ptr<RegionTextLines> read(new (std::nothrow) RegionTextLines());
  if (!read) return true;
  // Hanzi (GBK lead bytes 0x81-0xA0 and 0xB0 up; 0xA1-0xA9 are symbols)
  // other than 一, which a dash or a lone stroke reads as. Latin print read
  // as mixed text gave such hanzi one at a time (on the tuning TD3 pages
  // 1-300 of China: 芒, 酞, 广, 七 of "一七一", and once 乒譬), labels two and
  // more.
  const auto holds_hanzi = [](const Piece& p) {
    const auto hanzi = std::count_if(p.chars.begin(), p.chars.end(), [](const auto& c) {
      const int lead = c.first & 0xFF;
      return !IsAscii(c.first) && (lead >= 0xB0 || (lead >= 0x81 && lead <= 0xA0)) && c.first != kOneHanzi;
    });
    return hanzi >= kLeastProbeHanzi;
  };
  // Both ink cuts the reading makes: pale labels show only in the second.
  // A piece cut alike in both reads alike (the grey is read, not the cut):
  // it is read once.
  std::vector<Piece> read_pieces;
  const auto read_already = [&](const Piece& p) {
    return std::any_of(read_pieces.begin(), read_pieces.end(), [&](const Piece& q) {
      return q.left == p.left && q.right == p.right && q.first == p.first && q.last == p.last;
    });
  };
  for (const int contrast_share : {kInkContrastShare, 0}) {
    BinariseFaintInk(layout, a, contrast_share);
    std::vector<FlagRun> lines = LineRuns(layout, a);
    std::reverse(lines.begin(), lines.end());
    std::vector<Piece> pieces;
    for (const FlagRun& line : lines) CutLine(layout, a, line, pieces);
    for (Piece& p : pieces) {
      if (read_already(p)) continue;
      read_pieces.push_back(p);
      // A label's hanzi lead its piece: its first columns are read, as the
      // reading reads them first.
      Piece part = p;
      part.right = std::min(p.right, p.left + p.Height() * kLabelPartTenths / 10);
      ReadPiece(page, width, height, read.get(), part);
      if (holds_hanzi(part)) return true;
    }
  }
  return false;
}

KeptPieceReadings::KeptPieceReadings(const uint8_t* page, int width, int height)
    : kept_(new (std::nothrow) Kept{page, width, height, {}}), outer_(t_kept) {
  t_kept = this;
  t_kept_pieces = kept_.get();
}

KeptPieceReadings::~KeptPieceReadings() {
  t_kept = outer_;
  t_kept_pieces = outer_ != nullptr ? outer_->kept_.get() : nullptr;
}

int ReadLabelledFields(const uint8_t* page, int width, int height, const PageTextArea& area, TravelDocSlots* slots,
                       const KnownCodeLines& known) {
  if (page == nullptr || slots == nullptr || width < 2 || height < 2) return 0;
  PageTextArea a = area;
  a.left = std::clamp(a.left, 0, width - 1);
  a.right = std::clamp(a.right, 0, width - 1);
  a.first = std::clamp(a.first, 0, height - 1);
  a.last = std::clamp(a.last, 0, height - 1);
  if (a.right - a.left < 50 || a.last - a.first < 50) return 0;
  PageLayout layout;
  layout.grey = page;
  layout.width = width;
  layout.height = height;
  try {
    layout.work.resize(static_cast<std::size_t>(width) * height);  // the area's rows set by each cut
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::unique_ptr<RegionTextLines> read(new (std::nothrow) RegionTextLines());
  if (!read) return 0;
  const CodeNames names = NamesOfCodeLine(known.line1);
  std::vector<Piece> pieces = CutAndReadPieces(page, a, names, layout, read.get(), kInkContrastShare);
  // Labels printed paler than the page's usual ones fall below the ink
  // cut and leave next to no label while the values read (a date among
  // them; a page upside down reads none): the cut again with the least
  // contrast, kept when it reads labels enough.
  const auto labels = [](const std::vector<Piece>& read_pieces) {
    return std::count_if(read_pieces.begin(), read_pieces.end(), [](const Piece& p) { return p.label.is_label; });
  };
  const bool dated =
      std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return PrintedDateNumber(p.text) > 0; });
  if (dated && labels(pieces) < kFewestLabels) {
    std::vector<Piece> pale = CutAndReadPieces(page, a, names, layout, read.get(), 0);
    if (labels(pale) >= kFewestLabels)
      pieces = std::move(pale);
    else
      BinariseFaintInk(layout, a, kInkContrastShare);  // the ink the kept pieces were cut in
  }
  const NameSpeller speller{page, &layout, read.get(), names};
  int stored = 0;
  bool filled[kTravelDocSlotCount] = {};
  for (const Piece& p : pieces) {
    if (p.label.is_label || p.text.empty()) continue;
    const Piece* label = LabelAbove(pieces, p);
    if (label == nullptr || label->label.field == PageField::kNone) continue;
    PageField field = label->label.field;
    // A label naming two fields alike names the one its value's content
    // fits (签发 of a label read "签发堪" over 北京/BEIJING names the issue's
    // place, not its date: two pages of 10001-11000 lost their issue's
    // place and date so, and with them three fields or more); else the one whose value is not stored yet
    // (the birth's is met first, higher on the page), for a value right
    // under it: one farther down may be an unread label.
    const int first_slot = SlotOf(field);
    const bool right_under = label->first - p.last < p.Height();
    const PageField fitting = FieldByContent(label->label, p.text);
    if (fitting != PageField::kNone)
      field = fitting;
    else if (first_slot >= 0 && filled[first_slot] && label->label.also != PageField::kNone && right_under)
      field = label->label.also;
    const int slot = SlotOf(field);
    if (slot < 0 || filled[slot]) continue;
    filled[slot] = true;
    p.stored = true;
    Piece value = p;
    if (field == PageField::kPersonalNumber && !p.digits_read) {
      EngineFlags().DigitFieldFlag = 1;
      ReadPiece(page, width, height, read.get(), value);
      EngineFlags().DigitFieldFlag = 0;
    }
    StoreValue(slots, field, value, known, speller);
    ++stored;
  }
  return stored + StoreByContent(pieces, filled, slots, known, speller);
}

}  // namespace mirrit::travel
