/*
 * Corrects a cell's best class when its width and height disagree with it. ShapeFixedClass packs
 * the size and candidate classes into a Cell and walks kShapeRules in order, calling the fix of
 * each rule that lists the best class. The first fix to return a class ends the walk, so a
 * replacement is not passed through further rules.
 */
#include "recognition/travel/ocr/glyph_shape_fix.h"

#include <cstdlib>
#include <initializer_list>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {
namespace {

constexpr int L(int latin_class) { return kLatinClassBase + latin_class; }

constexpr int kHanziOne = 3222;  // 一
constexpr int kHanziSay = 3410;  // 曰
constexpr int kHanziSun = 2308;  // 日
// Negative, so it cannot equal a class number built by L or a hanzi class.
constexpr int kNoChange = -1;

struct Cell {
  int w;
  int h;
  int diff;  // |h - w|
  const int* classes;
};

int DashLike(const Cell& c) {
  if (2 * c.w < c.h && c.h > 12) return L(40);
  // Tested before the near-square case: a 3 x 5 cell has diff 2 but gives L(6), since 9 < 10.
  if (3 * c.w < 2 * c.h && c.h < 12) return L(6);
  if (c.diff <= 2) return L(13);
  return kNoChange;
}

int BarLike(const Cell& c) {
  if ((c.w >= 2 * c.h && c.h <= 10 && c.w > 9) || c.w >= 3 * c.h || (c.w - c.h > 4 && c.h < 16)) return L(12);
  // Small cells get one pixel more tolerance: 8 x 5 becomes L(13), while 12 x 9, also 3 apart,
  // stays unchanged.
  if (c.diff <= 2 || (c.diff <= 3 && c.w <= 8 && c.h <= 8)) return L(13);
  return kNoChange;
}

int Dot(const Cell& c) {
  if (2 * c.w < c.h && c.h > 12) return L(91);
  if (3 * c.h < 2 * c.w && c.w > 10) return L(12);
  return kNoChange;
}

int TallHook(const Cell& c) { return c.h >= 6 * c.w && c.w < 8 ? L(91) : kNoChange; }
// Together with WideSun this leaves square cells in whichever class they had.
int NarrowSay(const Cell& c) { return c.w < c.h ? kHanziSun : kNoChange; }
int WideSun(const Cell& c) { return c.h < c.w ? kHanziSay : kNoChange; }
int FlatHook(const Cell& c) { return c.w + 1 >= 4 * c.h && c.h <= 7 ? L(12) : kNoChange; }

int NarrowDoubleAngle(const Cell& c) {
  if (c.w > 12 || c.h < 4 * c.w) return kNoChange;
  if (c.classes[1] == L(27) && c.classes[2] == L(90)) return L(90);
  if (c.classes[1] == L(90)) return L(90);
  return kNoChange;
}

// A runner-up of -1 equals kNoChange, so the best class then stands.
int LowRomanTwo(const Cell& c) { return c.h <= 6 ? c.classes[1] : kNoChange; }

struct ShapeRule {
  std::initializer_list<int> best;
  int (*fix)(const Cell&);
};

// In order: the first rule whose class matches and whose condition holds
// decides.
const ShapeRule kShapeRules[] = {
    {.best = {kHanziOne, L(12), L(62)}, .fix = DashLike},
    {.best = {L(16), L(40), L(75), L(91)}, .fix = BarLike},
    {.best = {L(13)}, .fix = Dot},
    {.best = {L(41), L(43), L(47), L(79), L(81)}, .fix = TallHook},
    {.best = {kHanziSay}, .fix = NarrowSay},
    {.best = {kHanziSun}, .fix = WideSun},
    {.best = {L(41), L(86)}, .fix = FlatHook},
    {.best = {L(98)}, .fix = NarrowDoubleAngle},
    {.best = {L(132)}, .fix = LowRomanTwo},
};

}  // namespace

int ShapeFixedClass(const int* classes, int width, int height) {
  const Cell cell{width, height, std::abs(height - width), classes};
  for (const ShapeRule& rule : kShapeRules) {
    bool matches = false;
    for (int c : rule.best) matches = matches || c == classes[0];
    if (!matches) continue;
    const int fixed = rule.fix(cell);
    // A declined fix must not end the search, because L(41) is listed twice: a 15 x 4 cell fails
    // TallHook and then becomes L(12) in FlatHook.
    if (fixed != kNoChange) return fixed;
  }
  return classes[0];
}

}  // namespace mirrit::travel
