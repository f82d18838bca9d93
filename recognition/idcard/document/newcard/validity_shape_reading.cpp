#include "recognition/idcard/document/newcard/validity_shape_reading.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <utility>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/glyph_sampling.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/newcard/validity_span_mend.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/segmentation/address_digit_shapes.h"
#include "recognition/idcard/segmentation/box_classifier.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::DigitClass;

namespace {

// A column is a digit's foot (or a dot's) when its ink stands within the
// lowest third of the digit height, a dash's when it stands clear of the
// baseline and of the top fifth. A dot stands within the lowest two
// fifths: heavy print sets its dots large, ten rows beside digits of 28
// (within a third, the dot before "16-长期" was none, 2013.09.16 read
// 2013.09.10, and a start's "2015." a digit short, one tuning back each of
// 2000). Digits are cut where their ink changes kind at the lower limit:
// at the higher one a serif 1's foot was cut off as a dot (1999.11.18 on a
// kind-1 card no longer read).
constexpr int kLowTopPercent = 32;
constexpr int kDotTopPercent = 40;
constexpr int kMidTopPercent = 78;
constexpr int kBaseSlack = 3;
// How far the word's hanzi stand past the digits (tenths of the digit
// height), and over how many columns (halves of it).
constexpr int kWordReachPercent = 10;
// The dash and the word together, where the word was not found by its
// height: 长期 stands about 2.3 digit heights wide, 1.9 condensed, 2.8
// widened and spaced.
constexpr int kWordMinPercent = 150;
constexpr int kWordMaxPercent = 360;
// A start before 长期, checked by nothing but the calendar, is taken only
// where every digit of it reads well; where the word was found by its
// hanzi and the line's cells gave no dates, where every digit reads
// fairly. On backs of spread print whose digits ran into blobs (varied
// tuning documents) the starts fitted before a word so found read right
// with their worst digit at up to 324, while the one wrong start the
// calendar let pass had a digit at 366; wrong starts have read at 322
// before, so the limit stays below that.
constexpr int kLongTermDigitCost = 280;
constexpr int kFoundWordDigitCost = 310;
// A digit's ink is at least a fifth and at most nine tenths of the digit
// height wide, and at least seven tenths of it high; a dot at most half of
// it wide, the dash at most the whole.
constexpr int kDigitMinPercent = 20;
constexpr int kDigitMaxPercent = 90;
constexpr int kDigitMinHeightPercent = 70;
constexpr int kDotMaxPercent = 50;
constexpr int kDashMaxPercent = 100;
// A digit's cost grows with its width's distance from what its digit
// measures (a 1 about half, the others about two thirds of the height).
constexpr int kOneWidthPercent = 45;
constexpr int kDigitWidthPercent = 65;
constexpr int kWidthCostPerPercent = 3;
// A column at most this share of the digit height inked may be a cut
// between joined characters when no neighbour holds less.
constexpr int kCutInkPercent = 40;

// The share of a range's column bottoms at or above its low baseline. On a
// back of tight heavy print (tuning 2 024082) the digits' bottoms fall
// from rows 26-27 to 29-30 over the start; the middle bottoms of its
// overlapping fifths, a row apart, tilted the baseline by 20 per mille,
// the 4's foot then stood two rows under it and was taken for the word's
// start (column 90 of 247), and the start stayed unread; drawn through
// the low bottoms of the first and third fifths the line reads 2014.04.01.
// Over the 5000 tuning backs the 70 % bottoms of the overlapping fifths
// gained that back and lost two (a start's day 24 read 22, a start left
// unread), those of the first and third fifths none; the kind-1 start
// read alone keeps the middle bottoms (the low ones lost two kind-1
// starts of 5000).
constexpr int kLowBottomPercent = 70;

enum class Kind { kEmpty, kLow, kMid, kTall };
enum class Item { kDigit, kDot, kDash };

int32_t Percentile(std::vector<int32_t> values, int percent) {
  if (values.empty()) return 0;
  const std::size_t at = values.size() * static_cast<std::size_t>(percent) / 100;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

Kind KindOf(const LineInk& ink, int32_t x, int low_top_percent = kLowTopPercent) {
  const ShapeColumn& c = ink.columns[static_cast<std::size_t>(x)];
  if (c.top < 0) return Kind::kEmpty;
  const int32_t dh = ink.digit_height, base = ink.BaseAt(x);
  if (c.top > base - dh * low_top_percent / 100 && c.bottom >= base - kBaseSlack) return Kind::kLow;
  if (c.top > base - dh * kMidTopPercent / 100 && c.bottom < base - kBaseSlack) return Kind::kMid;
  return Kind::kTall;
}

std::vector<Item> ShapeItems(bool long_term) {
  const std::vector<Item> date = {Item::kDigit, Item::kDigit, Item::kDigit, Item::kDigit, Item::kDot,
                                  Item::kDigit, Item::kDigit, Item::kDot,   Item::kDigit, Item::kDigit};
  std::vector<Item> items = date;
  items.push_back(Item::kDash);
  if (!long_term) items.insert(items.end(), date.begin(), date.end());
  return items;
}

// The columns a cut may stand before: the region's ends, empty columns,
// changes of kind (a dot or the dash joined to a digit) and columns of
// little ink no neighbour undercuts (digits joined side by side).
std::vector<int32_t> CutColumns(const LineInk& ink, int32_t first, int32_t end) {
  std::vector<int32_t> cuts{first};
  const auto count = [&](int32_t x) { return ink.columns[static_cast<std::size_t>(x)].count; };
  for (int32_t x = first + 1; x < end; ++x) {
    const bool empty = count(x) == 0 || count(x - 1) == 0;
    const bool change = KindOf(ink, x) != KindOf(ink, x - 1);
    const bool thin = 100 * count(x) <= kCutInkPercent * ink.digit_height && count(x) <= count(x - 1) &&
                      (x + 1 >= end || count(x) <= count(x + 1));
    // Heavy print joins digits by thick necks: the least ink of its five
    // columns.
    bool neck = true;
    for (int32_t k = std::max(first, x - 2); k <= std::min(end - 1, x + 2); ++k) neck = neck && count(x) <= count(k);
    if (empty || change || thin || neck) cuts.push_back(x);
  }
  cuts.push_back(end);
  return cuts;
}

// A round dot's first and last columns hold ink clear of the baseline:
// such a column of the dot's rows (within the lowest two fifths of the
// digit height) is the dot's too. A heavy dot's left column of two rows,
// four above the baseline, left a kind-1 start's 1988.02.10 fitted no
// shape.
bool DotEdge(const LineInk& ink, int32_t x) {
  const ShapeColumn& c = ink.columns[static_cast<std::size_t>(x)];
  return c.top >= 0 && c.top > ink.BaseAt(x) - ink.digit_height * kDotTopPercent / 100;
}

bool SeparatorColumns(const LineInk& ink, int32_t from, int32_t to, Item item) {
  const int32_t limit = ink.digit_height * (item == Item::kDot ? kDotMaxPercent : kDashMaxPercent) / 100;
  int32_t inked = 0;
  for (int32_t x = from; x < to; ++x) {
    const Kind k = KindOf(ink, x, kDotTopPercent);
    if (k == Kind::kEmpty) continue;
    if (k != (item == Item::kDot ? Kind::kLow : Kind::kMid) && !(item == Item::kDot && DotEdge(ink, x))) return false;
    ++inked;
  }
  return inked <= limit;
}

// Columns from .. to - 1 trimmed to their ink; false when they hold none.
bool TrimmedInk(const LineInk& ink, int32_t from, int32_t to, int32_t* left, int32_t* right, int32_t* top,
                int32_t* bottom) {
  *left = -1;
  for (int32_t x = from; x < to; ++x) {
    const ShapeColumn& c = ink.columns[static_cast<std::size_t>(x)];
    if (c.top < 0) continue;
    if (*left < 0) {
      *left = x;
      *top = c.top;
      *bottom = c.bottom;
    }
    *right = x;
    *top = std::min(*top, c.top);
    *bottom = std::max(*bottom, c.bottom);
  }
  return *left >= 0;
}

constexpr int kNoFit = std::numeric_limits<int>::max() / 4;

}  // namespace

LineInk InkOfLine(const int16_t* image, int32_t width, int32_t height, Baseline baseline) {
  LineInk ink;
  if (image == nullptr || width <= 0 || height <= 0) return ink;
  ink.columns.assign(static_cast<std::size_t>(width), ShapeColumn{});
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (image[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] == 0)
        continue;
      ShapeColumn& c = ink.columns[static_cast<std::size_t>(x)];
      if (c.top < 0) c.top = y;
      c.bottom = y;
      ++c.count;
    }
  int32_t first = -1, last = -1;
  for (int32_t x = 0; x < width; ++x)
    if (ink.columns[static_cast<std::size_t>(x)].top >= 0) {
      if (first < 0) first = x;
      last = x;
    }
  if (first < 0) return ink;
  // The baseline of a line a little tilted: the middle bottom row of the
  // columns of the line's first and second fifth, then of its third (both
  // shapes hold digits alone there), drawn through them.
  const bool low = baseline == Baseline::kLowBottoms;
  const auto bottoms_between = [&](int32_t from, int32_t to) {
    std::vector<int32_t> bottoms;
    for (int32_t x = from; x < to; ++x)
      if (ink.columns[static_cast<std::size_t>(x)].top >= 0) bottoms.push_back(ink.columns[static_cast<std::size_t>(x)].bottom);
    return Percentile(bottoms, low ? kLowBottomPercent : 50);
  };
  const int32_t span = last - first + 1;
  // The two ranges the baseline is drawn through, and how far apart their
  // middles stand.
  const int32_t left = low ? bottoms_between(first, first + span / 5) : bottoms_between(first, first + 2 * span / 5);
  const int32_t right = low ? bottoms_between(first + 2 * span / 5, first + 3 * span / 5)
                            : bottoms_between(first + span / 5, first + 3 * span / 5);
  const int32_t apart = low ? 2 * span / 5 : span / 5;
  ink.base_x = first + (low ? span / 10 : span / 5);
  ink.base = left;
  ink.slope_per_mille = span >= 5 && apart > 0 ? 1000 * (right - left) / apart : 0;
  std::vector<int32_t> heights;
  for (int32_t x = first; x <= last; ++x) {
    const ShapeColumn& c = ink.columns[static_cast<std::size_t>(x)];
    if (c.top >= 0 && std::abs(c.bottom - ink.BaseAt(x)) <= 2) heights.push_back(ink.BaseAt(x) - c.top + 1);
  }
  ink.digit_height = Percentile(heights, 60);
  return ink;
}

int32_t LongTermWordStart(const LineInk& ink) {
  const auto width = static_cast<int32_t>(ink.columns.size());
  const int32_t dh = ink.digit_height;
  if (dh < 10) return -1;
  int32_t first = -1, last = -1;
  for (int32_t x = 0; x < width; ++x)
    if (ink.columns[static_cast<std::size_t>(x)].top >= 0) {
      if (first < 0) first = x;
      last = x;
    }
  if (first < 0) return -1;
  const int32_t reach = dh * kWordReachPercent / 100;
  const auto past = [&](int32_t x) {
    const ShapeColumn& c = ink.columns[static_cast<std::size_t>(x)];
    const int32_t base = ink.BaseAt(x);
    return c.top >= 0 && (c.top < base - dh + 1 - reach || c.bottom > base + reach);
  };
  for (int32_t x = first + (last - first) / 3; x <= last; ++x) {
    if (!past(x)) continue;
    int32_t run = 0;
    for (int32_t k = x; k <= last; ++k) run += past(k);
    return 2 * run >= dh ? x : -1;
  }
  return -1;
}

namespace {

// The cheapest fit to the shape of two dates, of a start before 长期 or,
// with `start_alone`, of a start ending where the line's columns end.
std::optional<ShapeFit> FitShape(const LineInk& ink, const DigitReader& read, bool long_term, bool start_alone) {
  const int32_t dh = ink.digit_height;
  if (dh < 10 || ink.columns.empty()) return std::nullopt;
  const auto width = static_cast<int32_t>(ink.columns.size());
  int32_t first = 0, last = width - 1;
  while (first < width && ink.columns[static_cast<std::size_t>(first)].top < 0) ++first;
  while (last > first && ink.columns[static_cast<std::size_t>(last)].top < 0) --last;
  if (first >= last) return std::nullopt;
  // A long-term line's word begins where its hanzi stand past the digits,
  // or, where the line's box cuts them to the digits' height, somewhere
  // kWordMinPercent to kWordMaxPercent of the digit height before its end.
  const int32_t word = long_term && !start_alone ? LongTermWordStart(ink) : -1;
  ShapeFit fit;
  fit.long_term = long_term;
  fit.word_found = word >= 0;
  const int32_t end = word >= 0 ? word : last + 1;
  const std::vector<Item> items = ShapeItems(fit.long_term);
  const std::vector<int32_t> cuts = CutColumns(ink, first, end);
  const std::size_t n = items.size(), m = cuts.size();
  const int32_t min_w = std::max<int32_t>(3, dh * kDigitMinPercent / 100), max_w = dh * kDigitMaxPercent / 100;
  // The digit read from cut a to cut b, and its cost; memoised.
  std::map<std::pair<std::size_t, std::size_t>, std::optional<DigitGuess>> digits;
  const auto digit = [&](std::size_t a, std::size_t b) -> const std::optional<DigitGuess>& {
    const auto key = std::make_pair(a, b);
    auto found = digits.find(key);
    if (found != digits.end()) return found->second;
    std::optional<DigitGuess> g;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    if (TrimmedInk(ink, cuts[a], cuts[b], &left, &right, &top, &bottom)) {
      const int32_t w = right - left + 1;
      if (w >= min_w && w <= max_w && 100 * (bottom - top + 1) >= kDigitMinHeightPercent * dh &&
          (g = read(left, right))) {
        const auto cost_of = [&](char d, int cost) {
          const int32_t expected = dh * (d == '1' ? kOneWidthPercent : kDigitWidthPercent) / 100;
          return cost + kWidthCostPerPercent * static_cast<int>(100 * std::abs(w - expected) / dh);
        };
        g->cost = cost_of(g->digit, g->cost);
        if (g->second != 0) g->second_cost = cost_of(g->second, g->second_cost);
      }
    }
    return digits.emplace(key, g).first->second;
  };
  // cost[i][j]: the first i items fitted to the columns up to cut j.
  std::vector<std::vector<int>> cost(n + 1, std::vector<int>(m, kNoFit));
  std::vector<std::vector<std::size_t>> from(n + 1, std::vector<std::size_t>(m, 0));
  cost[0][0] = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t a = 0; a < m; ++a) {
      if (cost[i][a] >= kNoFit) continue;
      const auto take = [&](std::size_t b, int c) {
        if (cost[i][a] + c < cost[i + 1][b]) {
          cost[i + 1][b] = cost[i][a] + c;
          from[i + 1][b] = a;
        }
      };
      if (items[i] != Item::kDigit) {
        take(a, 0);
        for (std::size_t b = a + 1; b < m && SeparatorColumns(ink, cuts[a], cuts[b], items[i]); ++b) take(b, 0);
        continue;
      }
      for (std::size_t b = a + 1; b < m && cuts[b] - cuts[a] <= 2 * max_w; ++b)
        if (const auto& g = digit(a, b)) take(b, g->cost);
    }
  // The word's first columns may stand no taller than the digits (长's
  // foot, the dash run into it): a long-term line's dash ends within half
  // a digit height of where the word was found.
  std::size_t last_cut = m - 1;
  const auto word_fits = [&](int32_t x) {
    if (word >= 0) return 2 * (end - x) <= dh;
    return 100 * (end - x) >= kWordMinPercent * dh && 100 * (end - x) <= kWordMaxPercent * dh;
  };
  const bool after_word = long_term && !start_alone;
  if (after_word)
    for (std::size_t j = 0; j + 1 < m; ++j)
      if (word_fits(cuts[j]) && (cost[n][j] < cost[n][last_cut] || !word_fits(cuts[last_cut]))) last_cut = j;
  if (after_word && !word_fits(cuts[last_cut])) return std::nullopt;
  if (cost[n][last_cut] >= kNoFit) return std::nullopt;
  std::vector<std::size_t> path(n + 1, last_cut);
  for (std::size_t i = n; i > 0; --i) path[i - 1] = from[i][path[i]];
  for (std::size_t i = 0; i < n; ++i) {
    if (items[i] != Item::kDigit) continue;
    const DigitGuess g = *digit(path[i], path[i + 1]);
    fit.digits += g.digit;
    fit.guesses.push_back(g);
  }
  return fit;
}

}  // namespace

std::optional<ShapeFit> FitValidityShape(const LineInk& ink, const DigitReader& read, bool long_term) {
  return FitShape(ink, read, long_term, false);
}

std::optional<ShapeFit> FitStartShape(const LineInk& ink, const DigitReader& read) {
  return FitShape(ink, read, true, true);
}

namespace {

// "YYYY-MM-DD" of eight digits that make a date a card carries, else "".
std::string DashedDate(const std::string& d) {
  if (d.size() != 8) return "";
  const int year = std::atoi(d.substr(0, 4).c_str()), month = std::atoi(d.substr(4, 2).c_str()),
            day = std::atoi(d.substr(6, 2).c_str());
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) return "";
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
}

std::optional<ValidityDates> DatesOfDigits(const std::string& digits, bool long_term) {
  const std::string start = DashedDate(digits.substr(0, 8));
  if (start.empty()) return std::nullopt;
  if (long_term) return ValidityDates{start, ""};
  const std::string end = DashedDate(digits.substr(8, 8));
  // The end keeps the start's month and day (EndMonthDay).
  if (end.empty() || end.compare(4, 6, EndMonthDay(start.substr(4, 6), std::atoi(end.substr(0, 4).c_str()))) != 0)
    return std::nullopt;
  const int span = std::atoi(end.substr(0, 4).c_str()) - std::atoi(start.substr(0, 4).c_str());
  if (span != 5 && span != 10 && span != 20) return std::nullopt;
  return ValidityDates{start, end};
}

// Whether the ink's rows from row `first` to row `last`, in columns
// left..right of a 0/1 label image (row stride `width`), are each one run
// of ink.
bool SolidRows(const int16_t* labels, int32_t width, int32_t left, int32_t right, int32_t first, int32_t last) {
  const auto ink = [&](int32_t x, int32_t y) {
    return labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  };
  for (int32_t y = first; y <= last; ++y) {
    int runs = 0;
    for (int32_t x = left; x <= right; ++x)
      if (ink(x, y) && (x == left || !ink(x - 1, y))) ++runs;
    if (runs != 1) return false;
  }
  return true;
}

}  // namespace

bool DroopedSix(const int16_t* labels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (labels == nullptr || right < left || bottom - top < 2) return false;
  if (LeftBayRows(labels, width, left, top, right, bottom).lower > 0) return false;
  if (RightBayRows(labels, width, left, top, right, bottom).upper >= kOpenSixRows) return true;
  const int32_t middle = (top + bottom) / 2;
  if (SolidRows(labels, width, left, right, middle - 1, middle + 1)) return true;
  const int counter = FirstCounterRow(labels, width, left, top, right, bottom);
  return counter >= 0 && 100 * (counter - top) >= kSixCounterFrom * (bottom - top + 1);
}

std::optional<ValidityDates> DatesOfFit(const ShapeFit& fit) {
  if (fit.digits.size() != (fit.long_term ? 8U : 16U)) return std::nullopt;
  if (auto dates = DatesOfDigits(fit.digits, fit.long_term)) return dates;
  std::optional<ValidityDates> found;
  for (std::size_t i = 0; i < fit.guesses.size(); ++i) {
    if (fit.guesses[i].second == 0) continue;
    std::string digits = fit.digits;
    digits[i] = fit.guesses[i].second;
    const auto dates = DatesOfDigits(digits, fit.long_term);
    if (!dates) continue;
    if (found && (found->from != dates->from || found->to != dates->to)) return std::nullopt;
    found = dates;
  }
  return found;
}

namespace {

// Columns left .. right of the binarised line read as one digit by the
// model's digit classifier: its best digit and the next, with their
// distances; a 0 with a 6 next taken as the 6 where its shape is one
// (DroopedSix), an 8 with a 3 next as the 3 where its shape is one
// (ThreeBays).
std::optional<DigitGuess> ReadDigit(const LabelView& labels, const LineInk& ink, int32_t left, int32_t right) {
  int32_t top = labels.height, bottom = -1;
  for (int32_t x = left; x <= right; ++x) {
    const ShapeColumn& c = ink.columns[static_cast<std::size_t>(x)];
    if (c.top < 0) continue;
    top = std::min(top, c.top);
    bottom = std::max(bottom, c.bottom);
  }
  shared::Glyph glyph{};
  if (bottom < top || SampleGlyph(labels, 0, 0, left, top, right, bottom, glyph) == 0) return std::nullopt;
  GlyphQuery query;
  query.kind = GlyphClassifierKind::kAlnum;
  query.box = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
               static_cast<int16_t>(bottom)};
  shared::GlyphVector vector{};
  CandidateBlock candidates{};
  const ClassifierContext context{};
  ModelBoxClassifier().Classify(query, glyph, vector, candidates, context);
  DigitGuess g;
  for (std::size_t k = 0; k < candidates.classes.size(); ++k) {
    const int cls = candidates.classes[k];
    if (cls < DigitClass(0) || cls > DigitClass(9)) continue;
    const char d = static_cast<char>('0' + (cls - DigitClass(0)));
    if (g.digit == 0) {
      g.digit = d;
      g.cost = candidates.scores[k];
    } else if (g.second == 0 && d != g.digit) {
      g.second = d;
      g.second_cost = candidates.scores[k];
    }
  }
  if (g.digit == 0) return std::nullopt;
  // Heavy print closes a 3's bays until the classifier takes it for an 8
  // (2003.01.17 read 2008 on a kind-1 front, 8 at 146 and 3 at 200; a
  // back's 2011.01.03 read 01.08, both at 164): an 8 with the 3 next is
  // the 3 where its ink shows a 3's left bays, as on the address lines.
  const bool drooped_six =
      g.digit == '0' && g.second == '6' && DroopedSix(labels.pixels, labels.width, left, top, right, bottom);
  const bool closed_three =
      g.digit == '8' && g.second == '3' && ThreeBays(labels.pixels, labels.width, left, top, right, bottom);
  if (drooped_six || closed_three) {
    std::swap(g.digit, g.second);
    std::swap(g.cost, g.second_cost);
  }
  return g;
}

}  // namespace

namespace {

// The line in `box` of the upright page (W x H) binarised, and its columns
// fitted by `fit` with the model's digit classifier, each column range read
// once for every shape tried.
using ShapeFitter = std::function<std::optional<ValidityDates>(const LineInk&, const DigitReader&)>;
std::optional<ValidityDates> FitLine(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& box,
                                     Baseline baseline, const ShapeFitter& fit,
                                     int32_t ink_top = std::numeric_limits<int32_t>::min(),
                                     int32_t ink_bottom = std::numeric_limits<int32_t>::max()) {
  const int32_t w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  if (w <= 37 || h <= 7) return std::nullopt;
  std::vector<int16_t> rows;
  try {
    BinariseFieldWindow16(pixels, width, height, &rows, box.left, box.top, box.right, box.bottom);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  if (rows.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return std::nullopt;
  for (int16_t& p : rows) p = p != 0 ? 1 : 0;
  for (int32_t y = 0; y < h; ++y)
    if (box.top + y < ink_top || box.top + y > ink_bottom)
      std::fill_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * w, w, int16_t{0});
  const LineInk ink = InkOfLine(rows.data(), w, h, baseline);
  const LabelView labels{rows.data(), w, h};
  std::map<std::pair<int32_t, int32_t>, std::optional<DigitGuess>> known;
  const DigitReader read = [&](int32_t left, int32_t right) -> std::optional<DigitGuess> {
    const auto key = std::make_pair(left, right);
    if (const auto found = known.find(key); found != known.end()) return found->second;
    return known[key] = ReadDigit(labels, ink, left, right);
  };
  return fit(ink, read);
}

bool ReadsWell(std::vector<DigitGuess>::const_iterator first, std::vector<DigitGuess>::const_iterator last,
               int limit = kLongTermDigitCost) {
  return std::all_of(first, last, [limit](const DigitGuess& g) { return g.cost <= limit; });
}

}  // namespace

bool LongTermStartReadsWell(const ShapeFit& fit, bool cells_gave_none) {
  const int limit = fit.word_found && cells_gave_none ? kFoundWordDigitCost : kLongTermDigitCost;
  return ReadsWell(fit.guesses.begin(), fit.guesses.end(), limit);
}

std::optional<ValidityDates> ReadValidityByShape(const uint8_t* pixels, int32_t width, int32_t height,
                                                 const PixelWindow& box, bool cells_gave_none) {
  return FitLine(pixels, width, height, box, Baseline::kLowBottoms,
                 [cells_gave_none](const LineInk& ink, const DigitReader& read) -> std::optional<ValidityDates> {
                   std::optional<ShapeFit> fit = FitValidityShape(ink, read, false);
                   std::optional<ValidityDates> dates;
                   if (fit) dates = DatesOfFit(*fit);
                   // A line whose end reads as eight digits well is no
                   // long-term card's, whatever its dates gave.
                   if (!dates && (!fit || !ReadsWell(fit->guesses.begin() + 8, fit->guesses.end()))) {
                     fit = FitValidityShape(ink, read, true);
                     if (fit && LongTermStartReadsWell(*fit, cells_gave_none)) dates = DatesOfFit(*fit);
                   }
                   return dates;
                 });
}

std::optional<ValidityDates> ReadValidityStartByShape(const uint8_t* pixels, int32_t width, int32_t height,
                                                      const PixelWindow& box, int32_t ink_top, int32_t ink_bottom) {
  return FitLine(
      pixels, width, height, box, Baseline::kMiddleBottoms,
      [](const LineInk& ink, const DigitReader& read) -> std::optional<ValidityDates> {
        const std::optional<ShapeFit> fit = FitStartShape(ink, read);
        if (!fit || !ReadsWell(fit->guesses.begin(), fit->guesses.end())) return std::nullopt;
        return DatesOfFit(*fit);
      },
      ink_top, ink_bottom);
}

}  // namespace mirrit::idcard
