// A value read again in the dark core of its ink when its reading fails
// the checks of its field: heavy or spread print joins a value's Latin
// letters and digits where their edges blur into each other ("19 AUG 1951"
// read "19 G 1951", a number's "6627" read "667"), and the reader boxes
// the joined glyphs as one. The blur between them is paler than the
// strokes, so the value's ink cut nearer the strokes' own grey parts them.
// Failing that, the value is read on its ink sharpened.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_binarisation.h"

namespace mirrit::travel::labelled {
namespace {

int Stride(int width) { return (width + 3) / 4 * 4; }

// Where between the strokes' mean grey (0) and the piece's ink cut
// (Otsu's, 100) the core's cut is tried, in turn: the nearer the strokes,
// the more a join parts, and the more a thin stroke breaks. On the tuning
// pages 30 parted most, 15 most of the joins left.
constexpr int kCoreShares[] = {30, 15};

// A piece's box clamped to the page, the Otsu cut of its greys and the
// mean grey either side of it (-1 where no pixel lies on that side).
struct PieceGreys {
  int left = 0, right = 0, first = 0, last = 0;
  int cut = 0;
  int ink_mean = -1, paper_mean = -1;
};

// False where the clamped box holds no two columns and rows.
bool GreysOfPiece(const uint8_t* page, int width, int height, const Piece& p, PieceGreys* g) {
  const int stride = Stride(width);
  g->left = std::clamp(p.left, 0, width - 1);
  g->right = std::clamp(p.right, 0, width - 1);
  g->first = std::clamp(p.first, 0, height - 1);
  g->last = std::clamp(p.last, 0, height - 1);
  if (g->right <= g->left || g->last <= g->first) return false;
  int histogram[256] = {};
  for (int y = g->first; y <= g->last; ++y)
    for (int x = g->left; x <= g->right; ++x) ++histogram[page[static_cast<std::size_t>(y) * stride + x]];
  g->cut = HistogramOtsuThreshold(histogram, 0, 255);
  long long ink = 0, ink_count = 0, paper = 0, paper_count = 0;
  for (int v = 0; v < 256; ++v) {
    if (v < g->cut) {
      ink += static_cast<long long>(v) * histogram[v];
      ink_count += histogram[v];
    } else {
      paper += static_cast<long long>(v) * histogram[v];
      paper_count += histogram[v];
    }
  }
  g->ink_mean = ink_count > 0 ? static_cast<int>(ink / ink_count) : -1;
  g->paper_mean = paper_count > 0 ? static_cast<int>(paper / paper_count) : -1;
  return true;
}

// A copy of the page whose piece box keeps only its ink's core: every grey
// paler than the core's cut becomes the paper's mean. False when the box
// shows no ink apart from its paper or the copy cannot be made.
bool CoreInkCopy(const uint8_t* page, int width, int height, const Piece& p, int share, std::vector<uint8_t>* copy) {
  const int stride = Stride(width);
  PieceGreys g;
  if (!GreysOfPiece(page, width, height, p, &g) || g.ink_mean < 0 || g.paper_mean < 0) return false;
  const int left = g.left, right = g.right, first = g.first, last = g.last;
  const int cut = g.cut, ink_mean = g.ink_mean, paper_mean = g.paper_mean;
  const int core = ink_mean + (cut - ink_mean) * share / 100;
  if (core <= ink_mean) return false;
  try {
    copy->assign(page, page + static_cast<std::size_t>(stride) * height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = first; y <= last; ++y)
    for (int x = left; x <= right; ++x) {
      uint8_t& v = (*copy)[static_cast<std::size_t>(y) * stride + x];
      if (v >= core) v = static_cast<uint8_t>(paper_mean);
    }
  return true;
}

// The personal number's characters, whatever its print.
constexpr int kNumberCharacters = 18;
// Each cut between two of its digits is looked for this many cells'
// fractions either side of the even share (a quarter of a cell).
constexpr int kCutReachShare = 4;
// Digits narrower than this many columns leave no room to cut between.
constexpr int kLeastDigitColumns = 6;

// A copy of the page whose piece box holds the personal number's digits
// parted: its ink, from its first inked column to its last, is shared
// into 18 even cells (the faces' digits mostly stand at one pitch), and
// the palest column within a quarter cell of each share is made paper.
// Heavy or close print runs the digits together, and the reader takes the
// runs for a few wide glyphs (63010220131106907X read as one hanzi).
// False when the box holds too little ink for 18 digits or the copy
// cannot be made.
bool PartedDigitsCopy(const uint8_t* page, int width, int height, const Piece& p, std::vector<uint8_t>* copy) {
  const int stride = Stride(width);
  PieceGreys g;
  if (!GreysOfPiece(page, width, height, p, &g) || g.paper_mean < 0) return false;
  const int left = g.left, right = g.right, first = g.first, last = g.last, cut = g.cut;
  std::vector<int> ink(static_cast<std::size_t>(right - left + 1), 0);
  for (int y = first; y <= last; ++y)
    for (int x = left; x <= right; ++x)
      if (page[static_cast<std::size_t>(y) * stride + x] < cut) ++ink[static_cast<std::size_t>(x - left)];
  const auto inked = [](int v) { return v > 0; };
  const auto first_ink = std::find_if(ink.begin(), ink.end(), inked);
  if (first_ink == ink.end()) return false;
  const int c0 = static_cast<int>(first_ink - ink.begin());
  const int c1 = static_cast<int>(ink.rend() - std::find_if(ink.rbegin(), ink.rend(), inked)) - 1;
  const int span = c1 - c0 + 1;
  if (span < kNumberCharacters * kLeastDigitColumns) return false;
  try {
    copy->assign(page, page + static_cast<std::size_t>(stride) * height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int reach = span / (kNumberCharacters * kCutReachShare);
  for (int k = 1; k < kNumberCharacters; ++k) {
    const int share = c0 + k * span / kNumberCharacters;
    int palest = share;
    for (int x = share - reach; x <= share + reach; ++x)
      if (ink[static_cast<std::size_t>(x)] < ink[static_cast<std::size_t>(palest)] ||
          (ink[static_cast<std::size_t>(x)] == ink[static_cast<std::size_t>(palest)] &&
           std::abs(x - share) < std::abs(palest - share)))
        palest = x;
    if (ink[static_cast<std::size_t>(palest)] == 0) continue;
    for (int y = first; y <= last; ++y)
      (*copy)[static_cast<std::size_t>(y) * stride + left + palest] = static_cast<uint8_t>(g.paper_mean);
  }
  return true;
}

// True when the birth digits of `number` are the birth of code line 2
// (`line2`, whose checks hold).
bool BirthIsVouched(const std::string& number, const char* line2) {
  constexpr std::size_t kBirthAt = 13, kBirthDigits = 6, kNumberBirthAt = 8;
  return number.size() == static_cast<std::size_t>(kNumberCharacters) &&
         number.compare(kNumberBirthAt, kBirthDigits, line2 + kBirthAt, kBirthDigits) == 0;
}

// True when a number's last character read is a digit or an X: its check
// character was read, where the cleaning puts one back for any other
// (which then holds by its making).
bool CheckCharacterRead(const Piece& p) {
  const auto last = std::find_if(p.chars.rbegin(), p.chars.rend(), [](const auto& c) { return c.first != ' '; });
  if (last == p.chars.rend()) return false;
  const uint16_t code = last->first;
  return (code >= '0' && code <= '9') || code == 'X' || code == 'x';
}

// Whether a place value tells its province as read: its hanzi before the
// first Latin character are a province's name, or its letters are the
// pinyin of one province alone (the finishing of the fields then writes
// the other part).
bool TellsProvince(const std::string& text) {
  std::string hanzi;
  std::size_t k = 0;
  for (; k + 1 < text.size() && static_cast<uint8_t>(text[k]) >= 0x80; k += 2) hanzi.append(text, k, 2);
  const std::string latin = LettersOf(text.substr(k));
  const ProvinceName* rows = ProvinceNames();
  for (int i = 0; i < kProvinceCount; ++i)
    if (hanzi == rows[i].chinese || (rows[i].from_pinyin && latin == rows[i].pinyin)) return true;
  return false;
}

// A personal number failing its check that the birth of code line 2
// (`line2`, whose checks hold) mends, in either century it may be: a digit
// lost or doubled, or birth digits misread (see NumberMendedByBirth).
bool MendsByVouchedBirth(const std::string& number, const char* line2) {
  if (line2 == nullptr) return false;
  const std::vector<std::string> births = VouchedBirthsOfCodeLine(line2, TodayNumber());
  return std::any_of(births.begin(), births.end(),
                     [&](const std::string& birth) { return !NumberMendedByBirth(number, birth).empty(); });
}

// How far a value read as `p` passes the checks of its field: wholly; a
// place 2 when its pinyin lies a letter off a province's, 1 when the
// provinces' matching takes it for one (重/C ONGQWG, or 河南般尉崩 whose
// slash and pinyin were read as hanzi); a personal number 2 when the
// vouched birth mends it (31015201407305927 of 310115201407305927, a 1
// lost), 1 when that birth and its check character tell the digits it
// left unread (NumberSolvedByBirth: the check then holds by its making, so
// it passes less far); 0 otherwise.
constexpr int kWholly = 3, kNamesProvince = 2, kMendedByBirth = 2, kSolvedByBirth = 1;
int FieldHold(PageField field, const Piece& p, const char* line2) {
  switch (field) {
    case PageField::kPersonalNumber: {
      const std::string number = CleanedPersonalNumber(NumberWithoutSlivers(p));
      // One holding its check with a birth other than code line 2's holds
      // by chance (150102197309808909 of 150102197309306909, a 3 and a 6
      // read 8), unless a digit put back where its boxes show it went
      // gives that birth (a number a digit short the cleaning gave an X):
      // it is read again, and stands when no reading does better.
      if (NumberStandsAsRead(number, line2)) return kWholly;
      if (HoldsResidentNumber(number) && IsMainlandProvinceCode(number.substr(0, 2))) {
        const std::string put_back = CleanedPersonalNumber(NumberWithDigitPutBack(p, line2));
        if (NumberStandsAsRead(put_back, line2)) return kWholly;
      }
      if (MendsByVouchedBirth(number, line2)) return kMendedByBirth;
      return NumberSolvedByBirth(p, line2).empty() ? 0 : kSolvedByBirth;
    }
    case PageField::kBirthDate:
    case PageField::kIssueDate:
    case PageField::kExpiryDate: return PrintedDateNumber(p.text) > 0 ? kWholly : 0;
    case PageField::kBirthPlace:
    case PageField::kIssuePlace:
      return TellsProvince(p.text) ? kWholly : NamesProvince(p.text) ? kNamesProvince : ProvinceNearestRead(p.text) >= 0 ? 1 : 0;
    default: return kWholly;
  }
}

}  // namespace

bool NumberStandsAsRead(const std::string& number, const char* line2) {
  const bool vouching = line2 != nullptr && CodeLineTwoHolds(line2);
  return HoldsResidentNumber(number) && IsMainlandProvinceCode(number.substr(0, 2)) &&
         (!vouching || BirthIsVouched(number, line2));
}

std::optional<Piece> CoreReadingOfFailingValue(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                               PageField field, const Piece& value, const char* line2) {
  // Vouched code lines give the birth and the expiry whatever the print.
  if (line2 != nullptr && (field == PageField::kBirthDate || field == PageField::kExpiryDate)) return std::nullopt;
  int best = FieldHold(field, value, line2);
  if (best == kWholly) return std::nullopt;
  std::optional<Piece> taken;
  // The value read again on the page's ink `ink` (its pixels made by
  // `pixels_of` unless the reading is kept), taken when it holds its checks
  // better; false when the ink cannot be made.
  const auto read_again = [&](int ink, const auto& pixels_of) {
    Piece again = value;
    EngineFlags().DigitFieldFlag = field == PageField::kPersonalNumber ? 1 : 0;
    bool read = TakeKeptReading(page, width, height, ink, again);
    if (!read) {
      if (const uint8_t* pixels = pixels_of()) {
        ReadPieceOnInk(page, ink, pixels, width, height, lines, again);
        read = true;
      }
    }
    EngineFlags().DigitFieldFlag = 0;
    if (!read) return false;
    const int held = FieldHold(field, again, line2);
    if (held > best) {
      best = held;
      taken = std::move(again);
    }
    return true;
  };
  std::vector<uint8_t> copy;
  for (int share : kCoreShares) {
    const auto core = [&]() -> const uint8_t* {
      return CoreInkCopy(page, width, height, value, share, &copy) ? copy.data() : nullptr;
    };
    if (!read_again(share, core)) break;
    if (best == kWholly) break;
  }
  // Nor that: blurred print read on its ink sharpened (青海/QINGHAI read
  // 黼/QGW), which parts strokes where the core would break them.
  if (best < kWholly) {
    SharpenedInk sharpened(page, width, height);
    read_again(kSharpenedInk, [&] { return sharpened.Around(value); });
  }
  // A number no reading of which held its check or was mended by code
  // line 2's birth (one whose unread digits that birth and the check tell
  // is no surer), read with its digits parted at an even pitch: taken
  // when its check character was read (not put back by the cleaning) and
  // it holds its check with that birth in its birth digits, or that birth
  // mends it. A reading cut so by force may be wrong otherwise: told by
  // the check alone, its digits misread elsewhere (111 98200611257470 of
  // 110498200611257470) made the digit told wrong.
  if (field == PageField::kPersonalNumber && best < kMendedByBirth && line2 != nullptr && CodeLineTwoHolds(line2)) {
    Piece again = value;
    EngineFlags().DigitFieldFlag = 1;
    bool read = TakeKeptReading(page, width, height, kPartedDigitsInk, again);
    if (!read && PartedDigitsCopy(page, width, height, value, &copy)) {
      ReadPieceOnInk(page, kPartedDigitsInk, copy.data(), width, height, lines, again);
      read = true;
    }
    EngineFlags().DigitFieldFlag = 0;
    const std::string number = CleanedPersonalNumber(NumberWithoutSlivers(again));
    const int held = read && CheckCharacterRead(again) ? FieldHold(field, again, line2) : 0;
    if ((held == kWholly && BirthIsVouched(number, line2)) || held == kMendedByBirth) taken = std::move(again);
  }
  return taken;
}

std::optional<Piece> FirstCoreReading(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                      const Piece& p, bool (*taken)(const Piece&)) {
  std::vector<uint8_t> copy;
  for (int share : kCoreShares) {
    Piece core = p;
    if (!TakeKeptReading(page, width, height, share, core)) {
      if (!CoreInkCopy(page, width, height, p, share, &copy)) break;
      ReadPieceOnInk(page, share, copy.data(), width, height, lines, core);
    }
    if (taken(core)) return core;
  }
  return std::nullopt;
}

std::optional<Piece> CoreReadingOfUnreadValue(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                              const Piece& value) {
  return FirstCoreReading(page, width, height, lines, value, [](const Piece& core) { return !core.text.empty(); });
}

std::optional<Piece> CoreReadingNamingProvince(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                              const Piece& value) {
  if (FieldHold(PageField::kIssuePlace, value, nullptr) >= kNamesProvince) return std::nullopt;
  std::optional<Piece> core =
      CoreReadingOfFailingValue(page, width, height, lines, PageField::kIssuePlace, value, nullptr);
  if (!core || FieldHold(PageField::kIssuePlace, *core, nullptr) < kNamesProvince) return std::nullopt;
  return core;
}

}  // namespace mirrit::travel::labelled
